/*
 * Works out the figures and texts behind an atlas: map themes and labels, distances, coordinates,
 * and the moves of a globe and a flat map. The functions keep no state between calls, and some
 * change their arguments in place. Turning the globe takes two steps: MiddleOf finds the point
 * between two coordinates, and TurnFrames lists the positions on the way there. Angles are in
 * degrees, with south and west negative.
 */
#include "atlas/geo/AtlasGeo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace atlasgeo {

namespace {
// The conversion the distances were always measured with (180 / 3.14159).
constexpr double kDegreesPerRadian = 57.295827908797776;
constexpr double kMilesPerDegree = 69.11;
constexpr double kMilesPerKm = 0.6214;
} // namespace

// The title has to start with the theme, in the same case, and may go on after it: "Terrain of
// Asia" gives "Terrain". Any title that matches none is political.
CString ThemeFromTitle(const CString& strTitle) {
    static const char* const kThemes[] = {"Population density",
                                          "Average January temperatures",
                                          "Average July temperatures",
                                          "Average yearly precipitation",
                                          "Agriculture and fishing",
                                          "Mining and manufacturing",
                                          "Terrain"};
    for (const char* theme : kThemes)
        if (std::strncmp(strTitle, theme, std::strlen(theme)) == 0)
            return theme;
    return "Political";
}

// Starts at the last space and moves left until the first part is narrower than nLimit. With one
// unit a letter and a limit of 10, "Average January temperatures" splits into "Average" and
// "January temperatures". The second part is not measured. If no split fits, the whole text goes
// there and the first is empty.
void SplitLabel(const CString& strTheme, const std::function<int(const CString&)>& width,
                int nLimit, CString* pFirst, CString* pSecond) {
    int split = strTheme.ReverseFind(' ');
    while (split >= 0 && width(strTheme.Left(split)) >= nLimit)
        split = strTheme.Left(split).ReverseFind(' ');
    if (split < 0) {
        *pFirst = "";
        *pSecond = strTheme;
        return;
    }
    *pFirst = strTheme.Left(split);
    *pSecond = strTheme.Mid(split + 1);
}

void GreatCircle(double lat1, double lon1, double lat2, double lon2, long* pMiles, long* pKm) {
    if (lat1 == lat2 && lon1 == lon2) {
        *pMiles = *pKm = 0;
        return;
    }
    if (lat1 == 90.0)
        lat1 = 89.9;
    if (lat2 == 90.0)
        lat2 = 89.9;
    const double a = lat1 / kDegreesPerRadian, b = lat2 / kDegreesPerRadian;
    const double dlon = (lon2 - lon1) / kDegreesPerRadian;
    // Rounding can put near-identical places just past 1, where acos has no value.
    const double c = std::clamp(
        std::sin(a) * std::sin(b) + std::cos(a) * std::cos(b) * std::cos(dlon), -1.0, 1.0);
    // One degree along the equator gives 69 miles and 111 km. Kilometres come from the unrounded
    // miles, and both are cut to whole numbers, not rounded.
    const double miles = std::acos(c) * kDegreesPerRadian * kMilesPerDegree;
    *pMiles = static_cast<long>(miles);
    *pKm = static_cast<long>(miles / kMilesPerKm);
}

CString WithThousands(long n) {
    CString digits;
    digits.Format("%ld", n);
    const int start = digits[0] == '-' ? 1 : 0;
    // The start index keeps a comma from landing right after a minus sign: -123456 becomes
    // -123,456.
    for (int at = digits.GetLength() - 3; at > start; at -= 3)
        digits.Insert(at, ',');
    return digits;
}

CString CoordinateText(double dDegrees, BOOL bLatitude) {
    const double a = std::fabs(dDegrees);
    // A small allowance, so that 12.05 (12.04999... in binary) keeps its 05.
    const long hundredths = static_cast<long>(std::floor(a * 100 + 1e-7));
    CString s;
    // The letter comes from the sign of the original value, so -0.5 gives "0.50 S", and zero
    // counts as north or east.
    s.Format("%ld.%02ld%s", hundredths / 100, hundredths % 100,
             bLatitude ? (dDegrees >= 0 ? " N" : " S") : (dDegrees >= 0 ? " E" : " W"));
    return s;
}

CString PointText(double dLat, double dLon) {
    return CoordinateText(dLat, TRUE) + ", " + CoordinateText(dLon, FALSE);
}

