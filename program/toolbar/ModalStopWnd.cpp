/*
 * Keeps the screen responsive while a long operation holds the user-interface thread. The
 * operation builds a CModalStopWnd, whose WM_CREATE makes the button copy and the status bar as
 * owned pop-ups, and then calls CheckForStop or WaitForStop repeatedly. Such a call steps the
 * activity square, pumps at most one message and runs idle work. A press and release on the button
 * reach the owner's Stop, which sets the flag those calls return. New status text and progress
 * values paint at once, without waiting for the pump.
 */
#include "program/toolbar/ModalStopWnd.h"

#include "core/mainwin/PaletteSelector.h"
#include "program/toolbar/OVToolbar.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(CModalStopButtonWnd, CWnd)
IMPLEMENT_DYNAMIC(CModalStatusBarWnd, CWnd)
IMPLEMENT_DYNAMIC(CModalStopWnd, CWnd)

namespace {

// The eight positions of the bar of three that walks round the square.
constexpr BYTE kFrames[8][3] = {
    {0b000, 0b000, 0b111}, {0b000, 0b100, 0b110}, {0b100, 0b100, 0b100}, {0b110, 0b100, 0b000},
    {0b111, 0b000, 0b000}, {0b011, 0b001, 0b000}, {0b001, 0b001, 0b001}, {0b000, 0b001, 0b011},
};
// 57 is seven rounds of eight plus one. Counter 56 gives frame 0 and counter 57 wraps to entry 0,
// frame 0 again, so once per cycle that frame shows twice in a row.
constexpr DWORD kActivityEntries = 57;

} // namespace

// ---- the Stop button's live copy

