/*
 * Places one frame of a picture strip at the actor's world position plus a pixel offset. The strip
 * does the loading and drawing, while this actor keeps the size and raises ZIM_STATE_CHANGED when
 * the strip accepts a new source or frame.
 */
#include "simulation/velzim/elements/ZimBitmapActor.h"

#include "simulation/velzim/elements/ZimDataScaler.h"
#include "simulation/velzim/records/ZimProps.h"

ZimBitmapActor::ZimBitmapActor(HINSTANCE hModule, ZimStage* pStage, const ZimActorProps& props,
                               int nState)
    : ZimActor(pStage, ZIM_ACTOR_BITMAP, props, 2, nState), m_nOffsetX(props.nBitmapOffsetX),
      m_nOffsetY(props.nBitmapOffsetY), m_strip(hModule) {
    SetSource(props.nBitmapId, props.nMaskId, props.nFrames);
}

ZimBitmapActor::~ZimBitmapActor() = default;

CRect ZimBitmapActor::GetRect() {
    CRect r = ZimActor::GetRect();
    r.OffsetRect(m_nOffsetX, m_nOffsetY);
    return r;
}

void ZimBitmapActor::SetSource(int nBitmapId, int nMaskId, int nFrames) {
    CSize size(m_cx, m_cy);
    if (!m_strip.SetSource(nBitmapId, nMaskId, nFrames, &size))
        return;
    m_nState |= ZIM_STATE_CHANGED;
    SetSize(size.cx, size.cy);
}

BOOL ZimBitmapActor::SetFrame(int nFrame) {
    if (nFrame < 1 || nFrame > m_strip.GetFrameCount())
        return FALSE;
    // Callers count frames from 1 and the strip from 0, so frame 1 selects index 0. An accepted
    // number answers TRUE even if the strip reports no change.
    if (m_strip.SelectFrame(nFrame - 1))
        m_nState |= ZIM_STATE_CHANGED;
    return TRUE;
}

void ZimBitmapActor::Draw(CDC* pDC, CDC* pWorkDC, CPalette*, ZimDirtyRects*) {
    CPoint p = m_scaler.WorldToPixel(NumericAtt(-1), NumericAtt(-2));
    // GetRect adds the same offsets; the two must agree, or the actor's rectangle would miss its
    // picture.
    p.Offset(m_nOffsetX, m_nOffsetY);
    m_strip.Draw(pDC, pWorkDC, p, m_cx, m_cy);
}
