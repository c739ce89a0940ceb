/*
 * Ties a dialog window to the visible flag of a decorator. The constructor tries to make the
 * window, and FollowAnchor makes it later if the stage had no window yet. Showing places the
 * window beside the stage and plays the sound; painting then draws the members with the palette
 * and work context that were handed in.
 */
#include "simulation/velzim/elements/ZimPopUp.h"

#include "simulation/velzim/elements/ZimControls.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"

BEGIN_MESSAGE_MAP(ZimPopUp, CDialog)
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

ZimPopUp::ZimPopUp(ZimStage* pStage, const ZimDecoratorProps& props, int nState)
    : ZimDecorator(pStage, ZIM_DECORATOR_POPUP, props, nState),
      m_nTemplate((props.nOptions & ZIM_OPTION_POPUP_HIDDEN) ? ZIM_TEMPLATE_POPUP_HIDDEN
                                                             : ZIM_TEMPLATE_POPUP),
      m_strStart(props.strStartSegment), m_strEnd(props.strEndSegment), m_nSegment(props.nSegment),
      m_dPixelX(props.dAnchorOffsetX), m_dPixelY(props.dAnchorOffsetY) {
    // Starts hidden whatever nState says, so the window opens only on a later request.
    ZimPlayer::m_nState =
        ((ZimPlayer::m_nState | ZIM_STATE_ENABLED | ZIM_STATE_WINDOWED) & ~ZIM_STATE_VISIBLE) &
        ~ZIM_STATE_DRAWN;
    MakeWindow();
}

// Destroying the window here, while the object is still a ZimPopUp, lets OnDestroy run; the base
// destructor would be too late for that.
ZimPopUp::~ZimPopUp() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL ZimPopUp::MakeWindow() {
    if (m_hWnd || !m_pStage->GetSafeHwnd())
        return m_hWnd != nullptr;
    // The templates are the library's own resources, found through the chain.
    if (!Create(m_nTemplate, m_pStage))
        return FALSE;
    m_bCreated = TRUE;
    Place();
    // The plain template shows itself on creation, so it is hidden until the visible flag asks for
    // it.
    ShowWindow(SW_HIDE);
    return TRUE;
}

// Uses the raw pixel offsets, not the world offsets of the base class. A stage window at 100, 50
// with offsets 20, 30 puts the pop-up at 120, 80.
void ZimPopUp::Place() {
    if (!m_hWnd)
        return;
    CRect stage;
    m_pStage->GetWindowRect(&stage);
    SetWindowPos(nullptr, stage.left + static_cast<int>(m_dPixelX),
                 stage.top + static_cast<int>(m_dPixelY), m_cx, m_cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZimPopUp::PlayOpeningSound() {
    ZimPlayDecoratorSound(m_pStage, m_strStart, m_strEnd, m_nSegment);
}

int ZimPopUp::AddMember(ZimDecorator* pMember) {
    if (!pMember || m_members.size() >= ZIM_POPUP_MAX_MEMBERS)
        return 0;
    m_members.push_back(pMember);
    return 1;
}

// Replaces the base version entirely, so neither the changed flag nor the world position is
// touched. While the flag is off, the plain template's window is hidden and the other one is only
// moved.
void ZimPopUp::FollowAnchor() {
    if (HasState(ZIM_STATE_VISIBLE)) {
        if (!m_hWnd)
            MakeWindow();
        if (m_hWnd && !IsWindowVisible()) {
            Place();
            PlayOpeningSound();
            ShowWindow(SW_SHOWNOACTIVATE);
            // A second start makes the sound begin again with the window.
            PlayOpeningSound();
        }
    } else if (m_nTemplate == ZIM_TEMPLATE_POPUP) {
        if (m_hWnd)
            ShowWindow(SW_HIDE);
    } else {
        Place();
    }
}

void ZimPopUp::Update() {
    FollowAnchor();
}

void ZimPopUp::Draw(CDC*, CDC*, CPalette*, ZimDirtyRects*) {}

// Makes no window: without one only the flag is recorded, and FollowAnchor catches up. The
// IsWindowVisible test keeps a repeated call from replaying the sound.
void ZimPopUp::SetVisible(int bVisible) {
    if (m_hWnd) {
        if (bVisible && !IsWindowVisible()) {
            Place();
            ShowWindow(SW_SHOWNOACTIVATE);
            PlayOpeningSound();
        } else if (!bVisible) {
            ShowWindow(SW_HIDE);
        }
    }
    ZimDecorator::SetVisible(bVisible);
}

void ZimPopUp::Refresh() {
    if (!m_hWnd || !m_pPalette || !m_pPalette->GetSafeHandle())
        return;
    CClientDC dc(this);
    dc.SelectPalette(m_pPalette, TRUE);
    dc.RealizePalette();
}

void ZimPopUp::OnPaint() {
    // Default must run before a CPaintDC exists, since that would validate the area and leave the
    // dialog nothing to paint.
    if (m_members.empty()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    if (m_pPalette && m_pPalette->GetSafeHandle()) {
        dc.SelectPalette(m_pPalette, TRUE);
        dc.RealizePalette();
    }
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, ::GetSysColor(COLOR_3DFACE));
    CDC* work = m_pWorkDC && m_pWorkDC->GetSafeHdc() ? m_pWorkDC : &dc;
    // Members lose their visible flag when they join (the stage's own paint
    // must pass them by); while the pop-up shows, so do they.
    for (ZimDecorator* d : m_members)
        if (d->HasState(ZIM_STATE_DRAWN))
            d->Draw(&dc, work, m_pPalette, nullptr);
}

void ZimPopUp::OnNcPaint() {
    if (m_pPalette && m_pPalette->GetSafeHandle()) {
        CWindowDC dc(this);
        dc.SelectPalette(m_pPalette, TRUE);
        dc.RealizePalette();
    }
    // Skipping Default leaves the frame undrawn.
    if (m_nOptions & ZIM_OPTION_POPUP_NO_FRAME)
        return;
    Default();
}

void ZimPopUp::OnDestroy() {
    m_bCreated = FALSE;
    CDialog::OnDestroy();
}

// Empty so that the Enter key does not close the pop-up.
void ZimPopUp::OnOK() {}

// Going through SetVisible clears the flag along with the window; otherwise the next FollowAnchor
// would open it again.
void ZimPopUp::OnCancel() {
    SetVisible(0);
}