BEGIN_MESSAGE_MAP(CModalStopButtonWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CModalStopButtonWnd::~CModalStopButtonWnd() {
    delete m_pUp;
    delete m_pPressed;
    delete m_pRollOver;
}

void CModalStopButtonWnd::SetImages(CPoint ptOrigin, UINT nUpID, UINT nPressedID,
                                    UINT nRollOverID) {
    m_ptOrigin = ptOrigin;
    // The null tests let a repeated call move the origin without loading again; the images of the
    // first call stay.
    if (!m_pUp)
        m_pUp = new CDib(nUpID);
    if (!m_pPressed)
        m_pPressed = new CDib(nPressedID);
    if (!m_pRollOver)
        m_pRollOver = new CDib(nRollOverID);
}

BOOL CModalStopButtonWnd::Inside(CPoint point) const {
    CRect r;
    GetClientRect(&r);
    return r.PtInRect(point);
}

void CModalStopButtonWnd::Draw(CDC* pDC, int nState) {
    // Any state other than pressed or rolled over falls back to the up image. The pointer is null
    // if the images were not loaded, and then nothing is drawn.
    const CDib* dib = nState == kPressed ? m_pPressed : nState == kRollOver ? m_pRollOver : m_pUp;
    if (!dib)
        return;
    CAppPaletteSelector palette(pDC, FALSE);
    // The images line up with the toolbar's own button underneath.
    CPoint at = m_ptOrigin;
    // The origin is kept in screen coordinates and converted at each draw. It can lie left of or
    // above this window when the window covers only part of the real button.
    ScreenToClient(&at);
    dib->Draw(pDC, at.x, at.y);
}

void CModalStopButtonWnd::Show(int nState) {
    CClientDC dc(this);
    Draw(&dc, nState);
    m_nState = nState;
}

void CModalStopButtonWnd::OnPaint() {
    CPaintDC dc(this);
    Draw(&dc, m_nState);
}

// Capture makes the release arrive here even when the mouse leaves the button first, so
// m_bPressing cannot be left set by a release elsewhere.
void CModalStopButtonWnd::OnLButtonDown(UINT, CPoint point) {
    if (Inside(point)) {
        SetCapture();
        Show(kPressed);
        m_bPressing = TRUE;
        return;
    }
    // A press outside can still arrive here because hovering takes the capture too. It is given
    // back so that the windows below get their clicks again.
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (m_nState != kUp)
        Show(kUp);
}

// Capture is taken on plain hovering as well, since without it no move would report that the mouse
// has left. During a press it is kept outside the button: the image goes up there and returns to
// pressed if the mouse comes back.
void CModalStopButtonWnd::OnMouseMove(UINT, CPoint point) {
    if (Inside(point)) {
        if (GetCapture() != this)
            SetCapture();
        const int want = m_bPressing ? kPressed : kRollOver;
        if (m_nState != want)
            Show(want);
        return;
    }
    if (!m_bPressing && GetCapture() == this)
        ::ReleaseCapture();
    if (m_nState != kUp)
        Show(kUp);
}

// Stop is called only if both the press and the release fell inside. Letting go outside cancels
// the press.
void CModalStopButtonWnd::OnLButtonUp(UINT, CPoint point) {
    if (Inside(point)) {
        // The mouse is still over the button, so capture is held on to notice when it leaves.
        if (GetCapture() != this)
            SetCapture();
        if (m_bPressing) {
            m_bPressing = FALSE;
            if (auto* owner = dynamic_cast<CModalStopWnd*>(GetOwner()))
                owner->Stop();
        }
        if (m_nState != kRollOver)
            Show(kRollOver);
        return;
    }
    if (GetCapture() == this)
        ::ReleaseCapture();
    m_bPressing = FALSE;
    if (m_nState != kUp)
        Show(kUp);
}

// ---- the status bar over the frame's status line

BEGIN_MESSAGE_MAP(CModalStatusBarWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CModalStatusBarWnd::CModalStatusBarWnd() {
    CWinApp* app = AfxGetApp();
    const CString show = app ? app->GetProfileString("Online", "ShowActivity", "FALSE") : "FALSE";
    // The value -1 switches the activity square off, and Animate then does nothing. Any other
    // value is the running frame counter, which starts at 0.
    m_dwActivity = show.CompareNoCase("TRUE") == 0 ? 0 : static_cast<DWORD>(-1);
}

const BYTE* CModalStatusBarWnd::ActivityFrame(DWORD nCounter) {
    return kFrames[(nCounter % kActivityEntries) % 8];
}

CRect CModalStatusBarWnd::TextArea() const {
    CRect r;
    GetClientRect(&r);
    if (!m_rcProgress.IsRectEmpty())
        r.right = m_rcProgress.left;
    r.DeflateRect(5, 2);
    return r;
}

// The window text itself stores the status text, so an unchanged text costs no repaint.
// UpdateWindow paints now because the busy thread may not pump a paint message soon.
void CModalStatusBarWnd::SetStatusText(LPCTSTR pszText) {
    CString now;
    GetWindowText(now);
    if (now == pszText)
        return;
    CRect area;
    GetClientRect(&area);
    if (!m_rcProgress.IsRectEmpty())
        area.right = m_rcProgress.left;
    InvalidateRect(&area);
    SetWindowText(pszText);
    UpdateWindow();
}

// The first call after a reset places the bar and repaints everything, since the text area shrinks
// to make room. Later calls draw only the bar, and only for a changed value.
void CModalStatusBarWnd::SetProgress(int nPercent) {
    m_nProgress = nPercent;
    if (m_rcProgress.IsRectEmpty()) {
        CRect client;
        GetClientRect(&client);
        // A client area 800 wide and 20 high gives a bar from x 690 to 790 and y 3 to 19. Below
        // 470 wide the bar stays at 360 to 460 and is clipped by the window.
        const int right = std::max<int>(client.right, 470);
        m_rcProgress.SetRect(right - 110, client.top + 3, right - 10,
                             client.top + 3 + client.Height() - 4);
        Invalidate();
        UpdateWindow();
        return;
    }
    if (m_nProgress != m_nLastDrawn) {
        CClientDC dc(this);
        DrawProgress(&dc);
    }
}

void CModalStatusBarWnd::ResetProgress() {
    if (m_rcProgress.IsRectEmpty())
        return;
    // An empty rectangle means that no bar is shown. Text drawing and painting test it, and the
    // next SetProgress lays the bar out afresh.
    m_rcProgress.SetRectEmpty();
    m_nLastDrawn = -1;
    Invalidate();
}

void CModalStatusBarWnd::DrawProgress(CDC* pDC) {
    const CRect& r = m_rcProgress;
    pDC->MoveTo(r.left, r.top);
    pDC->LineTo(r.left, r.bottom - 1);
    pDC->LineTo(r.right - 1, r.bottom - 1);
    pDC->LineTo(r.right - 1, r.top);
    pDC->LineTo(r.left, r.top);
    CRect inside = r;
    inside.DeflateRect(1, 1);
    // Compared unsigned, as it always was: a negative value fills the bar.
    const unsigned value = static_cast<unsigned>(m_nProgress);
    int filled = inside.Width();
    if (value < 100) {
        // The bar's 100 pixels leave 98 inside the border, so 50 percent fills 49. One percent
        // would round down to 0 and is raised to one pixel to show that work has begun.
        filled = static_cast<int>(static_cast<unsigned>(inside.Width()) * value / 100);
        if (value > 0 && filled < 1)
            filled = 1;
    }
    CRect done(inside.left, inside.top, inside.left + filled, inside.bottom);
    pDC->FillSolidRect(&done, PALETTERGB(0, 0, 255));
    CRect rest(done.right, inside.top, inside.right, inside.bottom);
    if (!rest.IsRectEmpty())
        pDC->FillSolidRect(&rest, PALETTERGB(191, 191, 191));
    m_nLastDrawn = m_nProgress;
}

void CModalStatusBarWnd::OnPaint() {
    CPaintDC dc(this);
    try {
        CRect client;
        GetClientRect(&client);
        dc.MoveTo(0, 0);
        dc.LineTo(client.right, 0);
        CFont font;
        font.CreateFont(client.Height() - 4, 0, 0, 0, 400, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_TT_PRECIS, CLIP_TT_ALWAYS, PROOF_QUALITY, 0x26, "Arial");
        CFont* old = dc.SelectObject(&font);
        const CRect area = TextArea();
        CString text;
        GetWindowText(text);
        CString shown = text;
        int n = text.GetLength();
        // Characters are dropped from the end until the text with its dots fits. If not even one
        // fits, n reaches 0 and nothing is drawn.
        while (n > 0 && dc.GetTextExtent(shown).cx > area.Width()) {
            --n;
            shown = text.Left(n) + "...";
        }
        if (n > 0)
            dc.TextOut(area.left, area.top, shown);
        // The font must leave the device context before its destructor deletes it.
        dc.SelectObject(old);
        if (!m_rcProgress.IsRectEmpty())
            DrawProgress(&dc);
    } catch (CException* e) {
        e->Delete();
    }
    // Erasing the background wipes the activity square, so it is drawn again here, which also
    // moves it on by one frame.
    Animate();
}

void CModalStatusBarWnd::Animate() {
    if (m_dwActivity == static_cast<DWORD>(-1) || !m_hWnd)
        return;
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    const BYTE* rows = ActivityFrame(m_dwActivity);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Bit 2 is the left column. A row of 0b100 shifted by 2 gives 1, a black left pixel;
            // the other two shifts give an even number, so white.
            const BOOL black = (rows[row] >> (2 - col)) & 1;
            dc.SetPixel(client.right - 4 + col, 2 + row,
                        black ? PALETTERGB(0, 0, 0) : PALETTERGB(255, 255, 255));
        }
    ++m_dwActivity;
}

// ---- the stop window

BEGIN_MESSAGE_MAP(CModalStopWnd, CWnd)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_ENABLE()
END_MESSAGE_MAP()

CModalStopWnd::CModalStopWnd() {
    CWnd* main = AfxGetMainWnd();
    CRect r;
    if (main && main->m_hWnd)
        main->GetWindowRect(&r);
    LPCTSTR cls =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_WAIT), nullptr, nullptr);
    // With no background brush and the transparent style, the frame below stays visible. WM_CREATE
    // runs inside this call, so both pop-ups have been attempted when it returns.
    CreateEx(WS_EX_TRANSPARENT, cls, "Stop Window", WS_POPUP | WS_VISIBLE, r,
             main && main->m_hWnd ? main : nullptr, 0);
    // The pop-ups it made while being created go above it, as owned windows do.
    for (CWnd* w : {static_cast<CWnd*>(&m_statusBar), static_cast<CWnd*>(&m_stopButton)})
        if (w->m_hWnd)
            w->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

