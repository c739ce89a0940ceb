#pragma once
// A short line that turns by its angle (attribute -3) and stretches by its
// length factor (attribute -4): a pointer, a rod, a needle.
#include "simulation/velzim/elements/ZimPlayer.h"

class ZimLineActor : public ZimActor {
public:
    ZimLineActor(ZimStage* pStage, const ZimActorProps& props, int nState);

    CRect GetRect() override;
    void Draw(CDC* pDC, CDC* pWorkDC, CPalette* pPalette, ZimDirtyRects* pDirty) override;

    // The two ends on the stage; FALSE for a shape that draws nothing.
    BOOL GetEnds(CPoint* pFirst, CPoint* pSecond);

private:
    int m_nShape;
    double m_dOffsetX, m_dOffsetY;
};
