/*
 * Runs an instruction window: four round tab buttons in two columns, with captions painted beside
 * them, above a pane of help text. Create picks the size from the screen size class, and OnCreate
 * then fits the captions, makes the pane and buttons and selects the pictures tab. A tab's command
 * goes through SelectTab, which checks one button and blanks the pane, and then SetPaneText, which
 * fills it. OnPaint draws captions from the buttons' actual positions, so it depends on the
 * windows and font OnCreate leaves behind. Pane, buttons and font may each be absent, and the
 * handlers test for that. Showing or activating the window is reported to the frame's current main
 * window.
 */
#include "ui/info/InfoWnd.h"
#include "core/mainwin/Messages.h"

#include <algorithm>

#include "core/app/OVAppServices.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/controls/RadioButton.h"

namespace {

// One button's creation rectangle and caption. The left edge is not kept here, since OnCreate
// works it out for each column.
struct TabRow {
    CInfoWnd::Tab tab;
    LPCTSTR caption;
    UINT id;
    int top, right, bottom;
    bool second; // in the second column
};
// Rows are matched by their tab value, which also indexes m_pTabs, so their order here is free.
const TabRow kTabs[] = {
    {CInfoWnd::kBubbleViews, "BUBBLE VIEWS", CInfoWnd::IDC_BUBBLE_VIEWS, 5, 105, 18, false},
    {CInfoWnd::kSounds, "SOUNDS", CInfoWnd::IDC_SOUNDS, 25, 110, 38, false},
    {CInfoWnd::kVideo, "VIDEO", CInfoWnd::IDC_VIDEO, 5, 200, 18, true},
    {CInfoWnd::kPictures, "PICTURES", CInfoWnd::IDC_PICTURES, 25, 200, 38, true},
};

// The control kinds an ON_WM_CTLCOLOR handler is told (the message less WM_CTLCOLORMSGBOX).
constexpr UINT kCtlColorButton = WM_CTLCOLORBTN - WM_CTLCOLORMSGBOX;
// For example 0x0138 - 0x0132 = 6 for a static control, and 3 for a button.
constexpr UINT kCtlColorStatic = WM_CTLCOLORSTATIC - WM_CTLCOLORMSGBOX;

constexpr int kTabButton = 13;  // the round button's picture
constexpr int kCaptionGap = 4;  // from a button to its caption
constexpr int kColumnGap = 8;   // from a caption to the next column's button
constexpr int kCaptionEdge = 4; // kept clear at the client's right

// Measuring in FitCaptions and painting both get their font here; a font made differently in one
// place would make the measured widths wrong. The height is positive, so it asks for a cell
// height.
void MakeCaptionFont(CFont& font, int nHeight) {
    font.CreateFont(nHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    DEFAULT_PITCH | FF_SWISS, "Arial");
}

// Without application services the window is laid out as for class 0.
int SizeClass() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetScreenSizeClass() : 0;
}

int WindowWidth(int sizeClass) {
    return sizeClass == 2 ? 218 : 174;
}

CString Text(UINT nID) {
    CString s;
    s.LoadString(nID);
    return s;
}

// The video help, in the pieces the program keeps it in.
const char* const kVideoPieces[11] = {
    "Videos play in the media window; the gray control bar beneath it works the video.",
    "<P></P>1. STARTING AND PAUSING<P></P>",
    "Press the button at the left end of the bar to start the video. ",
    "Press it again to pause; a third press plays on from the same place.",
    "<P></P>2. VOLUME CONTROL<P></P>",
    "Press the speaker button and drag the slider that appears to make the sound louder or "
    "softer.",
    "<P></P>3. FAST FORWARD/REVERSE<P></P>",
    "Drag the position marker along the bar to move forwards or backwards through the video. ",
    "The picture follows the marker as you drag it.",
    "<P></P>4. FRAME-BY-FRAME PLAYBACK<P></P>",
    "While the video is paused, the arrow buttons at the right end of the bar step one frame "
    "forwards or backwards.",
};

} // namespace

