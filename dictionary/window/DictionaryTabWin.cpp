/*
 * Runs the dictionary tab, from a word typed or handed in to the pane that shows it. LookUp
 * settles the word, PositionDocument turns it into an offset and moves the document there, and
 * ToggleView shows a pane and loads it from that place. The order matters, because a pane reads
 * from wherever the document stands. The word, the pending word and the view live in one shared
 * State, while the document is made on first use, closed when the tab is hidden and opened again
 * on demand. Command handlers run through Guarded, so an exception from a look-up does not leave
 * the message handler.
 */
#include "dictionary/window/DictionaryTabWin.h"

#include <algorithm>
#include <cstring>

#include "core/app/DataFileKind.h"
#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/PaletteSelector.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "dictionary/engine/DictionaryDoc.h"
#include "dictionary/engine/DictionarySearch.h"
#include "ui/controls/PointFont.h"

IMPLEMENT_DYNAMIC(CDictionaryTabWin, CGenericTabWin)

BEGIN_MESSAGE_MAP(CDictionaryTabWin, CGenericTabWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_SHOWWINDOW()
ON_WM_KEYDOWN()
ON_WM_CLOSE()
ON_COMMAND(idDictionaryGo, OnGo)
ON_COMMAND(idDictionaryViewSwitch, OnViewSwitch)
ON_MESSAGE(WM_OV_DICTIONARY_REFRESH, OnRefresh)
END_MESSAGE_MAP()

namespace {

// One dictionary for the program.
struct DictionaryState {
    // The word last looked up, or the headword the view was last moved to; the word box is filled
    // from it when the tab is shown again.
    CString word;
    // A word handed in from outside. LookUp takes it before the box's text and empties it, so it
    // is used once.
    CString pending;
    int view = 1; // 1 definitions, 0 word list
    // Set while ToggleView runs, so that a call arriving from inside it returns at once.
    BOOL inToggle = FALSE;
};
DictionaryState& State() {
    static DictionaryState state;
    return state;
}

constexpr COLORREF kBackground = PALETTEINDEX(56);

BOOL MakeButton(CDibButton& button, CWnd* pParent, UINT nId, CPoint at, UINT nUp, UINT nDown,
                BOOL bShow) {
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | BS_OWNERDRAW | (bShow ? WS_VISIBLE : 0);
    // The 10 by 10 size is a placeholder: SizeToContent sets the real one, and needs the images
    // loaded first.
    if (!button.Create("", style, CRect(at, CSize(10, 10)), pParent, nId) ||
        !button.LoadImages(nUp, nDown, 0, 0))
        return FALSE;
    button.SizeToContent();
    return TRUE;
}

CWnd* Frame() {
    return AfxGetMainWnd();
}

} // namespace

CDictionaryTabWin::CDictionaryTabWin(CDictionarySearch* pSearch) : m_pSearch(pSearch) {}

CDictionaryTabWin::~CDictionaryTabWin() {
    // The destructor's body runs before the members are destroyed, so the document, the panes and
    // the controls still exist while the file is closed and the window taken down.
    if (m_pDoc && CDictionaryDoc::IsOpen())
        m_pDoc->Close();
    DestroyWindow();
}

BOOL CDictionaryTabWin::Create(CPoint ptTopLeft, CWnd* pParent) {
    const LPCTSTR cls =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                            static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    // The second point is the bottom right corner and not a size: a tab at (10, 20) comes out 210
    // wide and 441 high.
    return CGenericTabWin::Create(cls, "dictionary", WS_CHILD | WS_BORDER | WS_CLIPSIBLINGS,
                                  CRect(ptTopLeft, CPoint(220, 461)), pParent,
                                  static_cast<UINT>(idDictionaryTab), 0u);
}

CString CDictionaryTabWin::GetDictionaryWord() {
    return State().word;
}

BOOL CDictionaryTabWin::IsDefinitionsOnView() {
    return State().view == 1;
}

CDibButton* CDictionaryTabWin::GetViewButton() {
    // The button on show names the pane to go to, so the word list button belongs to the
    // definitions view and the other way round.
    return State().view == 1 ? &m_wordListButton : &m_definitionsButton;
}

int CDictionaryTabWin::Margin() const {
    COVAppServices* app = OVGetAppServices();
    return app && app->GetScreenSizeClass() > 0 ? 12 : 4;
}

// CUserException derives from CException, so its handler has to stand first or the quiet ending
// would never be reached. MFC exceptions are caught by pointer and must be deleted here. Other C++
// exceptions pass through.
template <class F> void CDictionaryTabWin::Guarded(F&& f) {
    try {
        f();
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
}

// ---- creation and layout ----

int CDictionaryTabWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGenericTabWin::OnCreate(lpCreateStruct) == -1 || !CreateChildren()) {
        OVMessageBox("The Dictionary Tab window could not be created.", nullptr,
                     MB_OK | MB_ICONEXCLAMATION);
        // Returning -1 from WM_CREATE makes Windows drop the new window, so Create fails as well.
        return -1;
    }
    // The first look-up ("a") waits for the first showing: a frame made
    // without the dictionary's disc at hand asks for nothing.
    return 0;
}

