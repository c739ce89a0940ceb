/*
 * Makes the list as a child once the base window exists, keeps it fitted when the tab is resized,
 * and reaches the article window through its parent. The list pointer is null before creation, so
 * the size and paint handlers test it and its window handle.
 */
#include "articles/panes/ArticleListTabWin.h"

#include "articles/textpane/ArticlePaneHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "platform/user/commctrl.h"

IMPLEMENT_DYNAMIC(CArticleListTabWin, CGenericTabWin)

BEGIN_MESSAGE_MAP(CArticleListTabWin, CGenericTabWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_CLOSE()
END_MESSAGE_MAP()

int CArticleListTabWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGenericTabWin::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    client.top += 2;
    m_pList = std::make_unique<COVListWindow>();
    if (!m_pList->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, client, this, kListId)) {
        m_pList.reset();
        return -1;
    }
    return 0;
}

CArticleDocument* CArticleListTabWin::Document() const {
    auto* host = dynamic_cast<IArticlePaneHost*>(GetParent());
    return host ? host->GetDocument() : nullptr;
}

void CArticleListTabWin::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWin::OnSize(nType, cx, cy);
    // A tab of 200 by 100 gives a list of 198 by 97 at (1, 2), leaving one pixel free at the left,
    // right and bottom.
    if (m_pList && m_pList->m_hWnd)
        m_pList->MoveWindow(1, 2, cx - 2, cy - 3, TRUE);
}

void CArticleListTabWin::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, PALETTERGB(255, 255, 255));
    if (m_pList && m_pList->m_hWnd)
        m_pList->ShowWindow(SW_SHOW);
}

void CArticleListTabWin::OnClose() {
    CGenericTabWin::OnClose();
    // A parent that is no pane host gets no notice, but is still repainted and given the focus.
    if (auto* host = dynamic_cast<IArticlePaneHost*>(GetParent()))
        host->TabPaneClosed();
    if (CWnd* parent = GetParent()) {
        parent->Invalidate(FALSE);
        parent->SetFocus();
    }
}