BEGIN_MESSAGE_MAP(CInfoWnd, CGenericTabWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_SHOWWINDOW()
ON_WM_CHILDACTIVATE()
ON_MESSAGE(CRadioButton::WM_RADIOCHECKED, OnRadioChecked)
ON_COMMAND(ID_SIMULATIONS, OnSimulations)
ON_COMMAND(ID_ANIMATIONS, OnAnimations)
ON_COMMAND(ID_BUBBLE_VIEWS, OnBubbleViews)
ON_COMMAND(ID_SOUNDS, OnSounds)
ON_COMMAND(ID_VIDEO, OnVideo)
ON_COMMAND(ID_PICTURES, OnPictures)
END_MESSAGE_MAP()

CInfoWnd::CInfoWnd() : m_hControlBrush(::CreateSolidBrush(PALETTERGB(198, 198, 222))) {}

// The parts go first, while their parent window still exists. The window is then destroyed in this
// body, where its message map is still this class's own.
CInfoWnd::~CInfoWnd() {
    DeleteParts();
    if (m_hControlBrush)
        ::DeleteObject(m_hControlBrush);
    if (m_hWnd)
        DestroyWindow();
}

// Leaves every pointer null, so it can run after a failed OnCreate and again from the destructor.
// Each window is destroyed before the object that wraps it is deleted.
void CInfoWnd::DeleteParts() {
    if (m_pPane) {
        if (m_pPane->GetWindow()->m_hWnd)
            m_pPane->GetWindow()->DestroyWindow();
        delete m_pPane;
        m_pPane = nullptr;
    }
    // Taken by reference so that the null is stored in the array itself.
    for (CDibButton*& tab : m_pTabs) {
        if (tab && tab->m_hWnd)
            tab->DestroyWindow();
        delete tab;
        tab = nullptr;
    }
    delete m_pCaptionFont;
    m_pCaptionFont = nullptr;
}

CString CInfoWnd::VideoText() {
    CString s;
    for (const char* piece : kVideoPieces)
        s += piece;
    return s;
}

// An id that is not one of the four tabs gives an empty string.
CString CInfoWnd::HelpText(UINT nControlID) {
    switch (nControlID) {
    case IDC_BUBBLE_VIEWS:
        return Text(117) + Text(118);
    case IDC_SOUNDS:
        return Text(119);
    case IDC_VIDEO:
        return VideoText();
    case IDC_PICTURES:
        return Text(114);
    default:
        return CString();
    }
}

BOOL CInfoWnd::Create(LPCTSTR pszTitle, int x, int y, CWnd* pParent, UINT nID) {
    // The class has no background brush; OnPaint fills the whole client area instead.
    LPCTSTR cls = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                      ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    const int sizeClass = SizeClass();
    const int heights[3] = {237, 297, 401};
    const int width = WindowWidth(sizeClass);
    // The class is clamped because it indexes the table. The bottom then stays at least 12 above
    // the parent's client bottom: with y 20 and class 0 it is 257, but in a parent 240 high it
    // becomes 228.
    int bottom = y + heights[std::clamp(sizeClass, 0, 2)];
    if (pParent && pParent->m_hWnd) {
        CRect c;
        pParent->GetClientRect(&c);
        bottom = std::min(bottom, static_cast<int>(c.Height()) - 12);
    }
    // The answer is whether the window was made.
    return CGenericTabWin::Create(cls, pszTitle, WS_CLIPCHILDREN | WS_CAPTION | WS_THICKFRAME,
                                  CRect(x, y, x + width, bottom), pParent, nID,
                                  static_cast<UINT>(0));
}

// Only the base class's failure stops the creation. A pane or button that cannot be made is left
// out and the window still opens.
int CInfoWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGenericTabWin::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect c;
    GetClientRect(&c);
    const int sizeClass = SizeClass();
    const int x1 = sizeClass == 2 ? 10 : 8;
    int x2 = sizeClass == 0 ? 108 : sizeClass == 1 ? 110 : sizeClass == 2 ? 131 : 115;
    int captionHeight = 14;
    BOOL widened = FALSE;
    {
        // The pane widens to its captions where even the smallest font does
        // not fit them.
        CClientDC dc(this);
        const CaptionFit fit = FitCaptions(&dc, x1, x2, c.Width());
        captionHeight = fit.height;
        x2 = fit.x2;
        if (fit.width > c.Width()) {
            CRect w;
            GetWindowRect(&w);
            // Adding the client's shortfall to the window's width leaves the borders out of the
            // sum: a window 182 wide with a client of 174 that needs 190 becomes 198.
            SetWindowPos(nullptr, 0, 0, w.Width() + fit.width - c.Width(), w.Height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            GetClientRect(&c);
            widened = TRUE;
        }
    }
    m_rectText = c;
    m_rectText.DeflateRect(10, 10);
    // A starting place only: OnSize puts the text's top at 50 when it lays the window out.
    m_rectText.top = 80;
    m_strCurrent = Text(114);
    try {
        IFeatureApp* app = OVGetFeatureApp();
        m_pPane = app ? app->MakeMiniArticleView(TRUE) : nullptr;
        // The pane is shown from the start: nothing else would show it.
        if (m_pPane &&
            !m_pPane->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL,
                             m_rectText, this, 0)) {
            delete m_pPane;
            m_pPane = nullptr;
        }
        if (m_pPane) {
            m_pPane->SetBackgroundColor(PALETTEINDEX(10));
            m_pPane->SetText(m_strCurrent);
        }
        // All the button objects exist before the first button window is made. If an allocation
        // throws, DeleteParts clears whatever was made so far.
        for (const TabRow& t : kTabs)
            m_pTabs[t.tab] = new CDibButton;
        m_rectTabs.SetRect(0, 0, c.Width(), 80);
        m_pCaptionFont = new CFont;
        MakeCaptionFont(*m_pCaptionFont, captionHeight);
        for (const TabRow& t : kTabs) {
            CDibButton* tab = m_pTabs[t.tab];
            const CRect r(t.second ? x2 : x1, t.top, t.right, t.bottom);
            // A button without a window stays in the array; GetCaptionRect gives it an empty
            // rectangle, so its caption is not painted.
            if (!tab->Create(t.caption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, r,
                             this, t.id))
                continue;
            tab->LoadImages(580, 0, 0, 0, 581);
            tab->SizeToContent();
            tab->ShowWindow(SW_SHOW);
        }
        OnPictures();
    } catch (CMemoryException* e) {
        // MFC exceptions are caught by pointer and must be released with Delete.
        e->Delete();
        DeleteParts();
        AfxMessageBox("Unable to create Instruction Window", MB_OK | MB_ICONEXCLAMATION);
    }
    // The widening's WM_SIZE came before the parts it places were made.
    if (widened) {
        // Forgetting the last size keeps OnSize from returning early, as the widened size is
        // already recorded there.
        m_sizeLast = CSize(0, 0);
        OnSize(SIZE_RESTORED, c.Width(), c.Height());
    }
    return 0;
}

