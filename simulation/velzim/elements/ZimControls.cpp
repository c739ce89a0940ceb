/*
 * Ties values on the stage to small window controls: check box, indicator, bitmap button, text box
 * and spinner. FollowAnchor carries value and state flags to the window, while a click or scroll
 * goes the other way, writing the value with SetValue and then calling the engine once. Windows
 * are created only when their parent has one, so the methods test the handle before touching them.
 * Rectangles are kept in stage coordinates, and the scroll offset is subtracted when a window is
 * placed.
 */
#include "simulation/velzim/elements/ZimControls.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "simulation/velzim/elements/ZimDataScaler.h"
#include "simulation/velzim/elements/ZimPopUp.h"
#include "simulation/velzim/embed/ZimLibrary.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"

namespace {

// The controls' window identifiers, clear of the standard buttons' 1 to 4.
UINT NextControlId() {
    // One counter serves all the controls here, and a number is not given back when its window
    // goes.
    static UINT next = 0x7000;
    return next++;
}

// Places a decorator's window at its rectangle on the scrolled stage.
void PlaceWindow(CWnd* pWnd, ZimStage* pStage, const CRect& r, int cx, int cy) {
    if (!pWnd->GetSafeHwnd())
        return;
    const CSize scroll = pStage->GetScrolledOffset();
    pWnd->SetWindowPos(nullptr, r.left - scroll.cx, r.top - scroll.cy, cx, cy,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shows, hides and enables a decorator's window as its flags say.
void FollowFlags(CWnd* pWnd, const ZimPlayer& p, bool bHideWhenInvisible = true) {
    if (!pWnd->GetSafeHwnd())
        return;
    pWnd->EnableWindow(p.HasState(ZIM_STATE_ENABLED));
    const bool visible = p.HasState(ZIM_STATE_VISIBLE);
    // Testing the present visibility first avoids a needless ShowWindow on every pass. Buttons in
    // a pop-up pass FALSE for bHideWhenInvisible and so are never hidden here.
    if (visible && !pWnd->IsWindowVisible())
        pWnd->ShowWindow(SW_SHOW);
    else if (!visible && bHideWhenInvisible && pWnd->IsWindowVisible())
        pWnd->ShowWindow(SW_HIDE);
}

// A label of a caption: one space in front of a caption that has text.
CString LabelOf(const CString& caption) {
    return caption.IsEmpty() ? caption : " " + caption;
}

} // namespace

void ZimPlayDecoratorSound(ZimStage* pStage, const CString& strStart, const CString& strEnd,
                           int nSegment) {
    // A full pair of segment names wins over the number: with both names set and nSegment 5, the 5
    // is ignored. Only the named form stops the running sound first.
    if (!strStart.IsEmpty() && !strEnd.IsEmpty()) {
        pStage->SoundEffectsAction(ZIM_AUDIO_STOP, 0u, FALSE);
        pStage->SoundEffectsAction(ZIM_AUDIO_PLAY, strStart, strEnd, FALSE);
    } else if (nSegment > 0) {
        pStage->SoundEffectsAction(ZIM_AUDIO_PLAY, static_cast<UINT>(nSegment), FALSE);
    }
}

// ---- check box and indicator

BEGIN_MESSAGE_MAP(ZimToggle, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

ZimToggle::ZimToggle(ZimStage* pStage, ZimDecoratorType nType, const ZimDecoratorProps& props,
                     int nState, int nBox, int nLabelGap)
    : ZimDecorator(pStage, nType, props, nState), m_nBox(nBox), m_nLabelGap(nLabelGap),
      m_strLabel(LabelOf(props.strCaption)) {
    // Only the base step runs here, since the toggle's own version also works on the window, which
    // does not exist yet.
    ZimDecorator::FollowAnchor();
    const CPoint p = m_scaler.WorldToPixel(m_x, m_y);
    const CSize scroll = pStage->GetScrolledOffset();
    const CRect r(p.x - scroll.cx, p.y - scroll.cy, p.x - scroll.cx + nBox, p.y - scroll.cy + nBox);
    if (pStage->GetSafeHwnd())
        Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, pStage, NextControlId());
    // A size of 0 by 0 asks for a measured one. The caption "Run" gets a leading space, so with
    // characters at most 14 wide and a box of 12 the width is 4 * 14 + 12 = 68. Without a stage
    // window the metrics stay 0 and the size is just the box.
    if (props.nWidth == 0 && props.nHeight == 0) {
        CFont system;
        system.Attach(::GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm{};
        if (pStage->GetSafeHwnd()) {
            CClientDC dc(pStage);
            CFont* old = dc.SelectObject(&system);
            dc.GetTextMetrics(&tm);
            dc.SelectObject(old);
        }
        // The stock font belongs to the system, so it is detached before the CFont's destructor
        // could delete it.
        system.Detach();
        SetSize(m_strLabel.GetLength() * tm.tmMaxCharWidth + nBox,
                std::max<int>(tm.tmHeight, nBox));
    }
    // A toggle is both kinds at once: the box is a window, while Draw paints its label on the
    // stage.
    ZimPlayer::m_nState |= ZIM_STATE_DRAWN | ZIM_STATE_WINDOWED;
}

void ZimToggle::Update() {
    const CRect r = GetRect();
    FollowAnchor();
    PlaceWindow(this, m_pStage, r, m_nBox, m_nBox);
}

void ZimToggle::Refresh() {
    if (m_hWnd)
        UpdateWindow();
}

void ZimToggle::FollowAnchor() {
    ZimDecorator::FollowAnchor();
    const int was = m_nChecked;
    // The cast drops the fraction, so 0.9 counts as unchecked and 1.0 or -1.0 as checked.
    m_nChecked = static_cast<int>(GetValue()) != 0 ? 1 : 0;
    FollowFlags(this, *this);
    if (m_hWnd && was != m_nChecked)
        Invalidate(TRUE);
}

void ZimToggle::Toggle() {
    // The mark changes before the value is written, so a later FollowAnchor finds no difference
    // and would not repaint; that is why the repaint is asked for here.
    m_nChecked = m_nChecked ? 0 : 1;
    SetValue(m_nChecked ? 1.0 : 0.0);
    if (m_hWnd)
        Invalidate(TRUE);
    m_pStage->CallEngineOnce(1);
}

void ZimToggle::OnClicked() {
    Toggle();
}

void ZimToggle::Draw(CDC* pDC, CDC*, CPalette*, ZimDirtyRects*) {
    if (!pDC || m_strLabel.IsEmpty())
        return;
    const CPoint p = m_scaler.WorldToPixel(m_x, m_y);
    CGdiObject* oldPen = pDC->SelectStockObject(BLACK_PEN);
    CFont* oldFont = pDC->SelectObject(m_pStage->GetFont(ZIM_FONT_0));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The 10 pixels of width do not limit the text, as DT_NOCLIP lets it run on. The rectangle
    // supplies the left edge and the height to centre in.
    CRect r(p.x + m_nLabelGap, p.y, p.x + m_nLabelGap + 10, p.y + m_nBox);
    pDC->DrawText(m_strLabel, r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    pDC->SelectObject(oldPen);
}

ZimCheckBox::ZimCheckBox(ZimStage* pStage, const ZimDecoratorProps& props, int nState)
    : ZimToggle(pStage, ZIM_DECORATOR_CHECKBOX, props, nState, 12, 14) {}

void ZimCheckBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS)
        return;
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    dc->Rectangle(0, 0, 12, 12);
    if (m_nChecked) {
        // LineTo leaves out its end point, which here lies on the frame's corner or just outside
        // the box.
        dc->MoveTo(0, 0);
        dc->LineTo(11, 11);
        dc->MoveTo(0, 11);
        dc->LineTo(12, 0);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

ZimIndicator::ZimIndicator(ZimStage* pStage, const ZimDecoratorProps& props, int nState)
    : ZimToggle(pStage, ZIM_DECORATOR_INDICATOR, props, nState, 10, 12) {}

void ZimIndicator::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    if (!lpDIS)
        return;
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    // The fill shows in the corners that the circle leaves uncovered.
    dc->FillSolidRect(0, 0, 10, 10, RGB(0x4A, 0xFF, 0x00));
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    dc->Ellipse(0, 0, 10, 10);
    if (m_nChecked) {
        // The brush replaced here is the stock white one; oldBrush still holds the original for
        // the restore below.
        dc->SelectStockObject(BLACK_BRUSH);
        dc->Ellipse(2, 2, 8, 8);
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// ---- bitmap button

BEGIN_MESSAGE_MAP(ZimBitmapButton, ZimStdButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_CONTROL_REFLECT(BN_DOUBLECLICKED, OnClicked)
END_MESSAGE_MAP()

ZimBitmapButton::ZimBitmapButton(HINSTANCE hModule, ZimStage* pStage,
                                 const ZimDecoratorProps& props, int nState, ZimPopUp* pPopUp,
                                 CPalette* pPalette)
    : ZimStdButton(hModule, (props.nOptions & ZIM_OPTION_TWO_STATE) != 0, props.nBitmapIds),
      ZimDecorator(pStage, ZIM_DECORATOR_BITMAPBUTTON, props, nState), m_dMin(props.dMin),
      m_dMax(props.dMax), m_dStep(props.dStep), m_strStart(props.strStartSegment),
      m_strEnd(props.strEndSegment), m_nSegment(props.nSegment) {
    ZimDecorator::FollowAnchor();
    const CPoint p = m_scaler.WorldToPixel(m_x, m_y);
    // A button in a pop-up must be a child of that window, though the stage still supplies its
    // value.
    CWnd* parent = pPopUp ? static_cast<CWnd*>(pPopUp) : static_cast<CWnd*>(pStage);
    if (parent->GetSafeHwnd() &&
        CreateButton(pStage, static_cast<int>(NextControlId()), p.x, p.y, pPalette, parent)) {
        LoadLooks();
        if (pPopUp)
            ShowWindow(SW_SHOW);
    }
    SetSize(GetButtonRect().Width(), GetButtonRect().Height());
    // Draw is empty because the button's window paints itself, so the drawn flag is taken off.
    ZimPlayer::m_nState = (ZimPlayer::m_nState & ~ZIM_STATE_DRAWN) | ZIM_STATE_WINDOWED;
    if (IsTwoState())
        m_dStep = m_dMax - m_dMin;
}

void ZimBitmapButton::Update() {
    ZimDecorator::FollowAnchor();
    UpdatePosition(m_pStage);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void ZimBitmapButton::Draw(CDC*, CDC*, CPalette*, ZimDirtyRects*) {}

void ZimBitmapButton::SetVisible(int bVisible) {
    // Inside a pop-up the request is dropped whole: neither the window nor the visible flag
    // changes.
    if (IsInPopUp())
        return;
    if (m_hWnd)
        ShowWindow(bVisible ? SW_SHOW : SW_HIDE);
    ZimDecorator::SetVisible(bVisible);
}

void ZimBitmapButton::Refresh() {
    if (m_hWnd)
        UpdateWindow();
}

void ZimBitmapButton::FollowAnchor() {
    ZimDecorator::FollowAnchor();
    if (IsTwoState()) {
        const double v = GetValue();
        // For a two-state button, look 0 belongs to the maximum and look 1 to the minimum. A value
        // in between leaves the look alone.
        if (v == m_dMax && ZimStdButton::GetState() == 1)
            ZimStdButton::SetState(0);
        else if (v == m_dMin && ZimStdButton::GetState() == 0)
            ZimStdButton::SetState(1);
    }
    FollowFlags(this, *this, !IsInPopUp());
}

void ZimBitmapButton::Press() {
    double v = GetValue();
    bool sound = false;
    // A two-state press swaps between the ends without a sound. Otherwise the step is added and
    // held in range: with 0 to 10 and a step of 3, 9 becomes 10 with a sound, and the next press
    // changes nothing and stays silent. The clamp needs m_dMin no greater than m_dMax.
    if (IsTwoState()) {
        ZimStdButton::SetState(ZimStdButton::GetState() ? 0 : 1);
        v = v != m_dMax ? m_dMax : m_dMin;
    } else if (!((m_dStep < 0 && v <= m_dMin) || (m_dStep > 0 && v >= m_dMax))) {
        v = std::clamp(v + m_dStep, m_dMin, m_dMax);
        sound = true;
    }
    SetValue(v);
    if (sound)
        ZimPlayDecoratorSound(m_pStage, m_strStart, m_strEnd, m_nSegment);
    m_pStage->CallEngineOnce(1);
    if (m_pStage->GetSafeHwnd())
        m_pStage->RedrawWindow(nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Double clicks are mapped here too, so the second of two quick clicks also counts as a press.
void ZimBitmapButton::OnClicked() {
    Press();
}

// ---- text box

ZimTextBox::ZimTextBox(ZimStage* pStage, const ZimDecoratorProps& props, int nState)
    : ZimDecorator(pStage, ZIM_DECORATOR_TEXTBOX, props, nState) {
    ZimDecorator::FollowAnchor();
    CRect r = GetRect();
    const CSize scroll = pStage->GetScrolledOffset();
    r.OffsetRect(-scroll.cx, -scroll.cy);
    if (pStage->GetSafeHwnd())
        Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                   ES_READONLY,
               r, pStage, NextControlId());
    ZimPlayer::m_nState = (ZimPlayer::m_nState & ~ZIM_STATE_DRAWN) | ZIM_STATE_WINDOWED;
    // The stage's own lettering, which is smaller than the system font.
    if (m_hWnd)
        SetFont(pStage->GetFont(ZIM_FONT_0), FALSE);
    FollowAnchor();
    if (m_hWnd)
        SetWindowText(GetText());
}

void ZimTextBox::Update() {
    const CRect r = GetRect();
    FollowAnchor();
    PlaceWindow(this, m_pStage, r, r.Width(), r.Height());
}

void ZimTextBox::Draw(CDC*, CDC*, CPalette*, ZimDirtyRects*) {}

void ZimTextBox::FollowAnchor() {
    ZimDecorator::FollowAnchor();
    // The flag turns away a nested call, should one of the window calls below lead back here.
    if (m_bBusy || !m_hWnd)
        return;
    m_bBusy = TRUE;
    const CString text = GetText();
    CString shown;
    GetWindowText(shown);
    // Setting the text anew would send a scrolled box back to its top, so equal text is left
    // alone.
    if (std::strcmp(shown, text) != 0)
        SetWindowText(text);
    const bool visible = HasState(ZIM_STATE_VISIBLE);
    if (visible && !IsWindowVisible())
        ShowWindow(SW_SHOW);
    else if (!visible && IsWindowVisible())
        ShowWindow(SW_HIDE);
    m_bBusy = FALSE;
}

// ---- spinner

namespace {

// The arrows take this strip at the right edge of the readout, and Draw narrows the text box by
// the same amount.
constexpr int kSpinWidth = 11;

} // namespace

BEGIN_MESSAGE_MAP(ZimSpinner, CSpinButtonCtrl)
ON_WM_PAINT()
ON_WM_VSCROLL_REFLECT()
END_MESSAGE_MAP()

ZimSpinner::ZimSpinner(ZimStage* pStage, const ZimDecoratorProps& props, int nState)
    : ZimReadout(pStage, ZIM_DECORATOR_SPINNER, props, nState), m_dPageStep(props.dPageStep),
      m_nUpSegment(props.nSegment), m_nDownSegment(props.nSegment2) {
    // The count must be known before SetRange32 uses it.
    CountPositions();
    const CRect r = ZimReadout::GetRect();
    const CSize scroll = pStage->GetScrolledOffset();
    const CRect at(r.right - scroll.cx - kSpinWidth, r.top - scroll.cy, r.right - scroll.cx,
                   r.bottom - scroll.cy);
    if (pStage->GetSafeHwnd() &&
        Create(WS_CHILD | WS_CLIPSIBLINGS | UDS_ARROWKEYS, at, pStage, NextControlId())) {
        SetRange32(0, m_nPositions);
        SetPos(0);
        // Speeds are in positions: with a step of 0.5 and a page step of 5, each tick moves 10
        // positions once the arrow has been held for a second. If the quotient is 0, the second
        // entry is not passed.
        UDACCEL accel[2] = {{0, 1}, {1, static_cast<UINT>(m_dPageStep / m_dStep)}};
        SetAccel(accel[1].nInc != 0 ? 2 : 1, accel);
    }
    // The faces are the library's own bitmap, four of them one below the other.
    if (m_faces.LoadBitmap(ZIM_IDB_SPINNER_FACES)) {
        BITMAP bm{};
        // Fewer than 4 rows would give a face height of 0.
        if (m_faces.GetBitmap(&bm) && bm.bmHeight >= 4)
            m_nFaceHeight = bm.bmHeight / 4;
    }
    FollowAnchor();
    ZimPlayer::m_nState |= ZIM_STATE_DRAWN | ZIM_STATE_WINDOWED;
}

void ZimSpinner::CountPositions() {
    // Both ends count: 0 to 10 by 2.5 gives 5 positions, 0 to 4. A step that does not divide the
    // range is cut down, so by 3 gives 4 positions, the last at 9. A zero step, or one pointing
    // away from the maximum, leaves 1.
    m_nPositions = m_dStep != 0 ? static_cast<int>((m_dMax - m_dMin) / m_dStep) + 1 : 1;
    if (m_nPositions < 1)
        m_nPositions = 1;
}

void ZimSpinner::SetRangeProps(double dMin, double dMax, double dStep, double dPageStep) {
    m_dMin = dMin;
    m_dMax = dMax;
    m_dStep = dStep;
    m_dPageStep = dPageStep;
    CountPositions();
    if (m_hWnd) {
        SetRange32(0, m_nPositions);
        UDACCEL accel{0, static_cast<UINT>(m_dStep != 0 ? m_dPageStep / m_dStep : 0)};
        if (accel.nInc != 0)
            SetAccel(1, &accel);
    }
    FollowAnchor();
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void ZimSpinner::FollowAnchor() {
    // SetValue can be called below and in VScroll with the flag set; a nested call must not move
    // the control halfway through.
    if (m_bBusy)
        return;
    m_bBusy = TRUE;
    ZimDecorator::FollowAnchor();
    UpdateText();
    if (m_hWnd) {
        const double v = GetValue();
        // Adding a half rounds to the nearest position: from 0 by 2.5, the value 5.2 gives 2.58
        // and so position 2.
        int pos = m_dStep != 0 ? static_cast<int>((v - m_dMin) / m_dStep + 0.5) : 0;
        if (pos < 0 || pos >= m_nPositions) {
            pos = pos < 0 ? 0 : m_nPositions - 1;
            // A value beyond the ends is written back, not just shown differently: with 0 to 10 by
            // 2.5, 12 gives position 5, which becomes 4 and stores 10.
            SetValue(m_dMin + pos * m_dStep);
            UpdateText();
        }
        SetPos(pos);
        m_nLastPos = pos;
        const bool arrows = HasState(ZIM_STATE_SPINNERS);
        EnableWindow(HasState(ZIM_STATE_ENABLED) && arrows);
        if (HasState(ZIM_STATE_VISIBLE) && arrows) {
            if (!IsWindowVisible())
                ShowWindow(SW_SHOW);
        } else if (IsWindowVisible()) {
            ShowWindow(SW_HIDE);
        }
        Invalidate(FALSE);
    }
    m_bBusy = FALSE;
}

void ZimSpinner::VScroll(UINT nSBCode, UINT, CScrollBar*) {
    int pos = GetPos();
    if (nSBCode == SB_THUMBPOSITION) {
        // The flag keeps a held arrow to one sound; the end of the scroll clears it for the next
        // press.
        if (pos != m_nLastPos && !m_bSoundPlayed) {
            const int segment = pos > m_nLastPos ? m_nUpSegment : m_nDownSegment;
            if (segment > 0)
                m_pStage->SoundEffectsAction(ZIM_AUDIO_PLAY, static_cast<UINT>(segment), FALSE);
            m_bSoundPlayed = TRUE;
        }
    } else if (nSBCode == SB_ENDSCROLL) {
        pos = m_nLastPos;
        m_bSoundPlayed = FALSE;
    }
    SetPos(pos);
    m_nLastPos = pos;
    double v = pos * m_dStep + m_dMin;
    // The control's range runs one past the last counted position, so the maximum can be reached
    // even when the step does not divide the range: from 0 by 3, position 4 gives 12, held to 10.
    if (v > m_dMax) {
        v = m_dMax;
        SetPos(m_nPositions);
    } else if (v < m_dMin) {
        v = m_dMin;
        SetPos(0);
    }
    m_bBusy = TRUE;
    SetValue(v);
    m_bBusy = FALSE;
    // FollowAnchor was shut out during the write, so the text has to be renewed here.
    UpdateText();
    Invalidate(FALSE);
    m_pStage->CallEngineOnce(1);
}

// The result is the row in the face bitmap: 3 disabled, 1 at the top position, 2 at the bottom, 0
// in between. With a single position the top test comes first, so row 1 is shown.
int ZimSpinner::GetFaceState() const {
    if (!HasState(ZIM_STATE_ENABLED))
        return 3;
    const int pos = m_nLastPos;
    if (pos >= m_nPositions - 1)
        return 1;
    if (pos <= 0)
        return 2;
    return 0;
}

void ZimSpinner::OnPaint() {
    // Constructed before the early return, because it marks the window as painted; without it
    // Windows would keep sending paint messages.
    CPaintDC dc(this);
    if (!m_faces.GetSafeHandle())
        return;
    CDC faces;
    faces.CreateCompatibleDC(&dc);
    CBitmap* old = faces.SelectObject(&m_faces);
    dc.BitBlt(0, 0, kSpinWidth, m_nFaceHeight, &faces, 0, GetFaceState() * m_nFaceHeight, SRCCOPY);
    faces.SelectObject(old);
}

void ZimSpinner::Update() {
    const CRect r = ZimReadout::GetRect();
    if (!m_hWnd)
        return;
    const CSize scroll = m_pStage->GetScrolledOffset();
    SetWindowPos(nullptr, r.right - scroll.cx - kSpinWidth, r.top - scroll.cy, kSpinWidth,
                 r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ZimSpinner::Refresh() {
    if (m_hWnd)
        UpdateWindow();
}

void ZimSpinner::Draw(CDC* pDC, CDC*, CPalette*, ZimDirtyRects*) {
    if (!pDC)
        return;
    CRect r = ZimReadout::GetRect();
    r.right -= kSpinWidth;
    r.OffsetRect(0, 2);
    DrawBox(pDC, r);
}
