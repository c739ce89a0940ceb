/*
 * Converts positions and distances between world units and stage pixels through two factors,
 * xScale and yScale, held in pixels per world unit. Both setters store their four numbers and then
 * call Rescale, which keeps the factors in step with the rectangle and the range. The fields are
 * public, and a direct write to them skips that step. The conversions just read this state.
 */
#include "simulation/velzim/elements/ZimDataScaler.h"

#include "simulation/velzim/elements/ZimPlayer.h"

ZimDataScaler::ZimDataScaler() {
    Rescale();
}

void ZimDataScaler::SetPixelRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    Rescale();
}

void ZimDataScaler::SetWorldRange(double xm, double xr, double ym, double yr) {
    xMin = xm;
    xRange = xr;
    yMin = ym;
    yRange = yr;
    Rescale();
}

void ZimDataScaler::Rescale() {
    // A range of 0 would divide by zero: such a scale maps everything to the edge.
    xScale = xRange != 0 ? (right - left) / xRange : 0;
    yScale = yRange != 0 ? (bottom - top) / yRange : 0;
}

CPoint ZimDataScaler::WorldToPixel(double x, double y) const {
    // Adding 0.5 before the cast rounds to the nearest pixel for results from 0 up. World y grows
    // upwards, so it is taken off bottom: with yMin 0, yScale 2 and bottom 200, y = 30 gives
    // 140.5, cast to 140.
    return CPoint(static_cast<int>((x - xMin) * xScale + left + 0.5),
                  static_cast<int>(bottom + 0.5 - (y - yMin) * yScale));
}

CRect ZimDataScaler::WorldToPixelRect(double x, double y, int cx, int cy) const {
    const CPoint p = WorldToPixel(x, y);
    return CRect(p.x, p.y, p.x + cx, p.y + cy);
}

void ZimDataScaler::PixelToWorld(int px, int py, double* pX, double* pY) const {
    *pX = xScale != 0 ? px / xScale + xMin : xMin;
    *pY = yScale != 0 ? ((bottom - top) - py) / yScale + yMin : yMin;
}

void ZimDataScaler::PixelDistanceToWorld(double dx, double dy, double* pX, double* pY) const {
    *pX = xScale != 0 ? dx / xScale : 0;
    *pY = yScale != 0 ? -(dy / yScale) : 0;
}

void ZimDataScaler::PixelOffsetToWorld(const ZimActor* pAnchor, double dx, double dy, double* pX,
                                       double* pY) const {
    if (pAnchor && pAnchor->GetActorType() == ZIM_ACTOR_BACKGROUND)
        PixelToWorld(static_cast<int>(dx), static_cast<int>(dy), pX, pY);
    else
        PixelDistanceToWorld(dx, dy, pX, pY);
}
