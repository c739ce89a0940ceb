// The pane base on the headless desktop: where the description goes at
// ordinary and narrow widths, what is painted where, and the captioned
// panel's band and client area.
#include "online/panes/CaptionPanelWnd.h"
#include "online/panes/OnlinePaneWnd.h"
#include "testing/ui_desktop.h"
#include "ui/dib/Dib.h"

using ov::testing::UiTest;

namespace {

constexpr UINT kTitle = 362;
const CString kDescription =
    "Review day-by-day news from around the globe to increase your awareness of trends in our "
    "dynamic world.";

class TestPane : public COnlinePaneWnd {
public:
    void DrawContents(CDC*, const CRect& rect) override { contents.push_back(rect); }
    UINT GetBackgroundBitmapId() override { return background; }
    UINT GetTitleBitmapId() override { return kTitle; }
    const CString& GetDescription() override { return kDescription; }
    UINT background = 0;
    std::vector<CRect> contents;
};

COLORREF Fill30(ov::testing::UiDesktop& desk) {
    const auto& entries = desk.app->GetFullPaletteEntries();
    return RGB(entries[30].peRed, entries[30].peGreen, entries[30].peBlue);
}

class Panes : public UiTest {
protected:
    void Make(TestPane& p, int cx, int cy) {
        ASSERT_TRUE(p.Create("What's Online -- Test", CRect(0, 0, 0, 0), &desk.frame, 10));
        EXPECT_FALSE(p.IsWindowVisible()); // the hub shows it
        p.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_SHOWWINDOW);
        desk.Run();
    }
};

TEST_F(Panes, TheDescriptionSitsUnderTheTitleAndWrapsAtLeastAt580) {
    const int titleHeight = CDib::GetResourceSize(kTitle).cy;
    ASSERT_GT(titleHeight, 0);
    const struct {
        int cx;
        int right;
    } cases[] = {{1000, 960}, {620, 580}, {400, 580}};
    for (const auto& c : cases) {
        TestPane p;
        Make(p, c.cx, 600);
        const CRect& r = p.GetTextRect();
        EXPECT_EQ(r.TopLeft(), CPoint(160, 10 + titleHeight + 3)) << c.cx;
        EXPECT_LE(r.right, c.right) << c.cx;
        // Long enough to use most of its width on the first line.
        EXPECT_GT(r.right, c.right - 120) << c.cx;
        EXPECT_GT(r.Height(), 0);
        p.DestroyWindow();
    }
    // Narrower lines wrap into more of them.
    TestPane wide, narrow;
    Make(wide, 1000, 600);
    const int wideHeight = wide.GetTextRect().Height();
    wide.DestroyWindow();
    Make(narrow, 400, 600);
    EXPECT_GT(narrow.GetTextRect().Height(), wideHeight);
}

TEST_F(Panes, PaintingFillsWithTheBackgroundAndHandsOnTheRestBelowTheText) {
    TestPane plain;
    Make(plain, 800, 500);
    ASSERT_FALSE(plain.contents.empty());
    EXPECT_EQ(plain.contents.back(), CRect(160, plain.GetTextRect().bottom, 800, 500));
    // No corner picture: the corner is the background fill, the title is
    // drawn 5 pixels left of its place.
    EXPECT_EQ(desk.Pixel(2, 2), Fill30(desk));
    EXPECT_EQ(desk.Pixel(100, 400), Fill30(desk));
    EXPECT_NE(desk.Pixel(155 + 20, 10 + 20), Fill30(desk));
    plain.DestroyWindow();

    TestPane corner;
    corner.background = kTitle;
    Make(corner, 800, 500);
    EXPECT_NE(desk.Pixel(2, 2), Fill30(desk));
}

TEST_F(Panes, TheCaptionPanelKeepsItsBandOutOfTheClientArea) {
    CCaptionPanelWnd panel;
    ASSERT_TRUE(panel.Create("Search", CRect(0, 0, 0, 0), &desk.frame, 3));
    const struct {
        CRect proposed;
        CRect client;
    } cases[] = {
        {{10, 10, 310, 210}, {11, 34, 309, 209}},
        {{10, 10, 11, 210}, {10, 34, 11, 209}}, // narrower than its edges
        {{10, 10, 310, 20}, {11, 19, 309, 43}}, // lower than the band
    };
    for (const auto& c : cases) {
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = c.proposed;
        panel.SendMessage(WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
        EXPECT_EQ(CRect(params.rgrc[0]), c.client);
    }
    panel.SetWindowPos(nullptr, 20, 30, 200, 120, SWP_NOZORDER | SWP_SHOWWINDOW);
    desk.Run();
    CRect client;
    panel.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 198, 95));
    EXPECT_EQ(desk.Pixel(20, 30), RGB(0, 0, 0)); // the outline
    EXPECT_EQ(desk.Pixel(20 + 199, 30 + 119), RGB(0, 0, 0));
    EXPECT_EQ(desk.Pixel(20 + 150, 30 + 10), RGB(96, 95, 172)); // the band
    EXPECT_EQ(desk.Pixel(20 + 150, 30 + 23), RGB(133, 133, 153));
    EXPECT_EQ(desk.Pixel(20 + 100, 30 + 80), RGB(206, 206, 231)); // the panel
    // The caption is white text on the band.
    bool white = false;
    for (int x = 14; x < 60 && !white; ++x)
        for (int y = 4; y < 20 && !white; ++y)
            white = desk.Pixel(20 + x, 30 + y) == RGB(255, 255, 255);
    EXPECT_TRUE(white);
}

} // namespace