// Builds the children in their state for the definitions view, matching the initial view of 1: the
// definitions pane and the word list button are visible, the other pane and button are not. The
// first failure ends it and OnCreate gives up the window.
BOOL CDictionaryTabWin::CreateChildren() {
    const int m = Margin();
    COVAppServices* app = OVGetAppServices();
    const BOOL smallest = !app || app->GetScreenSizeClass() == 0;
    // The x of 0 does not last; OnSize moves the button to the right edge and keeps only its y.
    if (!MakeButton(m_go, this, idDictionaryGo, CPoint(0, 45), 449, 448, TRUE))
        return FALSE;
    if (!m_wordBox.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(m, 22, m + 150, 42), this,
                          idDictionaryWordBox))
        return FALSE;
    // Both view buttons send the same command. ToggleView shows one and hides the other, so a
    // single handler serves the two.
    if (!MakeButton(m_wordListButton, this, idDictionaryViewSwitch, CPoint(smallest ? 0 : 8, 45),
                    451, 450, TRUE) ||
        !MakeButton(m_definitionsButton, this, idDictionaryViewSwitch, CPoint(m, 49), 447, 446,
                    FALSE))
        return FALSE;
    if (!MakePointFont(m_editFont, this, 700) || !MakePointFont(m_labelFont, this, 700))
        return FALSE;
    m_wordBox.SetFont(&m_editFont);
    m_wordBox.GetEdit().SetFont(&m_editFont);
    if (!m_definitions.Create(this, this, CRect(m, 80, m + 190, 360)))
        return FALSE;
    m_definitions.ShowWindow(SW_SHOW);
    if (!m_wordList.Create(this, this, CRect(m, 80, m + 190, 360)))
        return FALSE;
    return TRUE;
}

