/*
 * Slides a column of frames and its bottom button down and up inside a child window, driven by a
 * timer. RollDown, RollUp and Toggle lead to Roll, which works out a signed distance in
 * m_state.nPending and starts the timer; each tick then lets Step take a few pixels off it, and
 * the tick that finds it at zero runs EndRoll. FinishScroll and CancelScroll bring the film to
 * rest early but leave the timer running, so that EndRoll still does the closing work. The bottom
 * rectangle, the unrolled distance and the one-frame steps must change together, as positions and
 * later rolls are worked out from them.
 */
#include "media/filmstrip/FilmStripWnd.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/OVAppServices.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

BEGIN_MESSAGE_MAP(CFilmStripWnd, CFilmStripScrollWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SETFOCUS()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

void Play(UINT nId, BOOL bLoop) {
    if (COVAppServices* app = OVGetAppServices())
        app->PlaySound(nId, bLoop);
}

void Stop(UINT nId) {
    if (COVAppServices* app = OVGetAppServices())
        app->StopSound(nId);
}

} // namespace

CFilmStripWnd::CFilmStripWnd() : m_pBottom(std::make_unique<CDibButton>(TRUE)) {
    m_nScrollPeriod = kStepPeriod;
    try {
        CDib bottom(kBottomBitmap);
        m_sizeBottom = CSize(bottom.GetWidth(), bottom.GetHeight());
    } catch (CException* e) {
        // Without the picture the strip keeps the shipped size.
        e->Delete();
    }
    // The film starts rolled up, with the bottom button at the top of the strip.
    m_rcBottom.SetRect(0, 0, m_sizeBottom.cx, m_sizeBottom.cy);
    m_sizeCell.cx = std::max<LONG>(m_sizeCell.cx, m_sizeBottom.cx);
}

// The timer is killed first, while there is still a window handle to kill it with; then the button
// goes, then the window it sits in.
CFilmStripWnd::~CFilmStripWnd() {
    KillRollTimer();
    m_pBottom.reset();
    DestroyWindow();
}

// Looked up on each call. Null when there is no parent or the parent is not an IFilmStripOwner, so
// callers test it.
IFilmStripOwner* CFilmStripWnd::Owner() const {
    return dynamic_cast<IFilmStripOwner*>(GetParent());
}

void CFilmStripWnd::PostPlaying(BOOL bPlaying) {
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_OV_MEDIA_PLAY_STATE, 0, bPlaying);
}

BOOL CFilmStripWnd::Create(CWnd* pParent, int x, int y) {
    CRect client;
    pParent->GetClientRect(&client);
    // The strip reaches down to the parent's client bottom. With a bottom of 400, a y of 100 gives
    // a height of 300 and a y of 450 gives 0, not a negative height.
    const CRect r(x, y, x + m_sizeBottom.cx, std::max<LONG>(y, client.bottom));
    return CWnd::Create(GetClassName(), "Film strip scroll win",
                        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, r, pParent, 0);
}

int CFilmStripWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFilmStripScrollWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pBottom->Create("Film Roll Bottom",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW, m_rcBottom, this,
                          kRollBottomId)) {
        m_pBottom->LoadImages(610, 609, 0, 338);
        m_pBottom->SizeToContent();
    }
    m_sizeCell.cx = std::max<LONG>(m_sizeCell.cx, m_sizeBottom.cx);
    m_sizeCell.cy = std::max<LONG>(m_sizeCell.cy, m_sizeBottom.cy);
    ShowWindow(SW_SHOWNA);
    if (m_pBottom->m_hWnd)
        m_pBottom->ShowWindow(m_nControls > 0 ? SW_SHOWNA : SW_HIDE);
    return 0;
}

// Null until the button has a window. The other methods use this as their test before touching
// m_pBottom, since OnCreate carries on when the button cannot be created.
CWnd* CFilmStripWnd::GetRollBottomButton() {
    return m_pBottom && m_pBottom->m_hWnd ? m_pBottom.get() : nullptr;
}

