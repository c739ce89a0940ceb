// The fade's step arithmetic, and a picture that starts dark and keeps its colours.
#include "platform/kernel/clock.h"
#include "program/mainmenu/FadeDib.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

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

// Pixels that differ between the screen now and a copy of it, and pixels
// unlike the fill colour.
std::pair<long, long> Differ(const pl::Surface& now, const pl::Surface& before, uint32_t fill) {
    long differ = 0, drawn = 0;
    for (int y = 0; y < now.Height(); ++y)
        for (int x = 0; x < now.Width(); ++x) {
            differ += now.Pixel(x, y) != before.Pixel(x, y);
            drawn += now.Pixel(x, y) != fill;
        }
    return {differ, drawn};
}

// The start screen's own picture is run-length coded; prepared for its fade
// it keeps its indices as plain 8-bit rows, so that every step is a plain
// copy. What each step shows is what the runs show, through the frame's clip.
TEST_F(FadeDib, TheStartPictureFadesFromPlainRowsThatShowItsRuns) {
    CClientDC dc(&desk.frame);
    CFadeDib pic;
    ASSERT_TRUE(pic.LoadResource(&dc, 8048));
    const CDib runs(8048);
    ASSERT_EQ(runs.GetHeader()->biCompression, static_cast<DWORD>(BI_RLE8));
    EXPECT_EQ(pic.GetHeader()->biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(pic.GetHeader()->biBitCount, 8);
    ASSERT_EQ(pic.GetWidth(), runs.GetWidth());
    ASSERT_EQ(pic.GetHeight(), runs.GetHeight());
    // Colours half way through a fade, in both.
    const UINT n = pic.GetNumColors();
    ASSERT_EQ(n, runs.GetNumColors());
    for (UINT i = 0; i < n; ++i) {
        const RGBQUAD& c = pic.GetSavedColors()[i];
        EXPECT_EQ(std::memcmp(&c, &runs.GetColorTable()[i], 3), 0) << i;
        pic.GetColorTable()[i] = runs.GetColorTable()[i] =
            RGBQUAD{static_cast<BYTE>(c.rgbBlue / 2), static_cast<BYTE>(c.rgbGreen / 2),
                    static_cast<BYTE>(c.rgbRed / 2), 0};
    }
    pl::Surface& screen = desk.Screen().Desktop();
    for (const POINT at : {POINT{0, 0}, POINT{-37, 21}}) {
        screen.Fill(screen.Bounds(), 0x123456);
        ASSERT_TRUE(pic.Draw(&dc, at.x, at.y, DIB_RGB_COLORS));
        const pl::Surface steps = screen;
        screen.Fill(screen.Bounds(), 0x123456);
        ASSERT_TRUE(runs.Draw(&dc, at.x, at.y));
        const auto [differ, drawn] = Differ(screen, steps, 0x123456);
        EXPECT_EQ(differ, 0) << at.x << "," << at.y;
        EXPECT_GT(drawn, static_cast<long>(pic.GetWidth()) * pic.GetHeight() / 2);
    }
}

// Run-length pictures of every kind fade as they draw: those whose runs draw
// every pixel from plain rows, the others (a gap skipped by a delta or left
// at the end) from their runs as they are.
TEST_F(FadeDib, RunLengthPicturesKeepTheirRunsWhereRowsCannotSayTheSame) {
    struct Case {
        const char* name;
        int width, height, bits;
        std::vector<BYTE> data;
        bool plain;
    } cases[] = {
        {"runs, odd absolute runs, a run past the edge",
         5,
         3,
         8,
         {5, 1, 0, 0, 0, 3, 2, 3, 1, 0, 2, 3, 0, 0, 9, 2, 0, 1},
         true},
        {"nibbles", 5, 2, 4, {0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 5, 0x32, 0, 1}, true},
        // Drawn black from the runs, and from the rows alike.
        {"an index past the table", 4, 1, 8, {2, 1, 2, 7, 0, 1}, true},
        {"a delta over a gap", 5, 2, 8, {5, 1, 0, 0, 1, 2, 0, 2, 2, 0, 2, 3, 0, 1}, false},
        {"ended before the top row", 5, 2, 8, {5, 1, 0, 1}, false},
    };
    CClientDC dc(&desk.frame);
    pl::Surface& screen = desk.Screen().Desktop();
    const RGBQUAD own[4] = {{10, 20, 30, 0}, {200, 0, 0, 0}, {0, 200, 0, 0}, {0, 0, 200, 0}};
    for (const Case& c : cases) {
        const BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER),
                                 c.width,
                                 c.height,
                                 1,
                                 static_cast<WORD>(c.bits),
                                 static_cast<DWORD>(c.bits == 8 ? BI_RLE8 : BI_RLE4),
                                 static_cast<DWORD>(c.data.size()),
                                 0,
                                 0,
                                 4,
                                 0};
        std::vector<BYTE> packed(sizeof h + sizeof own);
        std::memcpy(packed.data(), &h, sizeof h);
        std::memcpy(packed.data() + sizeof h, own, sizeof own);
        packed.insert(packed.end(), c.data.begin(), c.data.end());
        BYTE* block = new BYTE[packed.size()];
        std::memcpy(block, packed.data(), packed.size());
        CFadeDib pic;
        ASSERT_TRUE(pic.AttachPackedDib(block, packed.size())) << c.name;
        pic.PrepareForFade(&dc);
        EXPECT_EQ(pic.GetHeader()->biCompression == BI_RGB, c.plain) << c.name;
        // A fade step that reached the picture's own colours, beside the runs
        // drawn with them.
        std::memcpy(pic.GetColorTable(), pic.GetSavedColors(), sizeof own);
        screen.Fill(screen.Bounds(), 0x123456);
        ASSERT_TRUE(pic.Draw(&dc, 0, 0, DIB_RGB_COLORS)) << c.name;
        const pl::Surface step = screen;
        screen.Fill(screen.Bounds(), 0x123456);
        ::StretchDIBits(dc.GetSafeHdc(), 0, 0, c.width, c.height, 0, 0, c.width, c.height,
                        packed.data() + sizeof h + sizeof own,
                        reinterpret_cast<const BITMAPINFO*>(packed.data()), DIB_RGB_COLORS,
                        SRCCOPY);
        const auto [differ, drawn] = Differ(screen, step, 0x123456);
        EXPECT_EQ(differ, 0) << c.name;
        EXPECT_GT(drawn, 0) << c.name;
    }
}

} // namespace
