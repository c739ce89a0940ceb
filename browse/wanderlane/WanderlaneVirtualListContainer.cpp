/*
 * Hosts two list windows in the same place, one over the title file and one over the database
 * rows, with one of them current at a time. OnCreate builds the data objects and then the trees
 * that point to them; MakeCurrent switches tree and data as a pair. ApplyFilter changes the
 * filtered rows without switching to them, which is the work of ShowFilteredList. m_nRowCount
 * keeps the count last read from the index or returned by a filter.
 */
#include "browse/wanderlane/WanderlaneVirtualListContainer.h"

#include "browse/wanderlane/WanderlaneMessages.h"
#include "core/data/DataServices.h"
#include "core/services/MessageBoxService.h"
#include "platform/afx/stdio_file.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(WanderlaneVirtualListContainer, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// The tree hands its font size to CreatePointFont, which counts in tenths of a point, so 85 means
// 8.5 points.
const int kFontSize = 85;
} // namespace

WanderlaneVirtualListContainer::WanderlaneVirtualListContainer() = default;

WanderlaneVirtualListContainer::~WanderlaneVirtualListContainer() {
    m_pCurrentTree = nullptr;
    m_pCurrentData = nullptr;
    if (m_pFilteredTree && m_pFilteredTree->m_hWnd)
        m_pFilteredTree->DestroyWindow();
    if (m_pTitleTree && m_pTitleTree->m_hWnd)
        m_pTitleTree->DestroyWindow();
    // The trees were built on raw pointers to the data objects, so they are released before the
    // data.
    m_pFilteredTree.reset();
    m_pTitleTree.reset();
    m_pFilteredData.reset();
    m_pTitleList.reset();
    if (m_hWnd)
        DestroyWindow();
}

BOOL WanderlaneVirtualListContainer::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    // Stored before the window is created, because OnCreate runs inside that call and reads it.
    m_nID = nID;
    // The container itself gets identifier 0; m_nID goes to both trees, and OnCommand recognises
    // their notifications by it.
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), "WanderlaneVirtualListContainer",
                        WS_CHILD | WS_VISIBLE | WS_BORDER, rect, pParent, 0);
}

int WanderlaneVirtualListContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    DWORD style = WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (m_nID == ID_WL_ITEM_LIST)
        style |= WS_VSCROLL;
    m_pFilteredData = std::make_unique<CWanderlaneVirtualData>();
    m_pTitleList = std::make_unique<CWanderlaneFileVirtualList>(kTitleFile);
    // Returning -1 from OnCreate makes the window's creation fail, so Create returns FALSE.
    if (!m_pFilteredData->OpenEmpty())
        return -1;
    m_nRowCount = ReadRecordCount();
    m_pTitleTree = std::make_unique<CWanderlaneTreeControl>(m_pTitleList.get());
    m_pFilteredTree = std::make_unique<CWanderlaneTreeControl>(m_pFilteredData.get());
    for (CWanderlaneTreeControl* tree : {m_pTitleTree.get(), m_pFilteredTree.get()}) {
        if (!tree->Create(style, 0, client, this, m_nID))
            return -1;
        tree->SetFontPointSize(kFontSize);
        tree->Refresh();
        tree->ShowWindow(SW_SHOW);
    }
    // No tree is current yet, so this call hides nothing; the filtered tree, shown by the loop
    // above, is hidden at the first OnPaint.
    MakeCurrent(m_pTitleTree.get(), m_pTitleList.get());
    return 0;
}

void WanderlaneVirtualListContainer::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    for (CWanderlaneTreeControl* tree : {m_pTitleTree.get(), m_pFilteredTree.get()})
        if (tree && tree->m_hWnd && tree != m_pCurrentTree)
            tree->ShowWindow(SW_HIDE);
    if (m_pCurrentTree && m_pCurrentTree->m_hWnd) {
        m_pCurrentTree->ShowScrollBar(SB_VERT, TRUE);
        m_pCurrentTree->Invalidate(TRUE);
    }
}