int RoundDegrees(const CString& strText) {
    const double v = std::atof(strText);
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. Text that is not a
    // number gives 0.
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

Middle MiddleOf(double a, double b, BOOL bLongitude) {
    const int lo = static_cast<int>(std::min(a, b)), hi = static_cast<int>(std::max(a, b));
    Middle m;
    if (lo >= 0 && hi >= 0) {
        m.value = (hi - lo) / 2 + lo;
        m.sameSign = TRUE;
    } else if (lo < 0 && hi < 0) {
        m.value = (std::abs(lo) - std::abs(hi)) / 2 + lo;
        m.sameSign = TRUE;
    } else if (!bLongitude) {
        m.value = (std::abs(lo) + hi) / 2 + lo;
    } else {
        const int span = hi + std::abs(lo);
        if (span >= 175) {
            // Here the value is a distance, not a coordinate: half of the way round through 180.
            // For -100 and 120 the span is 220, so it is (360 - 220) / 2 = 70. TurnFrames relies
            // on `wrap` to tell the two meanings apart.
            m.value = (360 - span) / 2;
            m.wrap = TRUE;
        } else {
            m.value = lo + span / 2;
        }
    }
    return m;
}

std::vector<int> TurnFrames(int nStart, const Middle& middle, BOOL bLongitude) {
    std::vector<int> frames;
    if (bLongitude && middle.wrap) {
        // Across 180: east from the eastern half, west from the western one.
        const int step = nStart >= 0 ? 1 : -1;
        // From 178 with a value of 5 the frames are 179, -180, -179 and -178. Neither the start
        // nor the middle is in the list.
        for (int k = 1; k < middle.value; ++k) {
            int v = nStart + step * k;
            if (step > 0 && v >= 180)
                v -= 360;
            if (step < 0 && v < -179)
                v += 360;
            frames.push_back(v);
        }
        return frames;
    }
    const int step = middle.value > nStart ? 1 : -1;
    for (int v = nStart + step; v != middle.value && middle.value != nStart; v += step)
        frames.push_back(v);
    return frames;
}

void SteerStep(Steer dir, int* pLat, int* pLon) {
    switch (dir) {
    case SteerNorth:
        *pLat = std::min(*pLat + 5, 90);
        break;
    case SteerSouth:
        *pLat = std::max(*pLat - 5, -90);
        break;
    // Longitude wraps where latitude stops at the poles: 178 and five east is 183, which becomes
    // -177.
    case SteerEast:
        *pLon += 5;
        if (*pLon > 180)
            *pLon -= 360;
        break;
    case SteerWest:
        // Six degrees west against five east: the spin drifts as it always did.
        *pLon -= 6;
        if (*pLon < -180)
            *pLon += 360;
        break;
    }
}

int GlobeDiameter(int cx, int cy, int nMapHeight) {
    int d = (cx - 200) * 100 / 130;
    // The height left for the globe also loses 15 percent of the width-based diameter. A 640 by
    // 480 window with a 100-pixel map gives 338 by width but 480 - 20 - 100 - 50 = 310 by height,
    // and the smaller wins.
    const int room = cy - 20 - nMapHeight - d * 15 / 100;
    if (room < d)
        d = room;
    return std::clamp(d, 50, 400);
}

// Returns how many quarters of its width the map is turned, 0 to 3, and moves both x values to
// match. A map under 4 pixels wide has no quarter to divide by and stays as it is.
int FlatMapRotation(int W, int nLeft, int* pX1, int* pX2) {
    const int q = W / 4;
    if (q <= 0)
        return 0;
    auto quarter = [&](int x) { return std::clamp((x - nLeft) / q, 0, 3); };
    const int a = std::min(quarter(*pX1), quarter(*pX2)),
              b = std::max(quarter(*pX1), quarter(*pX2));
    auto half = [&](int* x) { *x += (*x - nLeft < W / 2) ? 2 * q : -2 * q; };
    if (a == 2 && b == 3) {
        *pX1 -= q, *pX2 -= q;
        return 1;
    }
    if ((a == 0 && b == 3) || (a == 3 && b == 3)) {
        half(pX1), half(pX2);
        return 2;
    }
    if ((a == 0 && b == 0) || (a == 0 && b == 1)) {
        *pX1 += q, *pX2 += q;
        return 3;
    }
    // The half turn is tried on copies and kept if it brings the points closer. On a map 400 wide,
    // 110 and 390 become 310 and 190, so 280 apart shrinks to 120.
    int x1 = *pX1, x2 = *pX2;
    half(&x1), half(&x2);
    if (std::abs(x1 - x2) < std::abs(*pX1 - *pX2)) {
        *pX1 = x1, *pX2 = x2;
        return 2;
    }
    return 0;
}

POINT FlatMapPoint(int nLeft, int nTop, int W, int H, double dLat, double dLon) {
    const int w2 = W / 2;
    const double h2 = H / 2.0;
    POINT p;
    // On a 360 by 180 map at the origin, 45 north and 90 west falls at x 90, y 45. North is up, so
    // latitude is subtracted.
    p.x = nLeft + static_cast<int>(w2 + w2 * dLon / 180);
    p.y = nTop + static_cast<int>(h2 - h2 * dLat / 90);
    return p;
}

} // namespace atlasgeo
