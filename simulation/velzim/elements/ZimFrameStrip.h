#pragma once
// A vertical strip of equally tall frames with an optional mask of the same
// layout, loaded from a module's bitmap resources. The bitmap actor and the
// bitmap decorator both show one frame of such a strip.
#include "simulation/velzim/ZimTypes.h"

class ZimFrameStrip {
public:
    explicit ZimFrameStrip(HINSTANCE hModule) : m_hModule(hModule) {}

    // FALSE when the identifier is the one shown (nothing changes). An
    // identifier of 0 keeps the picture; the caller marks itself changed in
    // both other cases. *pSize receives the frame size when a picture loads.
    BOOL SetSource(int nBitmapId, int nMaskId, int nFrames, CSize* pSize);
    // 0-based; TRUE when the frame differs from the one shown.
    BOOL SelectFrame(int nFrame);
    // Copies the frame to the point: through the mask (AND, then OR) when
    // there is one, opaque otherwise.
    void Draw(CDC* pDC, CDC* pWorkDC, CPoint at, int cx, int cy);

    // Makes the image anew for the stage palette (the mask stays as it is);
    // FALSE when that failed and the old image stays.
    BOOL PrepareForPalette(const LOGPALETTE* pPalette, CDC* pDC);

    int GetFrame() const { return m_nFrame; }
    int GetFrameCount() const { return m_nFrames; }
    int GetBitmapId() const { return m_nBitmapId; }
    BOOL HasMask() const { return m_mask.GetSafeHandle() != nullptr; }
    CBitmap* GetImage() { return m_image.GetSafeHandle() ? &m_image : nullptr; }

private:
    HINSTANCE m_hModule;
    int m_nBitmapId = 0, m_nMaskId = 0;
    int m_nFrame = 0, m_nFrames = 1;
    CBitmap m_image, m_mask;
};
