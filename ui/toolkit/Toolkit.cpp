/*
 * Runs a panel of four buttons that rolls open and shut by changing its height and scrolling its
 * child windows. MakeButtons stacks the buttons above the client area; Toggle picks a direction,
 * Open or Close adds the distance to m_nPendingScroll and starts the timer, and OnScrollStep uses
 * that distance up tick by tick, ending the roll on the tick that finds it at zero. Clicks become
 * messages to the main window or the current feature window, and Print and Sticky Note clicks made
 * during a roll wait for its end.
 */
#include "ui/toolkit/Toolkit.h"
#include "core/mainwin/Messages.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

namespace {

// Picture resource ids and tip text for one button. The tables below fill it by position, so the
// field order must not change on its own.
struct ButtonImages {
    UINT up, selected, disabled, altUp, rollOver;
    LPCTSTR tip;
};
constexpr ButtonImages kPrintImages{7754, 7751, 7755, 7752, 7753, "Print"};
constexpr ButtonImages kStickyNoteImages{7781, 7778, 7782, 7779, 7780, "Sticky Note"};
constexpr ButtonImages kHighlighterImages{7739, 7736, 7740, 7737, 7738, "Turn Highlighter On"};
constexpr ButtonImages kTaskcraftImages{7799, 7796, 7800, 7797, 7798, "Taskcraft"};
constexpr UINT kStepDelay = 15;
constexpr UINT kStepResolution = 5;
// Pixels per tick: a roll of 40 takes steps of 16, 16 and 8, and a fourth tick ends it.
constexpr int kStep = 16;

} // namespace

