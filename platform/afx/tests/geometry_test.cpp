/*
 * Works out rectangle, point and size arithmetic on small integers and compares it with results
 * that can be checked by hand. Rectangles are half-open: left and top belong to them, right and
 * bottom do not, and the size, hit and overlap cases follow from that. Combining calls write into
 * the rectangle they are called on and return whether the result has any area.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

namespace {

TEST(CRect, RightAndBottomAreOutside) {
    const CRect r(10, 20, 30, 40);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_TRUE(r.PtInRect(CPoint(29, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 39)));
    EXPECT_FALSE(r.PtInRect(CPoint(29, 40)));
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(30, 40));
    EXPECT_EQ(r.Size(), CSize(20, 20));
}

TEST(CRect, EmptyAndNormalise) {
    CRect r(30, 40, 10, 20);
    EXPECT_TRUE(r.IsRectEmpty());
    EXPECT_FALSE(r.PtInRect(CPoint(20, 30)));
    // Left 30 exceeds right 10 and top 40 exceeds bottom 20, so both pairs are swapped; until then
    // even the middle point misses.
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(10, 20, 30, 40));
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_TRUE(CRect().IsRectNull());
}

TEST(CRect, IntersectAndUnion) {
    CRect out;
    EXPECT_TRUE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(out, CRect(5, 5, 10, 10));
    // Touching edges share no pixel.
    out.SetRect(1, 2, 3, 4);
    // The earlier 1, 2, 3, 4 must be replaced by zeros on failure, not left behind.
    EXPECT_FALSE(out.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(out.IsRectNull());
    EXPECT_TRUE(out.UnionRect(CRect(0, 0, 10, 10), CRect(20, 5, 30, 8)));
    EXPECT_EQ(out, CRect(0, 0, 30, 10));
    // An empty rectangle adds nothing to a union.
    EXPECT_TRUE(out.UnionRect(CRect(0, 0, 0, 0), CRect(20, 5, 30, 8)));
    EXPECT_EQ(out, CRect(20, 5, 30, 8));
    EXPECT_FALSE(out.UnionRect(CRect(), CRect(3, 3, 3, 3)));
    EXPECT_EQ(CRect(0, 0, 10, 10) & CRect(5, -5, 15, 5), CRect(5, 0, 10, 5));
    EXPECT_EQ(CRect(0, 0, 1, 1) | CRect(4, 4, 5, 5), CRect(0, 0, 5, 5));
}

TEST(CRect, MovesAndResizes) {
    CRect r(0, 0, 10, 10);
    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(5, -5, 15, 5));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(3, -8, 17, 8));
    // The four amounts move left, top, right and bottom inwards separately: 3+1, -8+2, 17-3 and
    // 8-4.
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(4, -6, 14, 4));
    r += CPoint(1, 1);
    EXPECT_EQ(r, CRect(5, -5, 15, 5));
    EXPECT_EQ(r - CSize(5, -5), CRect(0, 0, 10, 10));
    CRect s;
    EXPECT_TRUE(s.SubtractRect(CRect(0, 0, 10, 10), CRect(0, 0, 10, 4)));
    EXPECT_EQ(s, CRect(0, 4, 10, 10));
    // Cutting out an inner square would not leave a rectangle, so the first operand comes back
    // whole; the strip above spanned the full width.
    EXPECT_TRUE(s.SubtractRect(CRect(0, 0, 10, 10), CRect(2, 2, 4, 4)));
    EXPECT_EQ(s, CRect(0, 0, 10, 10));
}

TEST(CPointCSize, Arithmetic) {
    EXPECT_EQ(CPoint(5, 7) - CPoint(2, 3), CSize(3, 4));
    EXPECT_EQ(CPoint(5, 7) + CSize(1, 1), CPoint(6, 8));
    EXPECT_EQ(-CPoint(1, -2), CPoint(-1, 2));
    EXPECT_EQ(CSize(1, 2) + CSize(3, 4), CSize(4, 6));
    // Coordinates packed in a message parameter are signed 16-bit words.
    EXPECT_EQ(CPoint(DWORD(0xFFFE0003)), CPoint(3, -2));
}

} // namespace
