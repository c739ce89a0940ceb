#pragma once
// The atlas's arithmetic, apart from its windows: the theme a map title
// names, the control pad's two-line label, the distance calculator's
// great-circle distance and texts, and the globe's and flat map's steps.
#include <functional>
#include <vector>

#include "platform/afx/afx.h"

namespace atlasgeo {

// "Political" unless the title begins (case-sensitive) with a theme name.
CString ThemeFromTitle(const CString& strTitle);

// The pad's label on two lines: the split is the last space before which the
// text is narrower than nLimit pixels; with none, the first line is empty.
void SplitLabel(const CString& strTheme, const std::function<int(const CString&)>& width,
                int nLimit, CString* pFirst, CString* pSecond);

// Whole miles and kilometres along the sphere between two places (degrees);
// 0 for the same place, and never a value that is not a number.
void GreatCircle(double lat1, double lon1, double lat2, double lon2, long* pMiles, long* pKm);
// 12345 as "12,345"; numbers of three digits or fewer as they are.
CString WithThousands(long n);
// -0.5 as "0.50 S", 12.05 as "12.05 N" (latitudes), or E and W (longitudes).
CString CoordinateText(double dDegrees, BOOL bLatitude);
// The hover text: latitude text, ", ", longitude text.
CString PointText(double dLat, double dLon);
// A coordinate text read and rounded to whole degrees, halves away from zero.
int RoundDegrees(const CString& strText);

// The middle of two coordinates, as the globe turns to it.
struct Middle {
    int value = 0;
    BOOL sameSign = FALSE;
    BOOL wrap = FALSE; // longitudes across 180: value is a count of degrees
};
Middle MiddleOf(double a, double b, BOOL bLongitude);
// The view coordinates the globe shows on its way from start to the middle,
// one degree a frame, stopping one short of it.
std::vector<int> TurnFrames(int nStart, const Middle& middle, BOOL bLongitude);

// One steering step of the globe (whole degrees).
enum Steer { SteerNorth, SteerSouth, SteerEast, SteerWest };
void SteerStep(Steer dir, int* pLat, int* pLon);

// The globe's diameter for the pane's client size and the flat map's height.
int GlobeDiameter(int cx, int cy, int nMapHeight);

// The flat map's rotation by quarters of its width W that brings two places
// (their x on the unrotated map, which starts at nLeft) near the middle; the
// x values are moved to where they show on the rotated map.
int FlatMapRotation(int W, int nLeft, int* pX1, int* pX2);
// A place's point on the flat map (equirectangular).
POINT FlatMapPoint(int nLeft, int nTop, int W, int H, double dLat, double dLon);

} // namespace atlasgeo
