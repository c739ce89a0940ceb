#include "simulation/velzim/elements/ZimBitmapActor.h"

#include "platform/res/load_bitmap.h"
#include "platform/res/resource.h"
#include "simulation/velzim/elements/ZimDataScaler.h"
#include "simulation/velzim/records/ZimProps.h"

ZimBitmapActor::ZimBitmapActor(HINSTANCE hModule, ZimStage* pStage, const ZimActorProps& props,
                               int nState)
    : ZimActor(pStage, ZIM_ACTOR_BITMAP, props, 2, nState), m_hModule(hModule),
      m_nOffsetX(props.nBitmapOffsetX), m_nOffsetY(props.nBitmapOffsetY) {
    SetSource(props.nBitmapId, props.nMaskId, props.nFrames);
}

ZimBitmapActor::~ZimBitmapActor() = default;

CRect ZimBitmapActor::GetRect() {
    CRect r = ZimActor::GetRect();
    r.OffsetRect(m_nOffsetX, m_nOffsetY);
    return r;
}

void ZimBitmapActor::SetSource(int nBitmapId, int nMaskId, int nFrames) {
    if (nBitmapId == m_nBitmapId)
        return;
    m_nState |= ZIM_STATE_CHANGED;
    if (nBitmapId == 0)
        return;
    m_nFrame = 0;
    // A strip of no frames would divide by zero: the stage has recorded the
    // module's mistake, and the strip is one picture.
    m_nFrames = nFrames > 0 ? nFrames : 1;
    m_nMaskId = 0;
    m_nBitmapId = 0;
    m_image.DeleteObject();
    m_mask.DeleteObject();
    if (HBITMAP h = ::LoadBitmap(m_hModule, MAKEINTRESOURCE(nBitmapId))) {
        m_image.Attach(h);
        BITMAP bm{};
        if (m_image.GetBitmap(&bm)) {
            m_nBitmapId = nBitmapId;
            SetSize(bm.bmWidth, bm.bmHeight / m_nFrames);
        }
    }
    if (nMaskId != 0)
        if (HBITMAP h = ::LoadBitmap(m_hModule, MAKEINTRESOURCE(nMaskId))) {
            m_mask.Attach(h);
            m_nMaskId = nMaskId;
        }
}

BOOL ZimBitmapActor::SetFrame(int nFrame) {
    if (nFrame < 1 || nFrame > m_nFrames)
        return FALSE;
    if (nFrame - 1 != m_nFrame) {
        m_nFrame = nFrame - 1;
        m_nState |= ZIM_STATE_CHANGED;
    }
    return TRUE;
}

void ZimBitmapActor::Draw(CDC* pDC, CDC* pWorkDC, CPalette*, ZimDirtyRects*) {
    if (m_nBitmapId == 0 || !pDC || !pWorkDC)
        return;
    CPoint p = m_scaler.WorldToPixel(NumericAtt(-1), NumericAtt(-2));
    p.Offset(m_nOffsetX, m_nOffsetY);
    const int sy = m_nFrame * m_cy;
    CBitmap* old = nullptr;
    const bool masked = m_mask.GetSafeHandle() != nullptr;
    if (masked) {
        old = pWorkDC->SelectObject(&m_mask);
        pDC->BitBlt(p.x, p.y, m_cx, m_cy, pWorkDC, 0, sy, SRCAND);
    }
    CBitmap* prev = pWorkDC->SelectObject(&m_image);
    if (!old)
        old = prev;
    pDC->BitBlt(p.x, p.y, m_cx, m_cy, pWorkDC, 0, sy, masked ? SRCPAINT : SRCCOPY);
    pWorkDC->SelectObject(old);
}
