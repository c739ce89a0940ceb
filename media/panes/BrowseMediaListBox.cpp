#include "media/panes/BrowseMediaListBox.h"

BEGIN_MESSAGE_MAP(CBrowseMediaListBox, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CBrowseMediaListBox::~CBrowseMediaListBox() {
    m_pList.reset();
    m_pData.reset();
    DestroyWindow();
}

BOOL CBrowseMediaListBox::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    m_nID = nID;
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), "BrowseMediaVirtualListBox",
                        WS_CHILD | WS_VISIBLE | WS_BORDER, rect, pParent, 0);
}

int CBrowseMediaListBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The browse window's title-list class over the media browser's own
    // file; without the file the view stays empty.
    m_pData = std::make_unique<CWanderlaneFileVirtualList>(kFileName);
    m_pList = std::make_unique<COVVListWnd>(m_pData.get());
    CRect client;
    GetClientRect(&client);
    if (!m_pList->Create(WS_VISIBLE | WS_CHILD | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, client, this,
                         m_nID))
        return -1;
    m_pList->SetFontPointSize(kFontSize);
    m_pList->Refresh();
    return 0;
}

void CBrowseMediaListBox::Reload() {
    ShowWindow(SW_HIDE);
    if (m_pList && m_pList->m_hWnd)
        m_pList->BringWindowToTop();
    ShowWindow(SW_SHOW);
}

BOOL CBrowseMediaListBox::GetSelectedRow(long* pRin, CString* pTitle) {
    if (!m_hWnd || !m_pList || !m_pList->m_hWnd || !m_pData)
        return FALSE;
    if (OVItemNumber(m_pList->GetSelectedItem()) < 1)
        return FALSE;
    // The list data loads the row after the selected one: one less is the
    // row, and past the last row, the last.
    HTREEITEM next = m_pList->GetSelectedItemData();
    const long row = next ? OVItemNumber(next) - 1 : m_pData->GetCount();
    if (row < 1)
        return FALSE;
    TV_ITEM item{};
    item.hItem = OVItemHandle(row);
    if (!m_pData->GetItem(&item) || item.lParam <= 0)
        return FALSE;
    *pRin = static_cast<long>(item.lParam);
    *pTitle = item.pszText ? item.pszText : "";
    return TRUE;
}

void CBrowseMediaListBox::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(255, 255, 255));
}
