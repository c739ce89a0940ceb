/*
 * Keeps one mini-article view as a child that fills the pane and is replaced whenever a new
 * reference is set. The view exists only after SetReference has succeeded, so sizing, painting and
 * copying first check for it. Copy and CanCopy both rest on SelectedText and so agree on whether
 * there is anything to copy.
 */
#include "articles/panes/ArticleUpdateWin.h"

#include "articles/panes/ClipboardText.h"
#include "articles/textpane/ArticlePaneHost.h"
#include "core/data/Reference.h"
#include "core/mainwin/PaletteSelector.h"

IMPLEMENT_DYNAMIC(CArticleUpdateWin, CGenericTabWin)

BEGIN_MESSAGE_MAP(CArticleUpdateWin, CGenericTabWin)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CArticleUpdateWin::~CArticleUpdateWin() {
    m_pView.reset();
    DestroyWindow();
}

void CArticleUpdateWin::SetReference(const CReference& ref) {
    // The old view goes before the new one is made, so a failure leaves the pane empty. The new
    // one becomes m_pView only once it has a window and its text.
    m_pView.reset();
    IFeatureApp* app = OVGetFeatureApp();
    std::unique_ptr<IMiniArticleView> view(app ? app->MakeMiniArticleView(FALSE) : nullptr);
    if (!view)
        return;
    CRect client;
    GetClientRect(&client);
    if (!view->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL, client, this, 0))
        return;
    view->SetBackgroundColor(PALETTERGB(255, 255, 255));
    view->SetText(ref.GetLinkText());
    view->GetWindow()->MoveWindow(&client, TRUE);
    view->GetWindow()->Invalidate(TRUE);
    m_pView = std::move(view);
}

CString CArticleUpdateWin::SelectedText() {
    if (!m_pView)
        return CString();
    CString text = m_pView->GetSelectionText();
    return text.IsEmpty() ? m_pView->GetPickedText() : text;
}

BOOL CArticleUpdateWin::CanCopy() {
    return !SelectedText().IsEmpty();
}

void CArticleUpdateWin::Copy() {
    const CString text = SelectedText();
    if (!text.IsEmpty())
        PutTextOnClipboard(m_hWnd, text, static_cast<size_t>(text.GetLength()));
}

void CArticleUpdateWin::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWin::OnSize(nType, cx, cy);
    if (m_pView && m_pView->GetWindow()->m_hWnd) {
        m_pView->GetWindow()->MoveWindow(0, 0, cx, cy, TRUE);
        m_pView->GetWindow()->Invalidate(TRUE);
    }
}

void CArticleUpdateWin::OnDestroy() {
    // WM_DESTROY reaches a window before its children are destroyed, so the view is released while
    // its own window still exists.
    m_pView.reset();
    CGenericTabWin::OnDestroy();
}

void CArticleUpdateWin::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, PALETTERGB(255, 255, 255));
    // The fill covers the whole client area, so the view is asked to draw itself again, without
    // erasing first.
    if (m_pView && m_pView->GetWindow()->m_hWnd)
        m_pView->GetWindow()->Invalidate(FALSE);
}

void CArticleUpdateWin::OnClose() {
    CGenericTabWin::OnClose();
    if (CWnd* parent = GetParent()) {
        parent->Invalidate(FALSE);
        parent->SetFocus();
    }
}

void CArticleUpdateWin::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Ctrl+C goes to the parent's CopySelection, not to this pane's Copy. The key is used up even
    // when the parent is no pane host.
    if (nChar == 'C' && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        if (auto* host = dynamic_cast<IArticlePaneHost*>(GetParent()))
            host->CopySelection();
        return;
    }
    CGenericTabWin::OnKeyDown(nChar, nRepCnt, nFlags);
}
