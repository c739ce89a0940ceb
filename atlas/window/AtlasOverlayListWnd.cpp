/*
 * Shows a list of references by title in a small drop-down window and opens the one
 * double-clicked. Fill stores a pointer to the reference in its row, and OpenSelected reads it
 * back, clones it and posts the clone to the top-level window. The rows own nothing, so the list
 * given to Fill must stay alive while they are shown.
 */
#include "atlas/window/AtlasOverlayListWnd.h"

#include <algorithm>

#include "atlas/window/AtlasMessages.h"
#include "core/data/AtlasGlobals.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "ui/lists/OVListWindow.h"

BEGIN_MESSAGE_MAP(CAtlasOverlayListWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_NOTIFY(NM_DBLCLK, ID_ATLAS_OVERLAY_LIST_CTRL, OnListDblClk)
END_MESSAGE_MAP()

CAtlasOverlayListWnd::CAtlasOverlayListWnd() = default;

CAtlasOverlayListWnd::~CAtlasOverlayListWnd() {
    m_pList.reset();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CAtlasOverlayListWnd::Create(LPCTSTR pszTitle, int x, int y, CWnd* pParent, UINT nID) {
    static LPCTSTR cls =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    CRect parentClient;
    pParent->GetClientRect(&parentClient);
    // The window is 188 wide and up to 247 high, but stops 12 pixels above the parent's bottom
    // edge. With y = 100 in a parent 300 high, the bottom is the smaller of 347 and 288, so the
    // height is 188.
    const CRect r(x, y, x + 188, std::min<int>(y + 247, parentClient.bottom - 12));
    if (!CWnd::Create(cls, pszTitle, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER, r,
                      pParent, nID))
        return FALSE;
    m_pList = std::make_unique<COVListWindow>();
    if (!m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                             LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                         CRect(0, 0, x + 188, y + 247), this, ID_ATLAS_OVERLAY_LIST_CTRL)) {
        m_pList.reset();
        return FALSE;
    }
    return TRUE;
}

void CAtlasOverlayListWnd::Fill(CReferenceList* pList) {
    if (!pList || !m_pList)
        return;
    // A null list returned earlier, leaving the old rows in place; an empty list gets this far and
    // clears them.
    m_pRefs = pList;
    m_pList->DeleteAllItems();
    for (int i = 0; i < pList->GetCount(); ++i) {
        CReference* ref = pList->GetAt(i);
        TV_INSERTSTRUCT ins{};
        ins.hParent = TVI_ROOT;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM;
        CString title = ref->GetTitle();
        ins.item.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(title));
        ins.item.lParam = reinterpret_cast<LPARAM>(ref);
        m_pList->InsertItem(&ins);
    }
}

void CAtlasOverlayListWnd::OnSize(UINT, int cx, int cy) {
    if (m_pList && m_pList->m_hWnd) {
        // Starting at 1 leaves the top pixel row free for the black line drawn in OnPaint.
        m_pList->MoveWindow(0, 1, cx, cy, TRUE);
        m_pList->ShowWindow(SW_SHOW);
    }
}

void CAtlasOverlayListWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect below = client;
    below.top += 1;
    CBrush white(PALETTERGB(255, 255, 255));
    dc.FillRect(&below, &white);
    CPen black(PS_SOLID, 1, PALETTERGB(0, 0, 0));
    CPen* old = dc.SelectObject(&black);
    dc.MoveTo(client.left, client.top);
    dc.LineTo(client.right, client.top);
    dc.SelectObject(old);
}

void CAtlasOverlayListWnd::OnListDblClk(NMHDR*, LRESULT* pResult) {
    OpenSelected();
    if (pResult)
        *pResult = 0;
}

void CAtlasOverlayListWnd::OpenSelected() {
    if (!m_pList)
        return;
    HTREEITEM item = m_pList->GetSelectedItem();
    // No selection may come back as null or as LB_ERR (-1) cast to a handle, and neither may reach
    // GetItemData.
    if (!item || item == reinterpret_cast<HTREEITEM>(static_cast<LONG_PTR>(LB_ERR)))
        return;
    auto* ref = reinterpret_cast<CReference*>(m_pList->GetItemData(item));
    if (!ref)
        return;
    // The theme is set before the post, so it is already in place when the open request is
    // handled.
    SetAtlasThemeGiven(m_pList->GetItemText(item));
    // The receiver takes over what it is sent, while the row's reference still belongs to the
    // list, so a clone goes out. It is deleted here if there is no top-level window or the post
    // fails.
    CReference* copy = ref->Clone();
    CWnd* top = GetTopLevelParent();
    if (!top || !top->PostMessage(WM_OV_OPEN_REFERENCE, idAtlasWin, reinterpret_cast<LPARAM>(copy)))
        delete copy;
}