void CFilmStripWnd::SetRollBottomImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled) {
    if (!GetRollBottomButton())
        return;
    m_pBottom->LoadImages(nUp, nSelected, nFocus, nDisabled);
    m_pBottom->SizeToContent();
    m_pBottom->Invalidate(FALSE);
}

// Moves the button without changing m_nUnrolled. ArrangeFrames places the frames from this
// rectangle.
void CFilmStripWnd::SetRollBottomRect(const CRect& r) {
    m_rcBottom = r;
    if (GetRollBottomButton())
        m_pBottom->MoveWindow(&m_rcBottom, TRUE);
}

// On success the strip owns the item and RemoveAllFrames deletes it. On FALSE nothing was counted
// and the item is still the caller's.
BOOL CFilmStripWnd::AddFrame(CWnd* pItem, int cx, int cy) {
    try {
        m_pControls->AddTail(pItem);
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    m_sizeCell.cx = std::max<LONG>(m_sizeCell.cx, cx);
    m_sizeCell.cy = std::max<LONG>(m_sizeCell.cy, cy);
    ++m_nControls;
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, m_sizeCell.cx + 4,
                     (m_nControls + 1) * kFrameHeight + m_sizeBottom.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    return TRUE;
}

int CFilmStripWnd::RemoveAllFrames() {
    // No tick may reach a film whose frames are being deleted.
    KillRollTimer();
    int removed = 0;
    while (!m_pControls->IsEmpty()) {
        delete static_cast<CWnd*>(m_pControls->RemoveHead());
        ++removed;
    }
    m_nControls = 0;
    m_state = State{};
    m_nUnrolled = m_nStepped = m_nRollDistance = 0;
    m_rcBottom.SetRect(0, 0, m_sizeBottom.cx, m_sizeBottom.cy);
    if (GetRollBottomButton())
        m_pBottom->MoveWindow(&m_rcBottom, FALSE);
    return removed;
}

int CFilmStripWnd::ArrangeFrames() {
    CRect client;
    GetClientRect(&client);
    // Centres a 44-pixel button: a client width of 60 gives 8, and one narrower than 44 gives 0.
    const int x = std::max(0, (static_cast<int>(client.Width()) - 44) / 2);
    int i = 0;
    for (POSITION pos = m_pControls->GetHeadPosition(); pos; ++i) {
        auto* item = static_cast<CWnd*>(m_pControls->GetNext(pos));
        if (!item || !item->m_hWnd)
            continue;
        // Frames hang above the bottom button: of three, the first sits three frame heights above
        // it and the last one height. Rolled up, the button's top is 0 and every y is negative,
        // out of view. An item without a window is skipped but keeps its place.
        const int y = m_rcBottom.top - kFrameHeight * (m_nControls - i);
        item->SetWindowPos(&CWnd::wndTop, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        item->Invalidate(FALSE);
    }
    Invalidate(FALSE);
    UpdateWindow();
    return 0;
}

void CFilmStripWnd::MoveFilm(int dy) {
    if (dy == 0)
        return;
    // ScrollWindow without a rectangle carries the child windows along, so the frames and the
    // button need no moves of their own; the stored rectangle is updated by hand.
    if (m_hWnd)
        ScrollWindow(0, dy);
    m_rcBottom.OffsetRect(0, dy);
    m_nUnrolled += dy;
}

void CFilmStripWnd::StepFilm(int dy) {
    if (m_hWnd)
        ScrollWindow(0, dy);
    m_rcBottom.OffsetRect(0, dy);
    // Counted apart from m_nUnrolled, so that PutBackSteps can undo the steps exactly: after 60
    // pixels of steps it moves the film by -60.
    m_nStepped += dy;
}

void CFilmStripWnd::PutBackSteps() {
    if (m_nStepped != 0)
        StepFilm(-m_nStepped);
}

void CFilmStripWnd::KillRollTimer() {
    if (m_nScrollTimer && m_hWnd)
        KillTimer(m_nScrollTimer);
    m_nScrollTimer = 0;
}

BOOL CFilmStripWnd::StartRoll(BOOL bStartSound) {
    if (!m_hWnd)
        return FALSE;
    // The timer id is the low 16 bits of the window handle plus 0x500: handle 0x00120A34 gives
    // 0x0F34.
    const UINT id = static_cast<UINT>((reinterpret_cast<uintptr_t>(m_hWnd) + 0x500) & 0xFFFF);
    m_nScrollTimer = static_cast<UINT>(SetTimer(id, m_nScrollPeriod, nullptr));
    if (!m_nScrollTimer)
        return FALSE;
    // Only a roll that runs is heard and reported.
    if (bStartSound)
        Play(kStartSound, FALSE);
    Play(kRollingSound, TRUE);
    PostPlaying(TRUE);
    return TRUE;
}

void CFilmStripWnd::RollDown() {
    Roll(TRUE, TRUE);
}

void CFilmStripWnd::RollUp() {
    Roll(FALSE, TRUE);
}

void CFilmStripWnd::Roll(BOOL bDown, BOOL bStartSound) {
    // The distances below are worked out from m_nUnrolled, which knows nothing of single steps, so
    // these are taken back first.
    PutBackSteps();
    const int total = kFrameHeight * m_nControls;
    if (bDown ? m_nControls == 0 || m_nUnrolled >= total : m_nUnrolled <= 0) {
        if (!bDown) {
            m_state.nPending = 0;
            m_state.nDirection = 0;
        }
        return;
    }
    // A roll being reversed keeps its timer and its sound. If a new timer cannot be set, the roll
    // state stays as it was.
    if (!m_nScrollTimer && !StartRoll(bStartSound))
        return;
    m_state.nDirection = bDown ? 1 : 0;
    // A roll turned half way goes back the distance it came.
    m_state.nPending = bDown ? total - m_nUnrolled : -m_nUnrolled;
    m_nRollDistance = std::abs(m_state.nPending);
    if (bDown)
        SetRollBottomImages(334, 337, 0, 338);
    else
        SetRollBottomImages(610, 609, 0, 338);
    if (GetRollBottomButton())
        m_pBottom->EnableWindow(FALSE);
}

void CFilmStripWnd::Toggle() {
    if (IFilmStripOwner* owner = Owner())
        owner->CheckRollTop();
    if (m_nControls == 0)
        return;
    const int direction = m_state.nDirection;
    // Unrolling goes on to its end.
    if (direction == 1 && m_state.nPending != 0) {
        ShowWindow(SW_SHOWNA);
        return;
    }
    // A roll up under way is turned round, and a film at the top goes down. A film at rest with
    // frames showing goes up.
    const BOOL down =
        direction == -1 || (direction == 0 && m_state.nPending != 0) || m_nUnrolled == 0;
    BOOL startSound = FALSE;
    // Step flips the flag at the end of a roll, so the first toggled roll starts silently and the
    // next one after it has the start sound.
    if (!m_nScrollTimer && m_bStartSound) {
        startSound = TRUE;
        m_bStartSound = FALSE;
    }
    Roll(down, startSound);
    ShowWindow(SW_SHOWNA);
}

BOOL CFilmStripWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kRollBottomId) {
        Toggle();
        return TRUE;
    }
    return CFilmStripScrollWnd::OnCommand(wParam, lParam);
}