CModalStopWnd::~CModalStopWnd() {
    // Destroying the window here also destroys the pop-ups it owns while their member objects
    // still exist to receive the messages.
    if (m_hWnd)
        DestroyWindow();
}

int CModalStopWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* frame = dynamic_cast<IStopWindowFrame*>(AfxGetMainWnd());
    CWnd* toolbar = frame ? frame->GetToolbarWnd() : nullptr;
    CWnd* stop = toolbar && toolbar->m_hWnd ? toolbar->GetDlgItem(COVToolbar::idStop) : nullptr;
    if (stop) {
        CRect rcStop, rcBar, meet;
        stop->GetWindowRect(&rcStop);
        toolbar->GetWindowRect(&rcBar);
        // Only the part of Stop that lies within the toolbar is covered. If a narrow toolbar cuts
        // it off completely, no copy is made.
        if (meet.IntersectRect(&rcStop, &rcBar)) {
            UINT up = 0, pressed = 0, hover = 0;
            COVToolbar::GetStopImages(up, pressed, hover);
            try {
                // The full button's corner is passed, not that of the clipped area, so that the
                // image stays aligned. A failed load leaves a button that draws nothing but still
                // takes clicks.
                m_stopButton.SetImages(rcStop.TopLeft(), up, pressed, hover);
            } catch (CException* e) {
                e->Delete();
            }
            LPCTSTR cls =
                AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
            m_stopButton.CreateEx(0, cls, "Stop Button Wnd", WS_POPUP | WS_VISIBLE, meet, this, 0);
        }
    }
    CWnd* line = frame ? frame->GetStatusLineWnd() : nullptr;
    CRect rcLine;
    if (line && line->m_hWnd)
        line->GetWindowRect(&rcLine);
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                      static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), nullptr);
    m_statusBar.CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, rcLine, this, 0);
    return 0;
}