void CInfoWnd::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWin::OnSize(nType, cx, cy);
    // Each window keeps its own last size, so a second instruction window of
    // the same size is laid out too.
    if (m_sizeLast == CSize(cx, cy))
        return;
    m_sizeLast = CSize(cx, cy);
    // A client of 174 by 237 gives the text (10, 50) to (164, 227).
    m_rectTabs.SetRect(0, 0, cx, 50);
    m_rectText.SetRect(10, 50, cx - 10, cy - 10);
    if (m_pPane && m_pPane->GetWindow()->m_hWnd)
        m_pPane->GetWindow()->MoveWindow(&m_rectText, TRUE);
}

void CInfoWnd::OnPaint() {
    CPaintDC dc(this);
    // PALETTEINDEX colours refer to the palette selected in the DC, so it is selected and realized
    // before the fill. Being declared after the DC, the selector is also destroyed before it.
    CAppPaletteSelector sel(&dc, FALSE);
    dc.RealizePalette();
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, PALETTEINDEX(56));
    CFont* old = m_pCaptionFont ? dc.SelectObject(m_pCaptionFont) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    for (const TabRow& t : kTabs) {
        CRect r = GetCaptionRect(t.tab);
        if (!r.IsRectEmpty())
            dc.DrawText(t.caption, &r, DT_VCENTER | DT_SINGLELINE);
    }
    if (old)
        dc.SelectObject(old);
}

// Works from the button's present window rectangle, so a caption follows its button. Without a row
// or a button window the result is empty.
CRect CInfoWnd::GetCaptionRect(Tab t) {
    CDibButton* tab = m_pTabs[t];
    const TabRow* row = nullptr;
    for (const TabRow& k : kTabs)
        if (k.tab == t)
            row = &k;
    if (!row || !tab || !tab->m_hWnd)
        return CRect();
    CRect b;
    tab->GetWindowRect(&b);
    ScreenToClient(&b);
    CClientDC dc(this);
    CFont* old = m_pCaptionFont ? dc.SelectObject(m_pCaptionFont) : nullptr;
    // Starts as a single point that DT_CALCRECT grows right and down. With a button from 10 to 23
    // across, the caption begins at 27.
    CRect r(b.right + kCaptionGap, b.top, b.right + kCaptionGap, b.top);
    dc.DrawText(row->caption, &r, DT_CALCRECT | DT_SINGLELINE);
    // At least as tall as the button, so that DT_VCENTER centres a shorter caption against it.
    r.bottom = std::max(r.bottom, b.bottom);
    if (old)
        dc.SelectObject(old);
    return r;
}

