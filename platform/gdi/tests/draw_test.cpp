/*
 * Draws through GDI calls on a small white surface and reads the pixels back to pin down the
 * results. Most checks compare the bounding box of a colour or the number of pixels it covers with
 * exact numbers, so an edge that is off by one fails. Tests that draw several pictures fill the
 * surface white between steps, because the box and count helpers scan the whole surface. Pens,
 * brushes and palettes made here are swapped out of the DC before they are deleted.
 */
#include "gdi_fixture.h"

#include "platform/base/macros.h"

namespace {
// Surface pixels read as 0xRRGGBB, while a COLORREF from RGB() keeps red in its low byte. Greys
// look the same in both orders.
constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGrey = 0x808080, kSilver = 0xC0C0C0;
} // namespace

TEST_F(GdiTest, LinesLeaveOutTheirLastPixel) {
    struct Case {
        POINT a, b;
    } cases[] = {{{2, 5}, {10, 5}},   {{10, 7}, {2, 7}},    {{3, 10}, {3, 20}},
                 {{20, 2}, {30, 12}}, {{40, 30}, {30, 20}}, {{5, 30}, {25, 36}}};
    for (auto& c : cases) {
        surface.Fill(surface.Bounds(), kWhite);
        MoveToEx(dc, c.a.x, c.a.y, nullptr);
        LineTo(dc, c.b.x, c.b.y);
        // A line covers one pixel per step along its longer axis. From (5,30) to (25,36) that is
        // max(20, 6) = 20 pixels, with the end pixel left out.
        int steps = std::max(std::abs(c.b.x - c.a.x), std::abs(c.b.y - c.a.y));
        EXPECT_EQ(Px(c.a.x, c.a.y), kBlack);
        EXPECT_EQ(Px(c.b.x, c.b.y), kWhite) << "end pixel of " << c.b.x << "," << c.b.y;
        EXPECT_EQ(CountOf(kBlack), steps);
        POINT cur;
        GetCurrentPositionEx(dc, &cur);
        // The current position moves to the undrawn end point, so a following LineTo starts on
        // that pixel and the joint is drawn once.
        EXPECT_EQ(cur.x, c.b.x);
    }
}

TEST_F(GdiTest, RectangleAndEllipseStayInsideTheirBounds) {
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    SelectObject(dc, grey);
    Rectangle(dc, 5, 5, 15, 10);
    EXPECT_EQ(BoxOf(kBlack), (RECT{5, 5, 15, 10}));
    // The default black pen takes the outermost ring of pixels, which leaves the brush 6 to 14
    // across and 6 to 9 down.
    EXPECT_EQ(BoxOf(kGrey), (RECT{6, 6, 14, 9}));

    surface.Fill(surface.Bounds(), kWhite);
    Ellipse(dc, 20, 5, 40, 20);
    EXPECT_EQ(BoxOf(kBlack), (RECT{20, 5, 40, 20}));
    EXPECT_EQ(Px(30, 12), kGrey);
    // The corner of the bounding box lies outside the curve and must keep the background.
    EXPECT_EQ(Px(20, 5), kWhite);

    // Without a pen the filled part is one pixel smaller.
    surface.Fill(surface.Bounds(), kWhite);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 5, 5, 15, 10);
    EXPECT_EQ(BoxOf(kGrey), (RECT{5, 5, 14, 9}));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

TEST_F(GdiTest, DrawingStaysInsideTheVisibleRegionAndClip) {
    // The origin and the region are both in surface coordinates. The DC's own (0,0) is surface
    // (10,8), and its visible area is 30 by 22.
    HDC win = pl::CreateDeviceDC(surface, POINT{10, 8}, pl::Region::FromRect(10, 8, 40, 30));
    RECT all{-100, -100, 100, 100};
    FillRect(win, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(BoxOf(kBlack), (RECT{10, 8, 40, 30}));

    surface.Fill(surface.Bounds(), kWhite);
    EXPECT_EQ(IntersectClipRect(win, 0, 0, 20, 10), SIMPLEREGION);
    // Cutting the strip from x 5 to 10 out of the 20 by 10 clip leaves two separate pieces, so the
    // result is no longer one rectangle.
    EXPECT_EQ(ExcludeClipRect(win, 5, 0, 10, 10), COMPLEXREGION);
    SaveDC(win);
    // A null region removes the clip and leaves the visible region, reported in DC coordinates.
    // The SaveDC before it keeps the old clip for RestoreDC.
    SelectClipRgn(win, nullptr);
    RECT box;
    GetClipBox(win, &box);
    EXPECT_EQ(box, (RECT{0, 0, 30, 22}));
    RestoreDC(win, -1);
    FillRect(win, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The restored clip 0,0,20,10 is shifted by (10,8). The box spans the hole, so the strip needs
    // its own pixel check.
    EXPECT_EQ(BoxOf(kBlack), (RECT{10, 8, 30, 18}));
    EXPECT_EQ(Px(16, 9), kWhite); // the excluded strip
    // DC point (25,5) is inside the visible region but right of the clip's edge at 20, and reading
    // there fails too.
    EXPECT_EQ(GetPixel(win, 25, 5), CLR_INVALID);

    // Moving the window moves the DC; the viewport origin moves drawing too.
    surface.Fill(surface.Bounds(), kWhite);
    SelectClipRgn(win, nullptr);
    pl::SetDeviceDCGeometry(win, POINT{30, 20}, pl::Region::FromRect(30, 20, 64, 48));
    SetViewportOrgEx(win, 2, 3, nullptr);
    SetPixel(win, 0, 0, RGB(0, 0, 0));
    // Logical (0,0) plus viewport origin (2,3) plus DC origin (30,20) gives surface (32,23).
    EXPECT_EQ(Px(32, 23), kBlack);
    EXPECT_EQ(CountOf(kBlack), 1);
    pl::DeleteDeviceDC(win);
}

TEST_F(GdiTest, XorPenTwiceRestoresThePicture) {
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, red);
    SetROP2(dc, R2_XORPEN);
    for (int i = 0; i < 2; ++i) {
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 40, 30);
        if (i == 0) {
            // White 0xFFFFFF XOR red 0xFF0000 leaves 0x00FFFF. The second pass over the same
            // pixels turns it back to white.
            EXPECT_EQ(Px(0, 0), 0x00FFFFu);
        }
    }
    EXPECT_EQ(CountOf(kWhite), kW * kH);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(red);
}

