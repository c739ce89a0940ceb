#pragma once
// Maps the simulation's world coordinates (y up) onto stage pixels (y down).
#include "simulation/velzim/ZimTypes.h"

class ZimDataScaler {
public:
    ZimDataScaler();

    void SetPixelRect(int left, int top, int right, int bottom);
    void SetWorldRange(double xMin, double xRange, double yMin, double yRange);

    CPoint WorldToPixel(double x, double y) const;
    CRect WorldToPixelRect(double x, double y, int cx, int cy) const;
    void PixelToWorld(int px, int py, double* pX, double* pY) const;
    void PixelDistanceToWorld(double dx, double dy, double* pX, double* pY) const;
    // Offsets given in pixels: an absolute position when the anchor is the
    // scene background, a distance otherwise.
    void PixelOffsetToWorld(const ZimActor* pAnchor, double dx, double dy, double* pX,
                            double* pY) const;

    int left = 0, top = 0, right = 0, bottom = 0;
    double xMin = 0, xRange = 100, yMin = 0, yRange = 100;
    double xScale = 0, yScale = 0;

private:
    void Rescale();
};