BOOL WanderlaneVirtualListContainer::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != m_nID)
        return CWnd::OnCommand(wParam, lParam);
    switch (HIWORD(wParam)) {
    case LBN_SETFOCUS:
        // Raises the container above its sibling windows; the zeros are ignored because the flags
        // keep position and size.
        SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        if (m_pCurrentTree)
            m_pCurrentTree->SetFocus();
        return TRUE;
    case LBN_SELCHANGE:
    case LBN_DBLCLK:
        // The list window reports a click on a title as its double-click code.
        if (m_pCurrentTree)
            if (CWnd* parent = GetParent())
                parent->PostMessage(WM_WL_ITEM_PICKED, 0,
                                    reinterpret_cast<LPARAM>(m_pCurrentTree->GetSelectedItem()));
        return TRUE;
    default:
        return TRUE;
    }
}

void WanderlaneVirtualListContainer::MakeCurrent(CWanderlaneTreeControl* pTree,
                                                 CBaseListData* pData) {
    // The outgoing tree is hidden before the pointer moves on; making the current tree current
    // again does not hide it.
    if (m_pCurrentTree && m_pCurrentTree != pTree && m_pCurrentTree->m_hWnd)
        m_pCurrentTree->ShowWindow(SW_HIDE);
    m_pCurrentTree = pTree;
    m_pCurrentData = pData;
    if (pTree && pTree->m_hWnd)
        pTree->ShowWindow(SW_SHOW);
}

DWORD WanderlaneVirtualListContainer::ShowWholeList() {
    MakeCurrent(m_pTitleTree.get(), m_pTitleList.get());
    m_nRowCount = ReadRecordCount();
    return m_nRowCount;
}

void WanderlaneVirtualListContainer::ShowFilteredList() {
    MakeCurrent(m_pFilteredTree.get(), m_pFilteredData.get());
}

DWORD WanderlaneVirtualListContainer::ApplyFilter(int nCategory, int nContent) {
    if (!m_pFilteredData)
        return 0;
    const long count = m_pFilteredData->SetFilter(nCategory, nContent);
    m_nRowCount = static_cast<DWORD>(count > 0 ? count : 0);
    if (m_nRowCount) {
        // Rows are numbered from 1 here. The layout goes to whichever tree is current, so
        // ShowFilteredList has to come first if the filtered tree is to be laid out. With no rows,
        // neither cache nor layout is touched.
        m_pFilteredData->FillCache(1);
        if (m_pCurrentTree)
            m_pCurrentTree->LayoutItems(OVItemHandle(1), FALSE);
    }
    return m_nRowCount;
}

DWORD WanderlaneVirtualListContainer::ReadRecordCount() {
    // Without a usable title list (no data file, or an index that could not
    // be read or built) there is nothing to count.
    if (!m_pTitleList || !m_pTitleList->IsAvailable()) {
        OVMessageBox("Wlshow index file is missing.  Need to build a new one.", nullptr, MB_OK);
        return 0;
    }
    CDataServices* services = GetDataServices();
    const CString path = (services ? services->GetProgramFolder() : CString()) + kIndexFile;
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText)) {
        OVMessageBox("Wlshow index file is missing.  Need to build a new one.", nullptr, MB_OK);
        return 0;
    }
    // 131 characters at most are read, leaving room for the closing zero.
    char line[132] = {};
    const BOOL read = file.ReadString(line, 131) != nullptr;
    file.Close();
    if (!read)
        return 0;
    // The count is the number that starts the first line; a line starting with no number gives 0,
    // and a negative one is raised to 0.
    const long n = std::atol(line);
    return static_cast<DWORD>(n > 0 ? n : 0);
}

void WanderlaneVirtualListContainer::FillCache(long n) {
    // The title list gets n as it is, while the filtered rows start at 1, so 0 or -5 becomes 1.
    if (m_pCurrentData == m_pTitleList.get() && m_pTitleList)
        m_pTitleList->FillCache(n);
    else if (m_pFilteredData)
        m_pFilteredData->FillCache(static_cast<int>(n < 1 ? 1 : n));
}
