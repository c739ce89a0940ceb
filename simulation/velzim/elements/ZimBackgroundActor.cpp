/*
 * Loads the scene's picture from a module's resources, takes the actor's size from it and copies
 * it to the drawing surface. SetSource replaces picture and size together, and Draw repaints
 * either the whole picture or just the dirty rectangles. m_nBitmapId is 0 while no usable picture
 * is known, which also steers the palette step.
 */
#include "simulation/velzim/elements/ZimBackgroundActor.h"

#include "platform/res/load_bitmap.h"
#include "platform/res/resource.h"
#include "simulation/velzim/elements/ZimPaletteBitmap.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"

ZimBackgroundActor::ZimBackgroundActor(HINSTANCE hModule, ZimStage* pStage,
                                       const ZimActorProps& props, int nState)
    : ZimActor(pStage, ZIM_ACTOR_BACKGROUND, props, 2, nState), m_hModule(hModule) {
    // Both position attributes are held at 0, matching GetRect and Draw, which start at the
    // corner.
    NumericAtt(-1) = 0;
    NumericAtt(-2) = 0;
    SetSource(props.nBitmapId);
}

ZimBackgroundActor::~ZimBackgroundActor() = default;

CRect ZimBackgroundActor::GetRect() {
    return CRect(0, 0, m_cx, m_cy);
}

void ZimBackgroundActor::SetSource(int nBitmapId) {
    if (nBitmapId == 0 || nBitmapId == m_nBitmapId)
        return;
    HBITMAP h = ::LoadBitmap(m_hModule, MAKEINTRESOURCE(nBitmapId));
    if (!h)
        return;
    // The old picture goes only after the new one has loaded, so a failed load keeps it on show.
    // Attach needs the object emptied first.
    m_bitmap.DeleteObject();
    m_bitmap.Attach(h);
    BITMAP bm{};
    if (!m_bitmap.GetBitmap(&bm)) {
        m_nBitmapId = 0;
        return;
    }
    m_nBitmapId = nBitmapId;
    SetSize(bm.bmWidth, bm.bmHeight);
}

BOOL ZimBackgroundActor::PrepareForPalette(const LOGPALETTE* pPalette, CDC* pDC) {
    if (pPalette && pDC) {
        const int bits = pDC->GetDeviceCaps(BITSPIXEL);
        if (bits >= 1 && bits <= 7)
            return TRUE;
    }
    // With no picture to fit, the answer is TRUE only when no palette was asked for.
    if (m_nBitmapId == 0)
        return pPalette == nullptr;
    return ZimPrepareForPalette(m_hModule, m_nBitmapId, pPalette, pDC, ZIM_FIT_BACKGROUND,
                                &m_bitmap);
}

void ZimBackgroundActor::Draw(CDC* pDC, CDC* pWorkDC, CPalette*, ZimDirtyRects* pDirty) {
    if (!m_bitmap.GetSafeHandle() || !pDC || !pWorkDC)
        return;
    CBitmap* old = pWorkDC->SelectObject(&m_bitmap);
    if (!pDirty || pDirty->count == 0) {
        pDC->BitBlt(0, 0, m_cx, m_cy, pWorkDC, 0, 0, SRCCOPY);
    } else {
        // Only what the paint will copy to the window needs the picture again.
        const CSize scroll = m_pStage->GetScrolledOffset();
        for (int i = 0; i < pDirty->count; ++i) {
            CRect r = pDirty->rects[i];
            // Dirty rectangles are in window coordinates and the picture in stage coordinates:
            // with a scroll of 100, a left edge of 10 becomes 110.
            r.OffsetRect(scroll.cx, scroll.cy);
            pDC->BitBlt(r.left, r.top, r.Width(), r.Height(), pWorkDC, r.left, r.top, SRCCOPY);
        }
    }
    // A bitmap still selected into a device context cannot be deleted, so a later SetSource relies
    // on this.
    pWorkDC->SelectObject(old);
}