// Tries heights 14, 13 and 12 and stops at the first that fits. If none does, the result is that
// of 12 with a width beyond the client's, which tells OnCreate to widen the window. The second
// column may move right of x2 but never left.
CInfoWnd::CaptionFit CInfoWnd::FitCaptions(CDC* pDC, int x1, int x2, int nClientWidth) {
    CaptionFit fit{};
    for (int height = 14; height >= 12; --height) {
        CFont font;
        MakeCaptionFont(font, height);
        CFont* old = pDC->SelectObject(&font);
        int widest[2] = {0, 0};
        for (const TabRow& t : kTabs)
            widest[t.second] =
                std::max(widest[t.second], static_cast<int>(pDC->GetTextExtent(t.caption).cx));
        // The font must be out of the DC before it is destroyed at the end of this pass.
        pDC->SelectObject(old);
        fit.height = height;
        // With x1 8, x2 108 and captions 90 and 50 wide, the second column starts at 8 + 13 + 4 +
        // 90 + 8 = 123 and the width needed is 123 + 13 + 4 + 50 + 4 = 194.
        fit.x2 = std::max(x2, x1 + kTabButton + kCaptionGap + widest[0] + kColumnGap);
        fit.width = fit.x2 + kTabButton + kCaptionGap + widest[1] + kCaptionEdge;
        if (fit.width <= nClientWidth)
            break;
    }
    return fit;
}

// The brush returned belongs to this window, which deletes it in its destructor; it is the same
// for every kind of control.
HBRUSH CInfoWnd::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    CAppPaletteSelector sel(pDC, FALSE);
    if (nCtlColor == kCtlColorButton) {
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(PALETTEINDEX(56));
    } else if (nCtlColor == kCtlColorStatic) {
        pDC->SetBkColor(PALETTEINDEX(56));
    }
    return m_hControlBrush;
}

// Posted, not sent, so the main window handles it after the current message is done. Without a
// frame or a main window nothing is reported.
void CInfoWnd::Notify(BOOL bShown) {
    IFeatureFrame* frame = OVGetFrame();
    CWnd* current = frame ? frame->GetCurrentMainWin() : nullptr;
    if (current && current->m_hWnd)
        current->PostMessage(WM_OV_INFO_SHOWN, static_cast<WPARAM>(bShown),
                             reinterpret_cast<LPARAM>(this));
}

void CInfoWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd* parent = GetParent();
    if (!parent || !parent->m_hWnd)
        return;
    CGenericTabWin::OnShowWindow(bShow, nStatus);
    // A window hidden because its parent is being minimized was not closed itself, so that is not
    // reported.
    if (nStatus != SW_PARENTCLOSING)
        Notify(bShow);
}

void CInfoWnd::OnChildActivate() {
    Default();
    Notify(TRUE);
}

// Ignores the message's parameters and looks for the first checked tab itself. With none checked
// the text stays, but the pane is still shown.
LRESULT CInfoWnd::OnRadioChecked(WPARAM, LPARAM) {
    struct {
        Tab tab;
        UINT strings[2];
    } const order[] = {
        {kBubbleViews, {117, 118}}, {kSounds, {119, 0}}, {kVideo, {115, 0}}, {kPictures, {114, 0}}};
    for (const auto& o : order) {
        CDibButton* tab = m_pTabs[o.tab];
        if (!tab || !tab->IsChecked())
            continue;
        CString text = Text(o.strings[0]);
        // A zero id means there is no second string.
        if (o.strings[1])
            text += Text(o.strings[1]);
        SetPaneText(text);
        break;
    }
    if (m_pPane && m_pPane->GetWindow()->m_hWnd)
        m_pPane->GetWindow()->ShowWindow(SW_SHOW);
    return 0;
}

// The text is remembered even when there is no pane to show it.
void CInfoWnd::SetPaneText(const CString& strText) {
    m_strCurrent = strText;
    if (m_pPane)
        m_pPane->SetText(strText);
}

// Leaves the pane blank, so the caller must set the text afterwards. Setting every button's check
// from one comparison also clears the tab selected before.
void CInfoWnd::SelectTab(UINT nControlID) {
    SetPaneText(" ");
    for (CDibButton* tab : m_pTabs)
        if (tab && tab->m_hWnd)
            tab->SetCheck(static_cast<UINT>(tab->GetDlgCtrlID()) == nControlID);
}

// The text follows SelectTab because that blanks the pane; the other way round the help would be
// lost. The three handlers below keep the same order.
void CInfoWnd::OnBubbleViews() {
    SelectTab(IDC_BUBBLE_VIEWS);
    SetPaneText(HelpText(IDC_BUBBLE_VIEWS));
}

void CInfoWnd::OnSounds() {
    SelectTab(IDC_SOUNDS);
    SetPaneText(HelpText(IDC_SOUNDS));
}

void CInfoWnd::OnVideo() {
    SelectTab(IDC_VIDEO);
    SetPaneText(HelpText(IDC_VIDEO));
}

void CInfoWnd::OnPictures() {
    SelectTab(IDC_PICTURES);
    SetPaneText(HelpText(IDC_PICTURES));
}