BEGIN_MESSAGE_MAP(CToolkit, CFilmStripScrollWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_COMMAND_RANGE(CToolkit::idStickyNote, CToolkit::idHighlighter, OnButton)
ON_MESSAGE(WM_OV_TICK, OnScrollStep)
END_MESSAGE_MAP()

CToolkit::CToolkit() {
    // Afterwards either all four buttons exist or none does, which lets MakeButtons test m_pPrint
    // alone.
    try {
        m_pStickyNote = new CTKRollOverButton;
        m_pPrint = new CTKRollOverButton;
        m_pHighlighter = new CTKRollOverButton;
        m_pTaskcraft = new CTKRollOverButton;
    } catch (CException* e) {
        e->Delete();
        // A panel without buttons still rolls; it has nothing to show.
        for (CTKRollOverButton** b : {&m_pStickyNote, &m_pPrint, &m_pHighlighter, &m_pTaskcraft}) {
            delete *b;
            *b = nullptr;
        }
    }
    // Sizes come from the picture resources, since MakeButtons lays the buttons out before it
    // loads their images.
    const CSize button = CDib::GetResourceSize(7737);
    m_nButtonWidth = button.cx;
    m_nButtonHeight = button.cy;
    m_nFirstButtonHeight = CDib::GetResourceSize(7754).cy;
    m_nPendingScroll = 0;
    m_nPosition = 0;
}

CToolkit::~CToolkit() {
    m_timer.Stop();
    // Buttons the strip took are deleted by it; those it never got, here.
    for (CTKRollOverButton* b : {m_pStickyNote, m_pPrint, m_pHighlighter, m_pTaskcraft})
        if (b && !m_pControls->Find(b))
            delete b;
}

CTKRollOverButton* CToolkit::GetButton(UINT nId) const {
    switch (nId) {
    case idStickyNote:
        return m_pStickyNote;
    case idPrint:
        return m_pPrint;
    case idTaskcraft:
        return m_pTaskcraft;
    case idHighlighter:
        return m_pHighlighter;
    default:
        return nullptr;
    }
}

BOOL CToolkit::Create(CWnd* pParent, int x, int y) {
    static const int widths[3] = {38, 42, 51};
    COVAppServices* app = OVGetAppServices();
    const int sc = app ? app->GetScreenSizeClass() : 2;
    // A class outside 0 to 2, or no application services, selects the last width, 51.
    const int cx = widths[sc >= 0 && sc <= 2 ? sc : 2];
    const int left = x + (x - cx) / 2;
    // Top and bottom are both y, so the panel starts with no height and the roll opens it through
    // SetHeight.
    return CreateEx(WS_EX_TOPMOST, GetClassName(), "Tool Kit Win",
                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(left, y, left + cx, y), pParent,
                    0);
}

int CToolkit::OnCreate(LPCREATESTRUCT) {
    // A -1 from the default handling aborts the creation before any button is made.
    if (Default() == -1)
        return -1;
    MakeButtons();
    ShowWindow(SW_SHOWNA);
    return 0;
}

BOOL CToolkit::AddButton(CTKRollOverButton* pButton, int nHeight) {
    m_pControls->AddTail(pButton);
    // Each button goes above the one before, out of sight at negative y: from offset 0, heights of
    // 30, 28 and 28 give -30, -58 and -86. Scrolling down then leaves the first button added
    // lowest in the panel.
    m_nOffset -= nHeight;
    pButton->SetWindowPos(&CWnd::wndTop, 0, m_nOffset, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ++m_nControls;
    return TRUE;
}

void CToolkit::MakeButtons() {
    m_bHighlighterOn = FALSE;
    if (!m_pPrint)
        return;
    struct Made {
        CTKRollOverButton* button;
        LPCTSTR caption;
        UINT id;
        int height;
    } const made[] = {{m_pPrint, "ToolKit - Print", idPrint, m_nFirstButtonHeight},
                      {m_pStickyNote, "ToolKit - Sticky Note", idStickyNote, m_nButtonHeight},
                      {m_pHighlighter, "ToolKit - Highlighter", idHighlighter, m_nButtonHeight},
                      {m_pTaskcraft, "ToolKit - Wizard ", idTaskcraft, m_nButtonHeight}};
    for (const Made& m : made) {
        // A provisional place only, as AddButton moves the button straight away and keeps its
        // size.
        const int top = m.id == idPrint ? -2 * m_nFirstButtonHeight : -m_nButtonHeight;
        // The window must exist before AddButton positions it. After a failure, the buttons not
        // yet in the strip are left for the destructor to delete.
        if (!m.button->Create(m.caption, WS_CHILD | BS_OWNERDRAW, CRect(0, top, m_nButtonWidth, 0),
                              this, m.id))
            return;
        AddButton(m.button, m.height);
    }
    ShowWindow(SW_SHOWNA);
    struct Loaded {
        CTKRollOverButton* button;
        const ButtonImages& images;
    } const order[] = {{m_pStickyNote, kStickyNoteImages},
                       {m_pPrint, kPrintImages},
                       {m_pHighlighter, kHighlighterImages},
                       {m_pTaskcraft, kTaskcraftImages}};
    size_t loaded = 0;
    // Loading stops at the first failure. If the highlighter's pictures fail, loaded is 2, so
    // Sticky Note and Print are finished and shown while the other two stay hidden, having been
    // created without WS_VISIBLE.
    for (const Loaded& l : order) {
        if (!l.button->LoadImages(l.images.up, l.images.selected, 0, l.images.disabled,
                                  l.images.altUp, 0, 0, 0) ||
            !l.button->SetRollOverBitmap(l.images.rollOver))
            break;
        ++loaded;
    }
    for (size_t i = 0; i < loaded; ++i) {
        CTKRollOverButton* b = order[i].button;
        b->SizeToContent();
        b->CreateTip(order[i].images.tip, m_nButtonWidth, 2 * m_nFirstButtonHeight);
        b->SetCheck(FALSE);
        b->ShowWindow(SW_SHOWNA);
    }
}

void CToolkit::SetHeight(int cy) {
    CRect r;
    GetWindowRect(&r);
    SetWindowPos(nullptr, 0, 0, r.Width(), cy < 0 ? 0 : cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CToolkit::Toggle() {
    switch (m_nState) {
    case kNeverOpened:
        Open(0);
        m_nState = kOpen;
        break;
    case kClosed:
        // The state changes first, because Open returns at once while it is kClosed.
        m_nState = kOpen;
        Open(0);
        break;
    default:
        // Likewise, Close refuses to run while the state is still kOpen.
        m_nState = kClosed;
        Close(0);
        if (m_pOwner)
            m_pOwner->ReleaseToolKitButton();
        break;
    }
}

void CToolkit::Open(int) {
    if (m_nState == kClosed)
        return;
    // A rolling that is under way keeps its timer and only turns round: a
    // second timer would tick for ever once the first is stopped.
    if (!m_timer.IsRunning() && !m_timer.Start(kStepDelay, kStepResolution, 0, m_hWnd))
        return;
    CTKRollOverButton::SuppressTips(TRUE);
    m_bAnimating = TRUE;
    // Over the feature window that was shown after the panel was made.
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetCapture();
    // Added rather than assigned, so a reversal covers just the part already rolled: closing 120
    // with -48 left becomes +72.
    m_nPendingScroll += m_nControls * m_nButtonHeight;
}

void CToolkit::Close(int) {
    if (m_nState == kOpen)
        return;
    if (!m_timer.IsRunning() && !m_timer.Start(kStepDelay, kStepResolution, 0, m_hWnd)) {
        // With no timer, no tick will come to release the capture, so it is given up here.
        if (GetCapture() == this)
            ReleaseCapture();
        return;
    }
    SetCapture();
    CTKRollOverButton::SuppressTips(TRUE);
    m_bAnimating = TRUE;
    m_nPendingScroll -= m_nControls * m_nButtonHeight;
}

void CToolkit::Collapse() {
    if (m_pOwner)
        m_pOwner->ReleaseToolKitButton();
    if (m_nState != kOpen)
        return;
    // Takes away in one jump whatever is showing: with 48 of 120 opened, the pending 72 becomes
    // -48; fully open, 0 becomes -120.
    m_nPendingScroll -= m_nControls * m_nButtonHeight;
    if (m_hWnd) {
        ScrollWindow(0, m_nPendingScroll);
        SetHeight(0);
    }
    // If a roll was under way, its next tick finds zero and does the usual clean-up.
    m_nPendingScroll = 0;
    m_nState = kClosed;
}

LRESULT CToolkit::OnScrollStep(WPARAM, LPARAM) {
    // A tick that was queued before the rolling ended is not a new end.
    if (!m_bAnimating)
        return 0;
    if (m_nPendingScroll != 0) {
        CRect client;
        GetClientRect(&client);
        if (m_nPendingScroll < 0) {
            // At -16 a full step is taken, while -15 is used up whole, so the distance lands
            // exactly on zero without overshooting.
            const int step = m_nPendingScroll < -(kStep - 1) ? -kStep : m_nPendingScroll;
            ScrollWindow(0, step, nullptr, &client);
            m_nPendingScroll -= step;
            SetHeight(client.Height() + step);
        } else {
            const int step = m_nPendingScroll >= kStep ? kStep : m_nPendingScroll;
            m_nPendingScroll -= step;
            // Opening grows the window before scrolling, and the client area is read again so that
            // the clip rectangle includes the new strip. Closing scrolls first and then cuts the
            // strip off.
            SetHeight(client.Height() + step);
            GetClientRect(&client);
            ScrollWindow(0, step, nullptr, &client);
        }
        // Paints at once instead of waiting for the queue to empty, so the area uncovered by this
        // step keeps up with the roll.
        if (CWnd* main = AfxGetMainWnd())
            main->UpdateWindow();
        UpdateWindow();
        return 0;
    }
    // The roll is over: the capture, timer and tip suppression set up by Open or Close are undone,
    // and m_bAnimating is cleared before the held clicks are posted.
    if (GetCapture() == this)
        ReleaseCapture();
    m_timer.Stop();
    CTKRollOverButton::SuppressTips(FALSE);
    m_bAnimating = FALSE;
    if (m_nState != kOpen)
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_OV_BUTTON_RELEASED, 0, 5);
    if (m_bPrintPending) {
        // Several clicks during one roll set the same flag, so they lead to a single print
        // command.
        m_bPrintPending = FALSE;
        PostToMain(WM_COMMAND, ID_FILE_PRINT, 0);
    }
    if (m_bStickyNotePending) {
        m_bStickyNotePending = FALSE;
        PostToCurrent(WM_OV_STICKY_NOTE);
    }
    return 0;
}

void CToolkit::PostToMain(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(nMsg, wParam, lParam);
}

void CToolkit::PostToCurrent(UINT nMsg) {
    IFeatureFrame* frame = OVGetFrame();
    // With no frame or no current window, the message is dropped.
    CWnd* current = frame ? frame->GetCurrentMainWin() : nullptr;
    if (current && current->m_hWnd)
        current->PostMessage(nMsg, static_cast<WPARAM>(-1), 0);
}

void CToolkit::OnButton(UINT nId) {
    CTKRollOverButton* b = GetButton(nId);
    if (!b || !b->m_hWnd || !b->IsWindowEnabled())
        return;
    switch (nId) {
    case idPrint:
        // Held back until OnScrollStep ends the roll and posts the command itself.
        if (m_bAnimating)
            m_bPrintPending = TRUE;
        else
            PostToMain(WM_COMMAND, ID_FILE_PRINT, 0);
        break;
    case idStickyNote:
        if (m_bAnimating)
            m_bStickyNotePending = TRUE;
        else
            PostToCurrent(WM_OV_STICKY_NOTE);
        break;
    case idHighlighter:
        // Unlike Print and Sticky Note, this command and Taskcraft's go out at once, even during a
        // roll.
        PostToCurrent(WM_OV_HIGHLIGHTER);
        break;
    case idTaskcraft:
        PostToMain(WM_OV_WIZARD_SELECTION, static_cast<WPARAM>(-1), 0);
        break;
    default:
        break;
    }
}

void CToolkit::EnableButtons(BOOL bPrint, BOOL bStickyNote, BOOL bHighlighter, BOOL bTaskcraft,
                             BOOL bRemember) {
    // A button may be null, or have no window if MakeButtons stopped early.
    auto enable = [](CTKRollOverButton* b, BOOL on) {
        if (b && b->m_hWnd)
            b->EnableWindow(on);
    };
    enable(m_pPrint, bPrint);
    enable(m_pStickyNote, bStickyNote);
    // Enabling the highlighter also resets it to off, so its tip offers to turn it on.
    if (bHighlighter)
        SetHighlighterState(FALSE);
    enable(m_pHighlighter, bHighlighter);
    enable(m_pTaskcraft, bTaskcraft);
    if (bRemember) {
        m_bRemembered[0] = bPrint;
        m_bRemembered[1] = bStickyNote;
        m_bRemembered[2] = bHighlighter;
        m_bRemembered[3] = bTaskcraft;
    }
}

void CToolkit::SetHighlighterState(BOOL bOn) {
    // Recorded even when there is no button window to carry the new tip.
    m_bHighlighterOn = bOn;
    if (!m_pHighlighter || !m_pHighlighter->m_hWnd)
        return;
    CRect client;
    m_pHighlighter->GetClientRect(&client);
    // The tip is replaced by a new window, which stays hidden until the button is next drawn under
    // the pointer.
    m_pHighlighter->SetTip(bOn ? "Turn Highlighter Off" : "Turn Highlighter On", client.Width(),
                           client.Height());
}

void CToolkit::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, TRUE);
    CRect client;
    GetClientRect(&client);
    // WS_CLIPCHILDREN, set in Create, keeps this fill from painting over the buttons.
    dc.FillSolidRect(&client, PALETTEINDEX(30));
}
