#pragma once
// The scene background: the scene's picture, which fills the back buffer and
// sets the stage's pixel rectangle.
#include "simulation/velzim/elements/ZimPlayer.h"

class ZimBackgroundActor : public ZimActor {
public:
    ZimBackgroundActor(HINSTANCE hModule, ZimStage* pStage, const ZimActorProps& props, int nState);
    ~ZimBackgroundActor() override;

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;

    // Loads a new picture when the identifier is not 0 and differs.
    void SetSource(int nBitmapId);
    int GetBitmapId() const { return m_nBitmapId; }
    CBitmap* GetBitmap() { return m_bitmap.GetSafeHandle() ? &m_bitmap : nullptr; }
    // Makes the picture anew for the palette made from it; a screen of fewer
    // than 8 bits keeps it as it is.
    BOOL PrepareForPalette(const LOGPALETTE* pPalette, CDC* pDC);

private:
    HINSTANCE m_hModule;
    int m_nBitmapId = 0;
    CBitmap m_bitmap;
};
