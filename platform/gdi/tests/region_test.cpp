/*
 * Checks region arithmetic both on the Region class and through the HRGN functions. Set operations
 * are compared point by point with plain boolean logic, and the other tests fix the edges, the
 * merging of rectangles, the symmetry of ellipses and the polygon fill rules. The handle test
 * reuses one destination region through a chain of calls, so its steps depend on their order.
 */
#include "platform/gdi/region.h"
#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

using pl::Region;

namespace {
// Pixel-by-pixel membership, the reference the banded operations must match.
bool Ref(int op, bool a, bool b) {
    // The codes not named here fall to the difference, which in this test is RGN_DIFF.
    switch (op) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    default:
        return a && !b;
    }
}
} // namespace

TEST(Region, CombinationsMatchPixelMembership) {
    Region a = Region::FromRect(2, 2, 12, 9).Union(Region::FromRect(14, 0, 18, 20));
    Region b = Region::Ellipse(RECT{5, 4, 20, 16});
    struct Case {
        int op;
        Region r;
    } cases[] = {{RGN_AND, a.Intersect(b)},
                 {RGN_OR, a.Union(b)},
                 {RGN_XOR, a.Xor(b)},
                 {RGN_DIFF, a.Subtract(b)}};
    // The scan runs from -1 to 21, beyond both shapes on every side, so stray pixels outside them
    // are caught as well.
    for (auto& c : cases)
        for (int y = -1; y < 22; ++y)
            for (int x = -1; x < 22; ++x)
                ASSERT_EQ(c.r.Contains(x, y), Ref(c.op, a.Contains(x, y), b.Contains(x, y)))
                    << "op " << c.op << " at " << x << "," << y;
}

TEST(Region, RectanglesExcludeRightAndBottom) {
    Region r = Region::FromRect(1, 2, 4, 6);
    EXPECT_TRUE(r.Contains(1, 2));
    EXPECT_TRUE(r.Contains(3, 5));
    EXPECT_FALSE(r.Contains(4, 5));
    EXPECT_FALSE(r.Contains(3, 6));
    EXPECT_EQ(r.Complexity(), SIMPLEREGION);
    EXPECT_TRUE(Region::FromRect(3, 3, 3, 9).Empty());
}

TEST(Region, AdjacentRectanglesMergeIntoOne) {
    Region r = Region::FromRect(0, 0, 5, 5)
                   .Union(Region::FromRect(5, 0, 9, 5))
                   .Union(Region::FromRect(0, 5, 9, 7));
    EXPECT_EQ(r.Complexity(), SIMPLEREGION);
    // Equality holds between regions built in different ways, so the merged result must end in the
    // same form as a single rectangle.
    EXPECT_EQ(r, Region::FromRect(0, 0, 9, 7));
    EXPECT_EQ(r.Subtract(Region::FromRect(0, 0, 9, 7)).Complexity(), NULLREGION);
}

TEST(Region, EllipseFitsItsRectangleAndIsSymmetric) {
    Region e = Region::Ellipse(RECT{10, 20, 30, 34});
    RECT b = e.Bounds();
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.right, 30);
    EXPECT_EQ(b.bottom, 34);
    // Opposite pixels add up to left + right - 1 = 39 across and 20 + 34 - 1 = 53 down, so (10,20)
    // pairs with (29,33).
    for (int y = 20; y < 34; ++y)
        for (int x = 10; x < 30; ++x)
            EXPECT_EQ(e.Contains(x, y), e.Contains(39 - x, 53 - y)) << x << "," << y;
    EXPECT_FALSE(e.Contains(10, 20)); // corners are outside
    EXPECT_TRUE(e.Contains(20, 27));
}

TEST(Region, OffsetAndHandles) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateEllipticRgn(5, 5, 15, 15);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    // The destination must be an existing region, so an empty one is made first and then
    // overwritten.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_DIFF), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(d, 1, 1));
    EXPECT_FALSE(PtInRegion(d, 9, 9));
    RECT box;
    EXPECT_EQ(OffsetRgn(d, 100, 50), COMPLEXREGION);
    GetRgnBox(d, &box);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.top, 50);
    // The ellipse starts at 5,5, so the top rows and left columns of the square survive and its
    // box stays 10 by 10 before the move.
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.bottom, 60);
    RECT probe{0, 0, 100, 50};
    // The probe ends at 100,50, where the region's box begins. With exclusive edges they share no
    // pixel.
    EXPECT_FALSE(RectInRegion(d, &probe));
    // RGN_COPY needs just the first source. RGN_AND with a null second source is an error.
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
    // Corner ellipses as large as the rectangle turn it into a full circle.
    HRGN rr = CreateRoundRectRgn(0, 0, 36, 36, 36, 36);
    EXPECT_FALSE(PtInRegion(rr, 0, 0));
    EXPECT_TRUE(PtInRegion(rr, 18, 0));
    for (HRGN h : {a, b, d, rr})
        EXPECT_TRUE(DeleteObject(h));
    EXPECT_FALSE(PtInRegion(a, 1, 1)); // a deleted handle is no region
}

TEST(Region, PolygonFillModes) {
    // A pentagram: ALTERNATE leaves the centre out, WINDING fills it.
    POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
    // The star's outline winds twice round the centre and once round each tip. Two is even, so
    // ALTERNATE leaves the centre out, but it is not zero, so WINDING takes it in.
    Region alt = Region::Polygon(star, 5, ALTERNATE);
    Region wind = Region::Polygon(star, 5, WINDING);
    EXPECT_FALSE(alt.Contains(50, 50));
    EXPECT_TRUE(wind.Contains(50, 50));
    EXPECT_TRUE(alt.Contains(50, 10));
    EXPECT_TRUE(wind.Contains(50, 10));
}
