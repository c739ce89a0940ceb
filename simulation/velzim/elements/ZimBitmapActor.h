#pragma once
// An actor that shows one frame of a vertical strip of pictures, through a
// mask when it has one.
#include "simulation/velzim/elements/ZimFrameStrip.h"
#include "simulation/velzim/elements/ZimPlayer.h"

class ZimBitmapActor : public ZimActor {
public:
    ZimBitmapActor(HINSTANCE hModule, ZimStage* pStage, const ZimActorProps& props, int nState);
    ~ZimBitmapActor() override;

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;

    // Nothing when the identifier is the one shown; 0 only marks it changed.
    void SetSource(int nBitmapId, int nMaskId, int nFrames);
    // Frames count from 1; FALSE (and nothing changes) outside 1 to the count.
    BOOL SetFrame(int nFrame);
    void SetOffsets(int dx, int dy) {
        m_nOffsetX = dx;
        m_nOffsetY = dy;
    }
    int GetFrame() const { return m_strip.GetFrame(); }
    int GetFrameCount() const { return m_strip.GetFrameCount(); }
    int GetBitmapId() const { return m_strip.GetBitmapId(); }
    CBitmap* GetBitmapObject() { return m_strip.GetImage(); }
    BOOL PrepareForPalette(const LOGPALETTE* pPalette, CDC* pDC) {
        return m_strip.PrepareForPalette(pPalette, pDC);
    }

private:
    int m_nOffsetX, m_nOffsetY;
    ZimFrameStrip m_strip;
};
