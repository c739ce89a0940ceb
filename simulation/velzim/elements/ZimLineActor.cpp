/*
 * Draws one of three fixed line shapes at the actor's position, turned by its angle and stretched
 * by its length factor. GetEnds does the geometry for both GetRect and Draw, so rectangle and line
 * agree. Just the position goes through m_scaler; the shape itself is in pixels before stretching.
 */
#include "simulation/velzim/elements/ZimLineActor.h"

#include <algorithm>
#include <cmath>

#include "simulation/velzim/elements/ZimDataScaler.h"
#include "simulation/velzim/records/ZimProps.h"

namespace {

// The ends lie relative to the actor's position, before offset, turn and stretch; the width is the
// pen's, in pixels.
struct Shape {
    double x1, y1, x2, y2;
    COLORREF colour;
    int width;
};

const Shape kShapes[3] = {
    {-16.5, 0, 6.71074, 0, RGB(255, 0, 0), 3},
    {0, 1, 0, 0, RGB(0, 0, 0), 1},
    {0, 1, 0, 0, RGB(255, 0, 0), 1},
};

} // namespace

ZimLineActor::ZimLineActor(ZimStage* pStage, const ZimActorProps& props, int nState)
    : ZimActor(pStage, ZIM_ACTOR_LINE, props, 4, nState), m_nShape(props.nShape),
      m_dOffsetX(props.dLineOffsetX), m_dOffsetY(props.dLineOffsetY) {
    NumericAtt(-3) = props.dAngle;
    NumericAtt(-4) = props.dLength;
}

BOOL ZimLineActor::GetEnds(CPoint* pFirst, CPoint* pSecond) {
    if (m_nShape < 1 || m_nShape > 3)
        return FALSE;
    const Shape& s = kShapes[m_nShape - 1];
    const CPoint p = m_scaler.WorldToPixel(NumericAtt(-1), NumericAtt(-2));
    const double a = NumericAtt(-3), k = NumericAtt(-4);
    // Adds the offset, turns by a in radians, then stretches. Shape 2 without offset, at angle 0
    // and factor 50, has v = -49.5 for its first end, cut to -49, so it lies 49 pixels below the
    // position; its second end is the position itself.
    auto place = [&](double tx, double ty) {
        const double X = m_dOffsetX + tx, Y = m_dOffsetY + ty;
        const int u = static_cast<int>((X * std::cos(a) - Y * std::sin(a)) * k + 0.5);
        const int v = static_cast<int>((-X * std::sin(a) - Y * std::cos(a)) * k + 0.5);
        return CPoint(p.x + u, p.y - v);
    };
    *pFirst = place(s.x1, s.y1);
    *pSecond = place(s.x2, s.y2);
    return TRUE;
}

CRect ZimLineActor::GetRect() {
    CPoint a, b;
    if (!GetEnds(&a, &b)) {
        const CPoint p = m_scaler.WorldToPixel(NumericAtt(-1), NumericAtt(-2));
        return CRect(p, p);
    }
    // The 2 extra pixels leave room for the widest pen, 3. The size fields are refreshed here as a
    // side effect; a shape number outside 1 to 3 returns earlier with an empty rectangle and
    // leaves them alone.
    const CRect r(std::min(a.x, b.x) - 2, std::min(a.y, b.y) - 2, std::max(a.x, b.x) + 2,
                  std::max(a.y, b.y) + 2);
    m_cx = r.Width();
    m_cy = r.Height();
    return r;
}

void ZimLineActor::Draw(CDC* pDC, CDC*, CPalette*, ZimDirtyRects*) {
    CPoint a, b;
    if (!pDC || !GetEnds(&a, &b))
        return;
    const Shape& s = kShapes[m_nShape - 1];
    const int saved = pDC->SaveDC();
    CPen pen(PS_SOLID, s.width, s.colour);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(a);
    pDC->LineTo(b);
    pDC->SelectObject(old);
    pDC->RestoreDC(saved);
}
