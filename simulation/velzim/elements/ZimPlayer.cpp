/*
 * Keeps the state that a stage's elements share and lets an actor's changes reach the elements
 * tied to it. Visibility, enabling and the need to repaint are bits of m_nState. An actor holds
 * its position in its numeric attributes; Notify marks the actor and calls FollowAnchor on its
 * controls, which then move to the anchor's position plus their offset. Decorators also read and
 * write a scaled attribute, and hot spots switch the visible bit of attached elements. Rectangles
 * are worked out on demand by the scaler.
 */
#include "simulation/velzim/elements/ZimPlayer.h"

#include <algorithm>

#include "simulation/velzim/elements/ZimDataScaler.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"

ZimPlayer::ZimPlayer(ZimStage* pStage, int nState, int nSceneMask, int nOptions, int cx, int cy)
    : m_pStage(pStage), m_scaler(pStage->GetScaler()), m_cx(cx), m_cy(cy), m_nState(nState),
      m_nOptions(nOptions), m_nSceneMask(nSceneMask) {}

ZimPlayer::~ZimPlayer() = default;

void ZimPlayer::Update() {}

void ZimPlayer::SetVisible(int bVisible) {
    if (bVisible)
        m_nState |= ZIM_STATE_VISIBLE;
    else
        m_nState &= ~ZIM_STATE_VISIBLE;
    m_nState |= ZIM_STATE_CHANGED;
}

void ZimPlayer::Refresh() {}

int ZimPlayer::IsInPopUp() {
    return m_pPopUp != nullptr;
}

ZimPopUp* ZimPlayer::GetPopUp() {
    return m_pPopUp;
}

int ZimPlayer::GetElementClass() {
    return 0;
}

void ZimPlayer::SetEnabled(int bEnabled) {
    if (bEnabled)
        m_nState |= ZIM_STATE_ENABLED;
    else
        m_nState &= ~ZIM_STATE_ENABLED;
}

void ZimPlayer::SetSize(int cx, int cy) {
    m_cx = cx;
    m_cy = cy;
}

// ---- actors

ZimActor::ZimActor(ZimStage* pStage, ZimActorType nType, const ZimActorProps& props,
                   int nSystemAtts, int nState)
    : ZimPlayer(pStage, nState, props.nSceneMask, props.nOptions, 0, 0), m_nType(nType),
      m_nSystemAtts(nSystemAtts), m_nNumAtts(std::max(0, props.nNumAtts)),
      m_nNumStringAtts(std::max(0, props.nNumStringAtts)) {
    // One array holds both kinds of numeric attribute, system ones first. With four system
    // attributes, index -1 is slot 3, -2 is slot 2 and 0 is slot 4. The position needs -1 and -2,
    // so nSystemAtts must be at least 2.
    m_atts.assign(static_cast<size_t>(m_nSystemAtts + m_nNumAtts), 0.0);
    m_strings.resize(static_cast<size_t>(m_nNumStringAtts));
    NumericAtt(-1) = props.x;
    NumericAtt(-2) = props.y;
}

CRect ZimActor::GetRect() {
    return m_scaler.WorldToPixelRect(NumericAtt(-1), NumericAtt(-2), m_cx, m_cy);
}

int ZimActor::GetElementClass() {
    return 1;
}

void ZimActor::SetEnabled(int bEnabled) {
    ZimPlayer::SetEnabled(bEnabled);
}

// The controls are told even when the actor is the background, which itself gets no changed flag.
void ZimActor::Notify(int bControls) {
    if (m_nType != ZIM_ACTOR_BACKGROUND)
        m_nState |= ZIM_STATE_CHANGED;
    if (bControls)
        for (ZimDecorator* d : m_controls)
            d->FollowAnchor();
}

// Null and repeated controls are ignored, so Notify moves a control once. The actor keeps bare
// pointers and does not delete them.
void ZimActor::AddControl(ZimDecorator* pControl) {
    if (pControl && std::find(m_controls.begin(), m_controls.end(), pControl) == m_controls.end())
        m_controls.push_back(pControl);
}

// ---- decorators

ZimDecorator::ZimDecorator(ZimStage* pStage, ZimDecoratorType nType, const ZimDecoratorProps& props,
                           int nState)
    : ZimPlayer(pStage, nState, props.nSceneMask, props.nOptions, props.nWidth, props.nHeight),
      m_nType(nType), m_pAnchor(props.pAnchorActor), m_pAttActor(props.pAttActor),
      m_nAttIndex(props.nAttIndex), m_dScale(props.dScale), m_dOffsetX(props.dAnchorOffsetX),
      m_dOffsetY(props.dAnchorOffsetY) {
    // Pixel offsets become world offsets once, here, so that FollowAnchor can simply add them to
    // the anchor's world position.
    if (m_nOptions & ZIM_OPTION_PIXELS)
        m_scaler.PixelOffsetToWorld(m_pAnchor, props.dAnchorOffsetX, props.dAnchorOffsetY,
                                    &m_dOffsetX, &m_dOffsetY);
}

