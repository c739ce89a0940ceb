/*
 * Holds one bitmap with its frames stacked downwards, plus an optional mask, and copies one frame
 * at a time. SetSource loads the pictures and returns to frame 0, SelectFrame moves the index, and
 * Draw turns index and frame height into a source row. A bitmap identifier of 0 means that no
 * picture is held, and Draw and PrepareForPalette both test for it.
 */
#include "simulation/velzim/elements/ZimFrameStrip.h"

#include "platform/res/load_bitmap.h"
#include "platform/res/resource.h"
#include "simulation/velzim/elements/ZimPaletteBitmap.h"

BOOL ZimFrameStrip::SetSource(int nBitmapId, int nMaskId, int nFrames, CSize* pSize) {
    if (nBitmapId == m_nBitmapId)
        return FALSE;
    if (nBitmapId == 0)
        return TRUE;
    m_nFrame = 0;
    // A strip of no frames would divide by zero: the stage has recorded the
    // module's mistake, and the strip is one picture.
    m_nFrames = nFrames > 0 ? nFrames : 1;
    m_nMaskId = 0;
    // Cleared before loading, so a failed load leaves 0: Draw then does nothing, and asking for
    // the same identifier again makes a new attempt.
    m_nBitmapId = 0;
    m_image.DeleteObject();
    m_mask.DeleteObject();
    if (HBITMAP h = ::LoadBitmap(m_hModule, MAKEINTRESOURCE(nBitmapId))) {
        m_image.Attach(h);
        BITMAP bm{};
        if (m_image.GetBitmap(&bm)) {
            m_nBitmapId = nBitmapId;
            if (pSize)
                *pSize = CSize(bm.bmWidth, bm.bmHeight / m_nFrames);
        }
    }
    if (nMaskId != 0)
        if (HBITMAP h = ::LoadBitmap(m_hModule, MAKEINTRESOURCE(nMaskId))) {
            m_mask.Attach(h);
            m_nMaskId = nMaskId;
        }
    return TRUE;
}

BOOL ZimFrameStrip::PrepareForPalette(const LOGPALETTE* pPalette, CDC* pDC) {
    if (m_nBitmapId == 0)
        return pPalette == nullptr;
    return ZimPrepareForPalette(m_hModule, m_nBitmapId, pPalette, pDC, ZIM_FIT_IMAGE, &m_image);
}

// The index is not checked against the frame count; callers clamp it first.
BOOL ZimFrameStrip::SelectFrame(int nFrame) {
    if (nFrame == m_nFrame)
        return FALSE;
    m_nFrame = nFrame;
    return TRUE;
}

void ZimFrameStrip::Draw(CDC* pDC, CDC* pWorkDC, CPoint at, int cx, int cy) {
    if (m_nBitmapId == 0 || !pDC || !pWorkDC)
        return;
    // The caller's cy is also the frame height, so frame 2 at a height of 40 starts at row 80.
    const int sy = m_nFrame * cy;
    CBitmap* old = nullptr;
    const bool masked = m_mask.GetSafeHandle() != nullptr;
    if (masked) {
        old = pWorkDC->SelectObject(&m_mask);
        pDC->BitBlt(at.x, at.y, cx, cy, pWorkDC, 0, sy, SRCAND);
    }
    CBitmap* prev = pWorkDC->SelectObject(&m_image);
    // Keeps the bitmap the DC came with. After a mask, prev is the mask itself, and restoring that
    // would leave it selected and impossible to delete.
    if (!old)
        old = prev;
    pDC->BitBlt(at.x, at.y, cx, cy, pWorkDC, 0, sy, masked ? SRCPAINT : SRCCOPY);
    pWorkDC->SelectObject(old);
}
