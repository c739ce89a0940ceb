// The fade's step arithmetic, and a picture that starts dark and keeps its colours.
#include "platform/kernel/clock.h"
#include "program/mainmenu/FadeDib.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct FadeCase {
    const char* name;
    int steps;
    bool out;
    BYTE start, target, want;
    int shows;
};

class FadeSteps : public ::testing::TestWithParam<FadeCase> {};

TEST_P(FadeSteps, EndsWhereTheStepsTakeIt) {
    const FadeCase& c = GetParam();
    RGBQUAD colours[236], target[236];
    for (int i = 0; i < 236; ++i) {
        colours[i] = RGBQUAD{c.start, c.start, c.start, 0};
        target[i] = RGBQUAD{c.target, c.target, c.target, 0};
    }
    int shows = 0;
    CFadeDib::FadeSteps(0, 236, c.steps, c.out, colours, target, [&](const RGBQUAD*) { ++shows; });
    EXPECT_EQ(shows, c.shows);
    for (int i = 0; i < 236; ++i) {
        EXPECT_EQ(colours[i].rgbRed, c.want) << i;
        EXPECT_EQ(colours[i].rgbBlue, c.want) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Fade, FadeSteps,
                         ::testing::Values(
                             // 15 steps of 17 reach every target from the dark (2, 2, 2) exactly.
                             FadeCase{"In15ReachesTarget", 15, false, 2, 255, 255, 16},
                             FadeCase{"In15ReachesOddTarget", 15, false, 2, 200, 200, 16},
                             // 30 steps of 8: up to 7 short of the target.
                             FadeCase{"In30FallsShort", 30, false, 2, 255, 250, 31},
                             // A zero in the target stays at the dark's 2.
                             FadeCase{"ZeroTargetStaysTwo", 15, false, 2, 0, 2, 16},
                             FadeCase{"Out15ReachesZero", 15, true, 255, 0, 0, 16},
                             FadeCase{"Out30ReachesZero", 30, true, 201, 0, 0, 31}),
                         [](const auto& i) { return std::string(i.param.name); });

class FadeDib : public ov::testing::UiTest {};

TEST_F(FadeDib, StartsDarkFadesInToItsOwnColoursAndPutsThemBack) {
    CClientDC dc(&desk.frame);
    CFadeDib pic;
    ASSERT_TRUE(pic.LoadResource(&dc, 8274));
    ASSERT_TRUE(pic.IsSaved());
    const UINT n = pic.GetNumColors();
    ASSERT_GT(n, 0u);
    std::vector<RGBQUAD> own(pic.GetSavedColors(), pic.GetSavedColors() + n);
    // Loaded, it is black: only a fade makes it visible.
    for (UINT i = 0; i < n; ++i)
        EXPECT_EQ(pic.GetColorTable()[i].rgbRed | pic.GetColorTable()[i].rgbGreen |
                      pic.GetColorTable()[i].rgbBlue,
                  0);
    pic.FadeIn(&dc, 15);
    for (UINT i = 0; i < n; ++i) {
        const RGBQUAD& got = pic.GetColorTable()[i];
        // Every byte reaches its colour; a zero byte keeps the dark's 2.
        EXPECT_EQ(got.rgbRed, own[i].rgbRed ? own[i].rgbRed : (i < 236 ? 2 : 0)) << i;
        EXPECT_EQ(got.rgbBlue, own[i].rgbBlue ? own[i].rgbBlue : (i < 236 ? 2 : 0)) << i;
    }
    pic.FadeOut(&dc, 15);
    for (UINT i = 0; i < std::min<UINT>(n, 236); ++i)
        EXPECT_EQ(pic.GetColorTable()[i].rgbGreen, 0) << i;
    // A file that cannot be read is reported and leaves no picture.
    CFadeDib missing;
    desk.app->messages.clear();
    EXPECT_FALSE(missing.LoadFile(&dc, "C:\\nowhere\\splash.bmp"));
    EXPECT_EQ(desk.app->messages.size(), 1u);
}

// A fade as the start screen runs it, one client DC held throughout: every
// step reaches the screen, brighter (then darker) each time, each shown for
// its share of the clock.
TEST_F(FadeDib, EveryStepReachesTheScreenPacedByTheClock) {
    CFadeDib pic;
    std::vector<std::pair<DWORD, long>> seen; // when, the picture's brightness
    auto brightness = [&] {
        long sum = 0;
        for (int y = 0; y < std::abs(static_cast<int>(pic.GetHeight())); y += 4)
            for (int x = 0; x < static_cast<int>(pic.GetWidth()); x += 4) {
                const COLORREF c = desk.Pixel(x, y);
                sum += GetRValue(c) + GetGValue(c) + GetBValue(c);
            }
        return sum;
    };
    {
        CClientDC dc(&desk.frame);
        ASSERT_TRUE(pic.LoadResource(&dc, 8274));
        desk.Screen().SetPresentObserver(
            [&](const RECT&) { seen.emplace_back(::GetTickCount(), brightness()); });
        pic.FadeIn(&dc, 15);
        const size_t in = seen.size();
        pic.FadeOut(&dc, 15);
        desk.Screen().SetPresentObserver(nullptr);
        ASSERT_GE(in, 16u);
        ASSERT_GE(seen.size(), in + 16);
        auto distinctSteps = [&](size_t from, size_t to, bool rising) {
            int steps = 0;
            for (size_t i = from + 1; i < to; ++i) {
                if (seen[i].second == seen[i - 1].second)
                    continue;
                EXPECT_EQ(seen[i].second > seen[i - 1].second, rising) << i;
                EXPECT_GE(seen[i].first - seen[i - 1].first, 30u) << i;
                ++steps;
            }
            return steps;
        };
        EXPECT_GE(distinctSteps(0, in, true), 5);
        EXPECT_GE(distinctSteps(in, seen.size(), false), 5);
    }
}

// The start screen's own picture is run-length coded: every step of its fade
// draws it straight from its runs, and that must show what decoding the whole
// picture shows, through the frame's clip.
TEST_F(FadeDib, TheStartPictureDrawsAsItsDecodedCopy) {
    CClientDC dc(&desk.frame);
    CFadeDib pic;
    ASSERT_TRUE(pic.LoadResource(&dc, 8048));
    const BITMAPINFOHEADER& h = pic.GetBitmapInfo()->bmiHeader;
    ASSERT_EQ(h.biCompression, static_cast<DWORD>(BI_RLE8));
    const int w = h.biWidth, ht = std::abs(static_cast<int>(h.biHeight));
    // Colours half way through a fade.
    const UINT n = pic.GetNumColors();
    for (UINT i = 0; i < n; ++i) {
        const RGBQUAD& c = pic.GetSavedColors()[i];
        pic.GetColorTable()[i] =
            RGBQUAD{static_cast<BYTE>(c.rgbBlue / 2), static_cast<BYTE>(c.rgbGreen / 2),
                    static_cast<BYTE>(c.rgbRed / 2), 0};
    }
    pl::Surface& screen = desk.Screen().Desktop();
    for (const POINT at : {POINT{0, 0}, POINT{-37, 21}}) {
        screen.Fill(screen.Bounds(), 0x123456);
        ASSERT_TRUE(pic.Draw(&dc, at.x, at.y, DIB_RGB_COLORS));
        const pl::Surface steps = screen;
        screen.Fill(screen.Bounds(), 0x123456);
        ::SetDIBitsToDevice(dc.GetSafeHdc(), at.x, at.y, static_cast<DWORD>(w),
                            static_cast<DWORD>(ht), 0, 0, 0, static_cast<UINT>(ht), pic.GetBits(),
                            pic.GetBitmapInfo(), DIB_RGB_COLORS);
        long differ = 0, drawn = 0;
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x) {
                differ += steps.Pixel(x, y) != screen.Pixel(x, y);
                drawn += screen.Pixel(x, y) != 0x123456u;
            }
        EXPECT_EQ(differ, 0) << at.x << "," << at.y;
        EXPECT_GT(drawn, static_cast<long>(w) * ht / 2) << at.x << "," << at.y;
    }
}

} // namespace