void CFilmStripWnd::EndRoll() {
    KillRollTimer();
    m_state.nPending = 0;
    // Direction 2, set by FinishScroll, becomes 0 here. A 1 is kept, and together with a pending
    // distance of 0 it means the film is down and at rest.
    m_state.nDirection = m_state.nDirection == 2 ? 0 : m_state.nDirection;
    m_state.bAtTop = m_nUnrolled <= 0;
    m_state.bAtBottom = m_nUnrolled >= kFrameHeight * m_nControls;
    Stop(kRollingSound);
    PostPlaying(FALSE);
    if (GetRollBottomButton()) {
        m_pBottom->EnableWindow(TRUE);
        m_pBottom->Invalidate(FALSE);
    }
    if (IFilmStripOwner* owner = Owner()) {
        owner->EnableScrollUp(!m_state.bAtTop, TRUE);
        owner->EnableScrollDown(!m_state.bAtBottom, TRUE);
    }
}

void CFilmStripWnd::Step() {
    int& pending = m_state.nPending;
    // The last step is cut to what is left: 6 pixels go as 4 and then 2, and -3 goes in one step.
    const int dy = pending < 0 ? std::max(pending, -kStep) : std::min(pending, +kStep);
    MoveFilm(dy);
    pending -= dy;
    // The timer is left alone here; the next tick finds nothing pending and runs EndRoll.
    if (pending == 0) {
        Stop(kRollingSound);
        Play(kEndSound, FALSE);
        m_bStartSound = !m_bStartSound;
    }
    if (m_nUnrolled <= 0) {
        pending = 0;
        m_state.nDirection = 0;
        m_state.bAtTop = TRUE;
        m_state.bAtBottom = FALSE;
    } else {
        m_state.bAtTop = m_state.bAtBottom = FALSE;
    }
    if (IFilmStripOwner* owner = Owner()) {
        owner->EnableScrollUp(FALSE, TRUE);
        owner->EnableScrollDown(FALSE, TRUE);
    }
    UpdateWindow();
}

void CFilmStripWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != m_nScrollTimer || m_nScrollTimer == 0) {
        CFilmStripScrollWnd::OnTimer(nIDEvent);
        return;
    }
    if (m_state.nPending == 0 || m_state.nDirection == 2)
        EndRoll();
    else
        Step();
}

void CFilmStripWnd::FinishScroll() {
    PostPlaying(FALSE);
    const int p = m_state.nPending;
    const int left = std::abs(p), travelled = m_nRollDistance - left;
    // The roll is cut short only when more than one frame is still to go and at least one has gone
    // by; otherwise it runs on to its end.
    if (p == 0 || !m_nScrollTimer || left <= kFrameHeight || travelled < kFrameHeight)
        return;
    Stop(kRollingSound);
    Play(kEndSound, FALSE);
    SetRollBottomImages(610, 609, 0, 338);
    if (GetRollBottomButton())
        m_pBottom->EnableWindow(TRUE);
    // The film comes to rest on a whole frame, in the roll's direction.
    const int r = m_nUnrolled % kFrameHeight;
    // If frames were 60 pixels high and 130 were unrolled, r would be 10: a roll down moves on 50
    // to 180, a roll up goes back 10 to 120.
    if (r != 0)
        MoveFilm(p > 0 ? kFrameHeight - r : -r);
    m_state.nPending = 0;
    // The timer still runs, and its next tick sees the 2 and calls EndRoll.
    m_state.nDirection = 2;
}

void CFilmStripWnd::CancelScroll() {
    PostPlaying(FALSE);
    if (m_state.nPending == 0 || !m_nScrollTimer)
        return;
    Stop(kRollingSound);
    PutBackSteps();
    // Back to the top in one move, whichever way the film was rolling. The next tick ends the roll
    // and sets the owner's buttons for a film at the top.
    MoveFilm(-m_nUnrolled);
    if (GetRollBottomButton())
        m_pBottom->Invalidate(FALSE);
    if (IFilmStripOwner* owner = Owner()) {
        owner->EnableScrollUp(FALSE, FALSE);
        owner->EnableScrollDown(FALSE, FALSE);
    }
    m_state.nPending = 0;
    m_state.nDirection = 0;
}

void CFilmStripWnd::OnPaint() {
    CPaintDC dc(this);
    // The fill colour is a palette index, so the palette must be in the device context before the
    // fill.
    CFullPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, PALETTEINDEX(30));
}

void CFilmStripWnd::OnSetFocus(CWnd*) {
    // Swallowed: the film takes no keys.
}