void CDictionaryTabWin::OnSize(UINT, int cx, int cy) {
    // A size that arrives before the children exist has nothing to lay out.
    if (!m_wordBox.m_hWnd || !m_definitions.m_hWnd)
        return;
    const int m = Margin();
    // Below 234 the layout stops shrinking and the children are clipped instead. With cx 200 and a
    // margin of 4, the word box stays 226 wide.
    const int w = std::max(cx, 234);
    m_wordBox.SetWindowPos(nullptr, 0, 0, w - 2 * m, 20,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect go;
    m_go.GetWindowRect(&go);
    ScreenToClient(&go);
    // The button's right edge lands at w - m + 4: on w itself with a margin of 4, and 8 short of
    // it with a margin of 12. That mirrors the word list button's x of 0 or 8 on the left.
    m_go.SetWindowPos(nullptr, w - go.Width() - m + 4, go.top, 0, 0,
                      SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CRect pane;
    m_definitions.GetWindowRect(&pane);
    ScreenToClient(&pane);
    // Leaves 9 pixels under the panes. With the pane's top at 80 and cy 461 the height is 372; a
    // window too short gives 0, not a negative height.
    const int height = std::max(0, cy - 9 - pane.top);
    // The hidden pane is sized too, so it already fits when the view is switched.
    for (CWnd* p : {static_cast<CWnd*>(&m_definitions), static_cast<CWnd*>(&m_wordList)})
        p->SetWindowPos(nullptr, 0, 0, w - 2 * m, height,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

BOOL CDictionaryTabWin::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    // kBackground is a palette index, so its colour depends on the palette selected in the DC when
    // the fill is done.
    CAppPaletteSelector sel(pDC, TRUE);
    pDC->FillSolidRect(&client, kBackground);
    return TRUE;
}

void CDictionaryTabWin::OnPaint() {
    CPaintDC dc(this);
    if (!m_wordBox.m_hWnd)
        return;
    CRect box;
    m_wordBox.GetWindowRect(&box);
    ScreenToClient(&box);
    CFont* old = dc.SelectObject(&m_labelFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(box.left + 1, 4, "ENTER WORD ");
    dc.SelectObject(old);
}

void CDictionaryTabWin::OnLButtonDown(UINT nFlags, CPoint point) {
    SetFocus();
    CGenericTabWin::OnLButtonDown(nFlags, point);
}

// ---- look-ups ----

void CDictionaryTabWin::LookUpWord(const CString& strWord) {
    // The word travels through the shared state, because showing the tab can itself start the
    // look-up that uses it.
    State().pending = strWord;
    Guarded([this] { LookUpPendingWord(); });
}

void CDictionaryTabWin::LookUpPendingWord() {
    std::string folder;
    if (!OVLocateDataFile(folder, kindDictionary, 1, TRUE))
        return;
    // If this command shows the tab for the first time, OnShowWindow has already looked the
    // pending word up. The LookUp below then finds nothing pending and reads the same word back
    // from the box.
    if (CWnd* frame = Frame())
        frame->SendMessage(WM_COMMAND, ID_OV_DICTIONARY_TAB, 0);
    LookUp();
    if (IFeatureFrame* frame = OVGetFrame())
        if (CWnd* toolbar = frame->GetToolbarWnd()) {
            toolbar->PostMessage(WM_OV_BUTTON_RELEASED, 0, 1);
            toolbar->PostMessage(WM_OV_BUTTON_PRESSED, 0, 2);
        }
    if (!IsWindowVisible())
        ShowWindow(SW_SHOW);
}

// Takes the pending word if there is one, otherwise the box's text, and "a" when both are empty.
// The result is written back to the box, selected, so that typing replaces it.
void CDictionaryTabWin::LookUp() {
    DictionaryState& s = State();
    if (s.pending.IsEmpty()) {
        m_wordBox.GetEdit().GetWindowText(s.word);
        if (s.word.IsEmpty())
            s.word = 'a'; // a character: GCC 12 flags a literal's inlined copy (-Wrestrict)
    } else {
        s.word = s.pending;
        s.pending.Empty();
    }
    m_wordBox.GetEdit().SetFocus();
    m_wordBox.AddString(s.word);
    m_wordBox.SetText(s.word);
    m_wordBox.SetEditSel(MAKELONG(0, -1), FALSE);
    // ToggleView flips the view, so setting it to the word list first makes every look-up end on
    // the definitions, whichever pane was showing.
    s.view = 0;
    PositionDocument();
    // Tells ToggleView that the document already stands on the right entry; otherwise it would
    // move to the headword at the top of the old view.
    m_bJustLookedUp = TRUE;
    ToggleView();
}

void CDictionaryTabWin::PositionDocument() {
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // Without a search engine the offset is 0, the first entry of the dictionary.
    const DWORD offset = m_pSearch ? m_pSearch->Search(State().word) : 0;
    CDictionaryDoc* doc = GetDocument();
    doc->PositionAt(static_cast<long>(offset));
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

// Makes the document on first use and opens it again if hiding the tab closed it, so callers get
// one that has been opened. The tab keeps ownership of the pointer.
CDictionaryDoc* CDictionaryTabWin::GetDocument() {
    if (!m_pDoc)
        m_pDoc = std::make_unique<CDictionaryDoc>();
    else if (!CDictionaryDoc::IsOpen())
        m_pDoc->Reopen();
    return m_pDoc.get();
}

// Switches to the other pane and loads it. On a plain switch the document first moves to the
// headword at the top of the old pane, so the reader keeps the same place in the alphabet. After a
// look-up or refresh that step is skipped once.
void CDictionaryTabWin::ToggleView() {
    DictionaryState& s = State();
    if (s.inToggle)
        return;
    s.inToggle = TRUE;
    try {
        m_wordBox.HideList();
        if (m_bJustLookedUp) {
            m_bJustLookedUp = FALSE;
        } else if (m_pDoc) {
            // This must come before the view changes, because FindTopHeadword reads the pane that
            // State().view names.
            if (FindTopHeadword()) {
                s.word = CDictionaryDoc::GetTopHeadword();
                PositionDocument();
            }
        }
        if (s.view != 1) {
            m_wordList.ShowWindow(SW_HIDE);
            m_definitions.ShowWindow(SW_SHOW);
            m_definitions.Load();
            m_definitionsButton.ShowWindow(SW_HIDE);
            m_wordListButton.ShowWindow(SW_SHOW);
            s.view = 1;
        } else {
            m_definitions.ShowWindow(SW_HIDE);
            m_wordList.ShowWindow(SW_SHOW);
            m_wordList.Load();
            m_wordListButton.ShowWindow(SW_HIDE);
            m_definitionsButton.ShowWindow(SW_SHOW);
            s.view = 0;
        }
    } catch (...) {
        // A failed load must clear the mark as well, or each later switch would return at the top
        // without doing anything.
        s.inToggle = FALSE;
        throw;
    }
    s.inToggle = FALSE;
}

void CDictionaryTabWin::PutWord(const CString& strWord) {
    m_wordBox.SetText(strWord);
    m_wordBox.GetEdit().SetFocus();
}

void CDictionaryTabWin::LookUpBoxWord(const CString& strWord) {
    PutWord(strWord);
    Guarded([this] { LookUp(); });
}

BOOL CDictionaryTabWin::FindTopHeadword() {
    return State().view == 1
               ? CDictionaryDoc::FindDefinitionHeadword(m_definitions.GetDisplayTexts(),
                                                        m_definitions.GetTopLine())
               : CDictionaryDoc::FindWordListHeadword(m_wordList.GetRows(), m_wordList.GetTopRow());
}

// Reloads the pane on show at a new place. After a seek the top headword is already set, and the
// test order keeps FindTopHeadword from replacing it. If no headword is found, the last word stays
// in use.
LRESULT CDictionaryTabWin::OnRefresh(WPARAM wParam, LPARAM) {
    Guarded([this, wParam] {
        DictionaryState& s = State();
        GetDocument();
        // After a resize the view starts again at the headword on its top,
        // never at one a search found long before.
        if (wParam == kRefreshAtTopHeadword || FindTopHeadword())
            s.word = CDictionaryDoc::GetTopHeadword();
        // ToggleView flips the view back, so the same pane is loaded again: 1 becomes 0 here and 1
        // again there. It has to follow FindTopHeadword, which needs the true view.
        s.view = s.view == 1 ? 0 : 1;
        PositionDocument();
        m_bJustLookedUp = TRUE;
        ToggleView();
    });
    return 0;
}

void CDictionaryTabWin::OnGo() {
    Guarded([this] { LookUp(); });
}

void CDictionaryTabWin::OnViewSwitch() {
    Guarded([this] { ToggleView(); });
}

// ---- showing, keys, printing and copying ----

void CDictionaryTabWin::OnShowWindow(BOOL bShow, UINT nStatus) {
    CGenericTabWin::OnShowWindow(bShow, nStatus);
    // The first showing makes the first look-up, which uses a pending word if one is waiting and
    // otherwise ends at "a" for an empty box.
    if (bShow && !m_bShownOnce) {
        m_bShownOnce = TRUE;
        Guarded([this] { LookUp(); });
        m_wordBox.GetEdit().SetFocus();
        return;
    }
    if (bShow) {
        // Hiding the tab closed the document and the main index, so both are opened again before
        // the reader can ask for anything.
        Guarded([this] {
            if (m_pDoc && !CDictionaryDoc::IsOpen())
                m_pDoc->Reopen();
            if (m_pSearch && !m_pSearch->IsMainIndexOpen())
                m_pSearch->ReopenMainIndex();
        });
        m_wordBox.Clear();
        m_wordBox.GetEdit().SetFocus();
        m_wordBox.SetText(State().word);
        m_wordBox.SetEditSel(MAKELONG(0, -1), FALSE);
        SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        if (m_pDoc && CDictionaryDoc::IsOpen())
            m_pDoc->Close();
        if (m_pSearch && m_pSearch->IsMainIndexOpen())
            m_pSearch->Close();
    }
}

void CDictionaryTabWin::OnKeyDown(UINT nChar, UINT, UINT) {
    // Copying stands before the visibility test because CopySelection makes its own checks.
    if ((nChar == 'C' || nChar == 'c') && (::GetKeyState(VK_CONTROL) & 0x8000)) {
        CopySelection();
        return;
    }
    if (!IsWindowVisible())
        return;
    CWnd* pane =
        State().view == 1 ? static_cast<CWnd*>(&m_definitions) : static_cast<CWnd*>(&m_wordList);
    // Keys are turned into scroll messages, so the pane handles them just as it does its scroll
    // bar.
    auto scroll = [&](UINT code) { pane->SendMessage(WM_VSCROLL, MAKELONG(code, 0), 0); };
    switch (nChar) {
    case VK_RETURN:
        Guarded([this] { LookUp(); });
        break;
    case VK_ESCAPE:
        SendMessage(WM_CLOSE);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        m_wordBox.Clear();
        scroll(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN);
        break;
    case VK_UP:
    case VK_DOWN:
        m_wordBox.Clear();
        scroll(nChar == VK_UP ? SB_LINEUP : SB_LINEDOWN);
        break;
    case VK_HOME:
        scroll(SB_TOP);
        break;
    case VK_END:
        scroll(SB_BOTTOM);
        break;
    default:
        break;
    }
}

void CDictionaryTabWin::OnClose() {
    CGenericTabWin::OnClose();
    if (CWnd* frame = Frame())
        frame->SendMessage(WM_OV_BUTTON_RELEASED, 0, 2);
}

void CDictionaryTabWin::Print() {
    Guarded([this] {
        if (State().view == 1)
            m_definitions.Print();
        else
            m_wordList.Print();
    });
}

void CDictionaryTabWin::UpdateCopyCommand(CCmdUI* pCmdUI) {
    // With the word list on view the command is left untouched here.
    if (m_definitions.m_hWnd && m_definitions.IsWindowVisible())
        pCmdUI->Enable(!m_definitions.GetSelectedText(10).IsEmpty());
}

void CDictionaryTabWin::CopySelection() {
    if (!m_definitions.m_hWnd || !m_definitions.IsWindowVisible() || !m_definitions.HasSelection())
        return;
    const CString text = m_definitions.GetSelectedText(-1);
    if (text.IsEmpty() || !::OpenClipboard(m_hWnd))
        return;
    ::EmptyClipboard();
    // CF_TEXT needs the closing zero, so the size counts it and memcpy takes it from the string.
    const SIZE_T size = static_cast<SIZE_T>(text.GetLength()) + 1;
    // The clipboard takes movable memory, and owns the block once SetClipboardData accepts it.
    // That is why the block is freed here only when it could not be locked.
    if (HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, size)) {
        if (void* p = ::GlobalLock(h)) {
            std::memcpy(p, text.GetString(), size);
            ::GlobalUnlock(h);
            ::SetClipboardData(CF_TEXT, h);
        } else {
            ::GlobalFree(h);
        }
    }
    ::CloseClipboard();
}

BOOL CDictionaryTabWin::IsOwnWindow(HWND hWnd) {
    // IsChild also covers windows nested deeper, such as controls inside the panes.
    return hWnd && m_hWnd && (hWnd == m_hWnd || ::IsChild(m_hWnd, hWnd));
}
