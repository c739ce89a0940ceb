/*
 * Asks for a word, searches one article for it and keeps the reference that was found until the
 * caller takes it. OnInitDialog makes the buttons, the field and the label's font, and PlaceParts
 * lays them out then and again on each WM_SIZE. OnCommand leads to OnFind, which closes the dialog
 * with kFound on success and otherwise shows a message and leaves the dialog open. The window owns
 * the found reference until GetFoundReference hands it over.
 */
#include "ui/find/FindWin.h"

#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/PaletteSelector.h"
#include "platform/kernel/muldiv.h"
#include "ui/windows/MessageBoxWin.h"

#include <cstring>

namespace {

constexpr LPCTSTR kLabel = "Enter a word to find within this article";

// A bitmap button made, given its two pictures and sized to the first; FALSE
// when either step fails (the button is then left where it is).
BOOL MakeButton(CDibButton& button, CWnd* pParent, UINT nID, UINT nUp, UINT nSelected) {
    // A button that already has its window is not created again, only given its pictures.
    if (!button.m_hWnd &&
        !button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), pParent, nID))
        return FALSE;
    if (!button.LoadImages(nUp, nSelected, 0, 0))
        return FALSE;
    // The button was created with no size, so its pictures must be loaded before it can be fitted
    // to them.
    button.SizeToContent();
    return TRUE;
}

CSize SizeOf(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    return r.Size();
}

} // namespace

IMPLEMENT_DYNAMIC(CFindWin, CGenericTabWinDialog)

BEGIN_MESSAGE_MAP(CFindWin, CGenericTabWinDialog)
ON_WM_SIZE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CFindWin::CFindWin() : CGenericTabWinDialog("FIND") {}

// Frees a reference that nobody collected, and destroys the window while the members its message
// handlers use still exist.
CFindWin::~CFindWin() {
    delete m_pFound;
    if (m_hWnd)
        DestroyWindow();
}

// The caller becomes the owner and must delete the result. A second call gives null until another
// search succeeds.
CReference* CFindWin::GetFoundReference() {
    CReference* found = m_pFound;
    m_pFound = nullptr;
    return found;
}

BOOL CFindWin::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    const BOOL cancel = MakeButton(m_btnCancel, this, IDCANCEL, 486, 485);
    const BOOL find = MakeButton(m_btnFind, this, IDOK, 592, 593);
    // A button without its pictures is hidden, and PlaceParts then passes over it because
    // WS_VISIBLE is off.
    if (!cancel && m_btnCancel.m_hWnd)
        m_btnCancel.ShowWindow(SW_HIDE);
    if (!find && m_btnFind.m_hWnd)
        m_btnFind.ShowWindow(SW_HIDE);
    m_editWord.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                      CRect(10, 30, 10 + client.Width() - 20, 30 + 19), this, IDC_WORD);
    PlaceParts(client.Width(), client.Height(), 19);
    m_editWord.SetFocus();

    LOGFONT lf{};
    CClientDC dc(this);
    // Ten points in pixels, negative to ask for character height: at 96 dpi MulDiv(10, 96, 72)
    // rounds to 13, so the height is -13.
    lf.lfHeight = -MulDiv(10, dc.GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = 600;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    m_fontLabel.CreateFontIndirect(&lf);

    // Without a main window or an article window this stays zero and the dialog opens at 10, 82.
    CRect place(0, 0, 0, 0);
    if (CWnd* main = AfxGetMainWnd())
        if (CWnd* article = main->GetDlgItem(idArticleWin))
            article->GetWindowRect(&place);
    // Done after the font is made: a change of size sends WM_SIZE, and OnSize can then measure the
    // field's height with that font.
    SetWindowPos(nullptr, place.left + 10, place.top + 82, kWidth, kHeight,
                 SWP_NOZORDER | SWP_NOREDRAW);
    return TRUE;
}

// Cancel is placed first because Find takes its top from the y computed there.
void CFindWin::PlaceParts(int cx, int cy, int nFieldHeight) {
    int y = 0;
    if (m_btnCancel.m_hWnd && (m_btnCancel.GetStyle() & WS_VISIBLE)) {
        const CSize b = SizeOf(m_btnCancel);
        y = cy - b.cy - 10;
        m_btnCancel.SetWindowPos(nullptr, 8, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (m_btnFind.m_hWnd && (m_btnFind.GetStyle() & WS_VISIBLE)) {
        const CSize b = SizeOf(m_btnFind);
        m_btnFind.SetWindowPos(nullptr, cx - b.cx - 8, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (m_editWord.m_hWnd)
        m_editWord.SetWindowPos(nullptr, 10, 30, cx - 20, nFieldHeight, SWP_NOZORDER);
}

void CFindWin::OnSize(UINT, int cx, int cy) {
    if (!m_hWnd)
        return;
    int field = 19;
    // A WM_SIZE can come before OnInitDialog has made the font; the field then keeps the height of
    // 19.
    if (m_fontLabel.GetSafeHandle()) {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_fontLabel);
        field = dc.GetTextExtent("A").cy + 8;
        dc.SelectObject(old);
    }
    PlaceParts(cx, cy, field);
}

void CFindWin::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, FALSE);
    dc.SetBkMode(TRANSPARENT);
    CFont* old = m_fontLabel.GetSafeHandle() ? dc.SelectObject(&m_fontLabel) : nullptr;
    dc.TextOut(10, 10, kLabel);
    if (old)
        dc.SelectObject(old);
}

BOOL CFindWin::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The word field's identifier is IDCANCEL's: only button clicks and the
    // field's Enter (which comes without a control) are commands here.
    const UINT id = LOWORD(wParam);
    const BOOL fromField = m_editWord.m_hWnd && reinterpret_cast<HWND>(lParam) == m_editWord.m_hWnd;
    // BN_CLICKED is zero, so an Enter command with a zero high word and no control passes as well.
    if (HIWORD(wParam) == BN_CLICKED && !fromField) {
        if (id == IDOK) {
            OnFind();
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    // Names CGenericTabWin directly, so an OnCommand of the immediate base, CGenericTabWinDialog,
    // would not run.
    return CGenericTabWin::OnCommand(wParam, lParam);
}

void CFindWin::OnFind() {
    CString word;
    m_editWord.GetWindowText(word);
    if (word.IsEmpty())
        return;
    m_strLastWord = word;
    IFeatureApp* app = OVGetFeatureApp();
    IArticleFinder* finder = app ? app->GetArticleFinder() : nullptr;
    // The result of an earlier search is freed before it is replaced. An empty word returns above
    // and leaves it alone.
    delete m_pFound;
    m_pFound = finder ? finder->FindInArticle(word, m_nArticleRin) : nullptr;
    if (m_pFound) {
        EndDialog(kFound);
        return;
    }
    CRect me;
    GetWindowRect(&me);
    // Without a search engine nothing was searched, and the reader is told so.
    CMessageBoxWin box(finder ? "Text not found." : "The search engine is not available.", "FIND",
                       CPoint(me.right + 10, me.top + 16));
    // Disabled while the box is up, so no second search can start beneath it.
    EnableWindow(FALSE);
    box.DoModal();
    EnableWindow(TRUE);
    // The window may have been destroyed while the box ran its own message loop.
    if (m_hWnd) {
        SetActiveWindow();
        m_editWord.SetFocus();
    }
}