CRect ZimDecorator::GetRect() {
    return m_scaler.WorldToPixelRect(m_x, m_y, m_cx, m_cy);
}

void ZimDecorator::Draw(CDC*, CDC*, CPalette*, ZimDirtyRects*) {}

void ZimDecorator::SetEnabled(int bEnabled) {
    ZimPlayer::SetEnabled(bEnabled);
    FollowAnchor();
}

double ZimDecorator::GetX() {
    return m_x;
}

double ZimDecorator::GetY() {
    return m_y;
}

// Without an anchor the decorator is still marked for repainting but stays where MoveTo last put
// it.
void ZimDecorator::FollowAnchor() {
    m_nState |= ZIM_STATE_CHANGED;
    if (!m_pAnchor)
        return;
    MoveTo(m_pAnchor->NumericAtt(-1) + m_dOffsetX, m_pAnchor->NumericAtt(-2) + m_dOffsetY);
}

void ZimDecorator::MoveTo(double x, double y) {
    m_x = x;
    m_y = y;
}

// With a scale of 4, an attribute of 2.5 reads as 10, and SetValue(10) stores 2.5 again. A missing
// actor or an index out of range reads as 0.
double ZimDecorator::GetValue() const {
    if (!m_pAttActor || !m_pAttActor->IsNumericIndex(m_nAttIndex))
        return 0;
    return m_pAttActor->NumericAtt(m_nAttIndex) * m_dScale;
}

CString ZimDecorator::GetText() const {
    if (!m_pAttActor || !m_pAttActor->IsStringIndex(m_nAttIndex))
        return CString();
    return m_pAttActor->StringAtt(m_nAttIndex);
}

// The write goes through the stage, not straight into the actor's array. A scale of 0 is refused
// because the value is divided by it.
void ZimDecorator::SetValue(double d) {
    if (!m_pAttActor || m_dScale == 0)
        return;
    m_pStage->SetNumericAtt(m_pAttActor, m_nAttIndex, d / m_dScale);
    m_pAttActor->SetStateFlags(ZIM_STATE_TOUCHED);
}

// ---- hot spots

ZimHotSpot::ZimHotSpot(ZimStage* pStage, const ZimHotSpotProps& props, int nState)
    : ZimPlayer(pStage, nState, props.nSceneMask, props.nOptions, props.nWidth, props.nHeight),
      m_x(props.x), m_y(props.y),
      m_nActionFilter(!props.bActiveWhileRunning ? 0 : (props.bActiveAlways ? -1 : 1)) {
    if (m_nOptions & ZIM_OPTION_PIXELS)
        m_scaler.PixelToWorld(static_cast<int>(props.x), static_cast<int>(props.y), &m_x, &m_y);
}

CRect ZimHotSpot::GetRect() {
    return m_scaler.WorldToPixelRect(m_x, m_y, m_cx, m_cy);
}

// Only the pen is chosen here, so the inside is filled with whatever brush the context holds.
void ZimHotSpot::Draw(CDC* pDC, CDC*, CPalette*, ZimDirtyRects*) {
    if (!(m_nOptions & ZIM_OPTION_FRAME) || !pDC)
        return;
    CGdiObject* old = pDC->SelectStockObject(BLACK_PEN);
    pDC->Rectangle(GetRect());
    if (old)
        pDC->SelectObject(old);
}

void ZimHotSpot::Attach(ZimPlayer* pElement) {
    if (pElement && std::find(m_attached.begin(), m_attached.end(), pElement) == m_attached.end())
        m_attached.push_back(pElement);
}

// The bits are set directly, not through SetVisible, so an attached pop-up's window follows only
// at its next FollowAnchor or Update. Attached elements are marked changed even if their
// visibility stayed the same; the result tells the two cases apart.
int ZimHotSpot::SetActive(int bActive) {
    m_bActive = bActive ? 1 : 0;
    int changed = 0;
    for (ZimPlayer* p : m_attached) {
        const int was = p->HasState(ZIM_STATE_VISIBLE) ? 1 : 0;
        if (was != m_bActive)
            changed = 1;
        if (m_bActive)
            p->SetStateFlags(ZIM_STATE_VISIBLE);
        else
            p->ClearStateFlags(ZIM_STATE_VISIBLE);
        p->SetStateFlags(ZIM_STATE_CHANGED);
    }
    return changed;
}