TEST_F(GdiTest, RaisedAndSunkenEdgesUseTheClassicColours) {
    RECT r{4, 4, 20, 14};
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    EXPECT_EQ(Px(4, 4), kSilver);  // outer top-left: 3-D light
    EXPECT_EQ(Px(5, 5), kWhite);   // inner top-left: highlight
    EXPECT_EQ(Px(19, 13), kBlack); // outer bottom-right: dark shadow
    EXPECT_EQ(Px(18, 12), kGrey);  // inner bottom-right: shadow
    EXPECT_EQ(Px(19, 4), kBlack);  // the top-right corner belongs to the bottom-right colour
    EXPECT_EQ(Px(10, 9), kSilver); // the middle in button face
    RECT s{30, 4, 50, 14};
    DrawEdge(dc, &s, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    EXPECT_EQ(Px(30, 4), kGrey);
    EXPECT_EQ(Px(31, 5), kBlack);
    EXPECT_EQ(Px(49, 13), kWhite);
    EXPECT_EQ(Px(48, 12), kSilver);
    // BF_ADJUST writes the inner rectangle back: two pixels of edge on each side turn 30,4,50,14
    // into 32,6,48,12.
    EXPECT_EQ(s, (RECT{32, 6, 48, 12}));
}

TEST_F(GdiTest, FocusRectangleIsUndoneBySecondCall) {
    RECT r{3, 3, 20, 12};
    DrawFocusRect(dc, &r);
    // The outline is dotted, so the test asks for a minimum count and leaves the exact pattern
    // open.
    EXPECT_GT(CountOf(kBlack), 10);
    EXPECT_EQ(Px(10, 7), kWhite);
    DrawFocusRect(dc, &r);
    EXPECT_EQ(CountOf(kWhite), kW * kH);
}

TEST_F(GdiTest, PaletteIndexColoursResolveThroughTheSelectedPalette) {
    // Has the layout of LOGPALETTE with room for 64 entries, since that type declares an array of
    // just one.
    struct {
        WORD version, count;
        PALETTEENTRY e[64];
    } lp{0x300, 64, {}};
    lp.e[56] = PALETTEENTRY{10, 20, 30, 0};
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp));
    HPALETTE old = SelectPalette(dc, pal, FALSE);
    // A true-colour device has no hardware palette to load, so no entries are remapped.
    EXPECT_EQ(RealizePalette(dc), 0u);
    HBRUSH b = CreateSolidBrush(PALETTEINDEX(56));
    RECT r{0, 0, 4, 4};
    FillRect(dc, &r, b);
    EXPECT_EQ(Px(1, 1), 0x0A141E);
    SetPixel(dc, 10, 10, PALETTERGB(1, 2, 3));
    EXPECT_EQ(Px(10, 10), 0x010203);
    // The colour is one step away from entry 56 in each channel, while the other entries are black
    // and much further off.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(11, 19, 31)), 56u);
    SelectPalette(dc, old, FALSE);
    DeleteObject(b);
    DeleteObject(pal);
}

TEST(GdiInfo, ScreenIsA96DpiTrueColourDisplay) {
    pl::Surface s(4, 4);
    HDC dc = pl::CreateDeviceDC(s, POINT{0, 0}, pl::Region(s.Bounds()));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    // The resolution is that of the screen, even though this DC draws on a surface of 4 by 4
    // pixels.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    LOGBRUSH lb;
    // Stops the test on failure, because lb would be read uninitialised below.
    ASSERT_EQ(GetObject(GetSysColorBrush(COLOR_HIGHLIGHT), sizeof lb, &lb),
              static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 128));
    pl::DeleteDeviceDC(dc);
}