void CModalStopWnd::OnLButtonDown(UINT, CPoint) {
    m_bClicked = TRUE;
}

// Windows does not disable owned pop-ups along with their owner, so the change is passed on by
// hand.
void CModalStopWnd::OnEnable(BOOL bEnable) {
    for (CWnd* w : {static_cast<CWnd*>(&m_stopButton), static_cast<CWnd*>(&m_statusBar)})
        if (w->m_hWnd)
            w->EnableWindow(bEnable);
}

BOOL CModalStopWnd::CheckForStop() {
    m_statusBar.Animate();
    MSG msg;
    // The peek comes first because PumpMessage would block on an empty queue. One message at most
    // is handled per call, so the operation soon gets control back.
    if (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        m_lIdleCount = 0;
        CWinApp* app = AfxGetApp();
        if (app && !app->PumpMessage())
            ::PostQuitMessage(0); // the main loop ends once the operation has
        m_statusBar.Animate();
    }
    // This follows the pump so that a click handled just now beeps in the same call. Several
    // clicks since the last call give one beep, and none sounds once stopped.
    if (m_bClicked) {
        m_bClicked = FALSE;
        if (!m_bStopped)
            ::MessageBeep(0);
    }
    if (CWinApp* app = AfxGetApp())
        app->OnIdle(m_lIdleCount);
    ++m_lIdleCount;
    return m_bStopped;
}

BOOL CModalStopWnd::WaitForStop() {
    MSG msg;
    // The wait wakes only for input that is new since the queue was last examined. Messages
    // already waiting must therefore be found by the peek, or they would sit until the timeout.
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kWaitMs, QS_ALLINPUT);
    return CheckForStop();
}
