// The movie toolbox on the headless desktop: a movie made by the ffmpeg tool
// opened, shown and played under its controller, and damaged files refused;
// and played through in a real window under a virtual X server.
#include "platform/gdi/desktop_size.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/clock.h"
#include "platform/mm/media_reader.h"
#include "platform/mm/wave_out.h"
#include "platform/movie/movies.h"
#include "platform/movie/panorama.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/src/sdl_screen.h"
#include "platform/user/winuser.h"
#include "testing/drive_fixture.h"
#include "testing/media_files.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l);
MovieController g_mc = nullptr;

// Where the movie stood at each tick the host window got.
std::vector<uint32_t> g_ticks;

LRESULT CALLBACK HostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_TIMER && g_mc)
        g_ticks.push_back(ControllerPositionMs(g_mc));
    MSG msg{h, m, w, l, 0, {}};
    MovieEvent e;
    if (g_mc && MessageToMovieEvent(&msg, &e) && ControllerHandleEvent(g_mc, &e))
        return DefWindowProc(h, m, w, l);
    return DefWindowProc(h, m, w, l);
}

class Movies : public ::testing::Test {
protected:
    void SetUp() override {
        OpenDesktop();
        if (HasFatalFailure() || IsSkipped())
            return;
        ASSERT_EQ(StartMovieClient(0), noErr);
        ASSERT_EQ(EnterMovies(), noErr);
        WNDCLASS wc{};
        wc.lpfnWndProc = HostProc;
        wc.lpszClassName = "MovieHost";
        RegisterClass(&wc);
        wnd = CreateWindowEx(0, "MovieHost", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                             nullptr, nullptr, nullptr);
        ASSERT_TRUE(wnd);
        ASSERT_EQ(AttachMovieWindow(wnd, 0, 0), noErr);
        SetCurrentMoviePort(GetWindowMoviePort(wnd), 0);
    }
    // The headless desktop on the virtual clock, the recorder for the sound.
    virtual void OpenDesktop() {
        auto s = std::make_unique<pl::HeadlessScreen>(640, 480);
        screen = s.get();
        pl::SetScreen(std::move(s));
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(true);
    }
    void TearDown() override {
        if (!wnd)
            return;
        if (g_mc)
            DisposeMovieController(g_mc);
        g_mc = nullptr;
        if (movie)
            DisposeMovie(movie);
        DetachMovieWindow(GetWindowMoviePort(wnd));
        DestroyWindow(wnd);
        ExitMovies();
        EndMovieClient();
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(false);
    }
    static std::vector<unsigned char> Counted(const std::string& s) {
        std::vector<unsigned char> out(1 + s.size());
        out[0] = static_cast<unsigned char>(std::min<size_t>(s.size(), 255));
        std::memcpy(out.data() + 1, s.data(), s.size());
        return out;
    }
    OSErr Load(const std::string& path) {
        MovieFileRef file;
        OSErr e = PathToMovieFileRef(Counted(path).data(), 0, 0, &file);
        if (e)
            return e;
        short ref = 0;
        if ((e = OpenMovieFileToRead(&file, &ref, 1)))
            return e;
        e = NewMovieFromFile(&movie, ref, nullptr, nullptr, 0, nullptr);
        CloseMovieFileRef(ref);
        return e;
    }
    void Pump(uint32_t ms) {
        for (uint32_t i = 0; i < ms; i += 10) {
            pl::clock::Advance(10);
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&m);
        }
    }
    COLORREF Pixel(int x, int y) {
        const uint32_t p = screen->Pixel(x, y);
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    pl::HeadlessScreen* screen = nullptr;

    ov::testing::DriveFixture drive;
    HWND wnd = nullptr;
    Movie movie = nullptr;
};

TEST_F(Movies, PlaysUnderItsControllerWithItsSound) {
    if (!ov::testing::MakeMovie(drive.discRoot() + "/VD000001.MOV",
                                {.width = 160, .height = 120, .seconds = 1.0}))
        GTEST_SKIP() << "no ffmpeg tool";
    ASSERT_EQ(Load("D:\\vd000001.mov"), noErr);
    MovieRect box;
    ReadMovieBox(movie, &box);
    EXPECT_EQ(box.right - box.left, 160);
    EXPECT_EQ(box.bottom - box.top, 120);
    const MovieRect room{0, 0, 136, 160}; // movie 160x120 plus the bar
    g_mc = NewMovieController(movie, &room, mcTopLeftMovie | mcScaleMovieToFit);
    ASSERT_TRUE(g_mc);
    MovieRect bounds;
    ASSERT_EQ(ControllerBounds(g_mc, &bounds), noErr);
    EXPECT_EQ(bounds.right, 160);
    EXPECT_EQ(bounds.bottom, 136);
    long flags = 0;
    MCDoAction(g_mc, mcActionGetFlags, &flags);
    MCDoAction(g_mc, mcActionSetFlags, reinterpret_cast<void*>(flags | mcFlagsUseWindowPalette));
    MCDoAction(g_mc, mcActionGetFlags, &flags);
    EXPECT_EQ(flags & mcFlagsUseWindowPalette, mcFlagsUseWindowPalette);

    // The first picture is shown before playing: the test pattern is not black.
    InvalidateRect(wnd, nullptr, FALSE);
    UpdateWindow(wnd);
    EXPECT_NE(Pixel(60, 40), RGB(0, 0, 0));

    MCDoAction(g_mc, mcActionPlay, reinterpret_cast<void*>(static_cast<intptr_t>(fixed1)));
    ControllerInfoFlags(g_mc, &flags);
    EXPECT_EQ(flags, mcInfoIsPlaying);
    const uint64_t t0 = pl::clock::NowMs();
    Pump(400);
    EXPECT_NEAR(ControllerPositionMs(g_mc), static_cast<double>(pl::clock::NowMs() - t0), 2.0);
    EXPECT_GE(ControllerPositionMs(g_mc), 400u);
    auto log = pl::mm::PlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].source, "movie D:\\vd000001.mov");

    // Stopped (rate 0), it stays; played on, it runs to its end and stops.
    MCDoAction(g_mc, mcActionPlay, nullptr);
    const uint32_t at = ControllerPositionMs(g_mc);
    Pump(200);
    EXPECT_EQ(ControllerPositionMs(g_mc), at);
    EXPECT_TRUE(pl::mm::PlayLog().back().stopped);
    MCDoAction(g_mc, mcActionPlay, reinterpret_cast<void*>(static_cast<intptr_t>(fixed1)));
    Pump(1000);
    ControllerInfoFlags(g_mc, &flags);
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(ControllerPositionMs(g_mc), ControllerDurationMs(g_mc));

    // A click on the bar's button plays again from the start.
    SendMessage(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 128));
    ControllerInfoFlags(g_mc, &flags);
    EXPECT_EQ(flags, mcInfoIsPlaying);
    EXPECT_LT(ControllerPositionMs(g_mc), 50u);
}

TEST_F(Movies, TicksComeWhenAPictureOrTheThumbIsDue) {
    // Ten pictures a second for two seconds; the bar's 12-pixel track has its
    // thumb step every 167 ms.
    if (!ov::testing::MakeMovie(drive.discRoot() + "/VD000003.MOV", {.fps = 10, .seconds = 2}))
        GTEST_SKIP() << "no ffmpeg tool";
    ASSERT_EQ(Load("D:\\vd000003.mov"), noErr);
    const MovieRect room{0, 0, 46, 40};
    g_mc = NewMovieController(movie, &room, mcTopLeftMovie | mcScaleMovieToFit);
    ASSERT_TRUE(g_mc);
    g_ticks.clear();
    MCDoAction(g_mc, mcActionPlay, reinterpret_cast<void*>(static_cast<intptr_t>(fixed1)));
    const uint32_t duration = ControllerDurationMs(g_mc);
    for (uint32_t t = 0; t < duration + 20; ++t) {
        pl::clock::Advance(1);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    long flags = 1;
    ControllerInfoFlags(g_mc, &flags);
    EXPECT_EQ(flags, 0);
    // Every picture is drawn within a tick of its time, and the window is
    // not woken much more often than there is something to draw.
    for (uint32_t due = 100; due < duration; due += 100) {
        const bool ticked = std::any_of(g_ticks.begin(), g_ticks.end(),
                                        [&](uint32_t at) { return at >= due && at <= due + 10; });
        EXPECT_TRUE(ticked) << "no tick for the picture at " << due << " ms";
    }
    EXPECT_LE(g_ticks.size(), 40u);
    EXPECT_GE(g_ticks.back(), duration);
}

// Pictures are made into the rows a window shows, a band of rows at a time
// for 4:2:0 colour, through a buffer of our own for widths the converter
// does not step through evenly: the same pixels as the ffmpeg tool's for the
// first picture, the unused byte clear, nothing past a row's end touched; and
// the same as the picture the reader keeps, going forward and back.
TEST_F(Movies, APictureMadeStraightIntoRowsIsTheToolsPicture) {
    for (const auto& [w0, h0] : {std::pair{36, 38}, std::pair{64, 48}}) {
        SCOPED_TRACE(w0);
        const std::string path = drive.discRoot() + "/VD" + std::to_string(w0) + ".MOV";
        if (!ov::testing::MakeMovie(path, {.width = w0, .height = h0, .halvedColour = true}))
            GTEST_SKIP() << "no ffmpeg tool";
        ov::testing::TempDir scratch;
        const std::string raw = scratch.path() + "/first.raw";
        ASSERT_EQ(
            ov::testing::RunProgram("/usr/bin/env",
                                    {"ffmpeg", "-loglevel", "error", "-y", "-i", path, "-frames:v",
                                     "1", "-f", "rawvideo", "-pix_fmt", "bgr0", raw},
                                    scratch.path())
                .code,
            0);
        const std::string tool = ov::testing::ReadHostFile(raw);
        auto reader = pl::mm::VideoReader::Open(path);
        ASSERT_TRUE(reader);
        const int w = reader->Width(), h = reader->Height(), stride = w + 5;
        ASSERT_EQ(tool.size(), static_cast<size_t>(w) * h * 4);
        for (const uint32_t ms : {0u, 750u, 300u}) { // forward, then back
            const auto at = reader->PictureAt(ms);
            ASSERT_TRUE(at);
            std::vector<uint32_t> rows(static_cast<size_t>(stride) * h, 0xABABABABu);
            ASSERT_TRUE(reader->DrawShown(rows.data(), stride));
            const pl::mm::VideoFrame* f = reader->FrameAt(ms);
            ASSERT_TRUE(f);
            EXPECT_EQ(f->timeMs, *at);
            int differ = 0, fromTool = 0, unusedSet = 0, padTouched = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < stride; ++x) {
                    const uint32_t p = rows[static_cast<size_t>(y) * stride + x];
                    if (x >= w) {
                        padTouched += p != 0xABABABABu;
                        continue;
                    }
                    uint32_t q, t;
                    std::memcpy(&q, &f->bgra[(static_cast<size_t>(y) * f->stride + x) * 4], 4);
                    std::memcpy(&t, &tool[(static_cast<size_t>(y) * w + x) * 4], 4);
                    differ += p != q;
                    fromTool += ms == 0 && p != (t & 0x00FFFFFFu);
                    unusedSet += (p >> 24) != 0;
                }
            EXPECT_EQ(differ, 0) << ms;
            EXPECT_EQ(fromTool, 0) << ms;
            EXPECT_EQ(unusedSet, 0) << ms;
            EXPECT_EQ(padTouched, 0) << ms;
        }
    }
}

TEST_F(Movies, DamagedTruncatedAndMissingFilesAreRefused) {
    ov::testing::WriteHostFile(drive.discRoot() + "/JUNK.MOV", std::string(4000, 'x'));
    EXPECT_EQ(Load("D:\\junk.mov"), movieInvalidErr);
    EXPECT_EQ(Load("D:\\none.mov"), movieFileNotFoundErr);
    if (!ov::testing::MakeMovie(drive.discRoot() + "/VD000002.MOV", {.seconds = 1.0}))
        GTEST_SKIP() << "no ffmpeg tool";
    const std::string bytes = ov::testing::ReadHostFile(drive.discRoot() + "/VD000002.MOV");
    ov::testing::WriteHostFile(drive.discRoot() + "/HEAD.MOV", bytes.substr(0, 200));
    EXPECT_EQ(Load("D:\\head.mov"), movieInvalidErr);
    // Cut in its pictures: it opens and plays what is there.
    ov::testing::WriteHostFile(drive.discRoot() + "/HALF.MOV", bytes.substr(0, bytes.size() / 2));
    ASSERT_EQ(Load("D:\\half.mov"), noErr);
    const MovieRect room{0, 0, 64, 64};
    g_mc = NewMovieController(movie, &room, mcTopLeftMovie | mcScaleMovieToFit);
    ASSERT_TRUE(g_mc);
    MCDoAction(g_mc, mcActionPlay, reinterpret_cast<void*>(static_cast<intptr_t>(fixed1)));
    Pump(1200);
    long flags = 1;
    ControllerInfoFlags(g_mc, &flags);
    EXPECT_EQ(flags, 0);
}

// The same toolbox in a real window under a virtual X server, with the sound
// going to SDL's audio device (its dummy driver) on the real clock. Run in a
// process of its own, which MovieUnderX starts under the X server.
class MoviesOnX : public Movies {
protected:
    void OpenDesktop() override {
        if (!std::getenv("DISPLAY") || !std::getenv("OV_MOVIES_ON_X"))
            GTEST_SKIP() << "runs under the virtual X server that MovieUnderX starts";
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        pl::SetDesktopSize(640, 480);
        auto s = pl::OpenScreen("sdl");
        ASSERT_TRUE(s) << "cannot open the SDL screen";
        pl::SetScreen(std::move(s));
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(false);
    }
    // What the X server shows of the movie's picture, every fourth pixel.
    std::vector<uint32_t> Shown() {
        const pl::Surface shot = pl::ReadSdlWindowPixels(pl::GetScreen());
        std::vector<uint32_t> out;
        for (int y = 0; y < 120 && y < shot.Height(); y += 4)
            for (int x = 0; x < 160 && x < shot.Width(); x += 4)
                out.push_back(shot.Pixel(x, y));
        return out;
    }
};

TEST_F(MoviesOnX, PlaysThroughInARealWindowWithItsSound) {
    if (!ov::testing::MakeMovie(drive.discRoot() + "/VD000001.MOV",
                                {.width = 160, .height = 120, .seconds = 1.5}))
        GTEST_SKIP() << "no ffmpeg tool";
    ASSERT_EQ(Load("D:\\vd000001.mov"), noErr);
    const MovieRect room{0, 0, 136, 160};
    g_mc = NewMovieController(movie, &room, mcTopLeftMovie | mcScaleMovieToFit);
    ASSERT_TRUE(g_mc);
    MCDoAction(g_mc, mcActionPlay, reinterpret_cast<void*>(static_cast<intptr_t>(fixed1)));
    const uint64_t t0 = pl::clock::NowMs();
    EXPECT_STREQ(pl::mm::CurrentSink().Name(), "sdl");
    EXPECT_TRUE(pl::mm::IsPlaying());
    std::vector<std::vector<uint32_t>> pictures;
    long flags = mcInfoIsPlaying;
    uint64_t nextLook = t0 + 100;
    while (flags == mcInfoIsPlaying && pl::clock::NowMs() < t0 + 6000) {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        if (pl::clock::NowMs() >= nextLook) {
            pictures.push_back(Shown());
            nextLook += 250;
        }
        ControllerInfoFlags(g_mc, &flags);
        ::Sleep(5);
    }
    const uint64_t took = pl::clock::NowMs() - t0;
    EXPECT_EQ(flags, 0) << "still playing after " << took << " ms";
    EXPECT_EQ(ControllerPositionMs(g_mc), ControllerDurationMs(g_mc));
    // Played at its own pace, neither cut short nor held up.
    EXPECT_GE(took + 50, ControllerDurationMs(g_mc));
    EXPECT_LT(took, ControllerDurationMs(g_mc) + 1500u);
    // The sound runs out with it (the device may be a little behind on a busy machine).
    for (int i = 0; i < 100 && pl::mm::IsPlaying(); ++i)
        ::Sleep(10);
    EXPECT_FALSE(pl::mm::IsPlaying());
    // The pictures reached the X server and changed as it played.
    ASSERT_GE(pictures.size(), 3u);
    ASSERT_FALSE(pictures.front().empty()) << "not an X11 window";
    EXPECT_NE(pictures.front(), pictures.back());
    const auto black = std::count(pictures.back().begin(), pictures.back().end(), 0u);
    EXPECT_LT(black, static_cast<long>(pictures.back().size() / 2));
}

// Starts the test above in a process of its own under a private X server.
TEST(MovieUnderX, PlaysThrough) {
    if (std::getenv("OV_MOVIES_ON_X"))
        GTEST_SKIP() << "already under the X server";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run: the virtual X server is not installed";
    ov::testing::TempDir scratch;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    ::setenv("OV_MOVIES_ON_X", "1", 1);
    const ov::testing::ProgramRun r = ov::testing::RunProgram(
        OV_XVFB, {self, "--gtest_filter=MoviesOnX.*", "--gtest_brief=0"}, scratch.path());
    ::unsetenv("OV_MOVIES_ON_X");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[       OK ] MoviesOnX.PlaysThroughInARealWindowWithItsSound"),
              std::string::npos)
        << r.out << r.err;
}

TEST(Panorama, LooksWhereItIsTurned) {
    // A picture whose left half is red and right half blue: the view at pan 90
    // (a quarter to the right of the middle) sees blue, at 270 red.
    const int sw = 64, sh = 32;
    std::vector<uint32_t> src(sw * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            src[y * sw + x] = x < sw / 2 ? 0x00FF0000u : 0x000000FFu;
    std::vector<uint32_t> dst(16 * 12);
    auto centre = [&](double pan) {
        pl::movie::RenderPanorama(reinterpret_cast<uint8_t*>(src.data()), sw, sh, {pan, 0, 60},
                                  reinterpret_cast<uint8_t*>(dst.data()), 16, 12);
        return dst[6 * 16 + 8];
    };
    EXPECT_EQ(centre(90), 0x000000FFu);
    EXPECT_EQ(centre(270), 0x00FF0000u);
    EXPECT_EQ(centre(-90), 0x00FF0000u);
    auto n = pl::movie::Normalised({725, 120, 1});
    EXPECT_DOUBLE_EQ(n.pan, 5);
    EXPECT_DOUBLE_EQ(n.tilt, 89);
    EXPECT_DOUBLE_EQ(n.fov, 10);
    double u, v;
    pl::movie::PanoramaPoint(sw, sh, {0, 0, 60}, 16, 12, 8, 6, &u, &v);
    EXPECT_NEAR(u, sw / 2.0, 1.0);
    EXPECT_NEAR(v, sh / 2.0, 1.0);
}

} // namespace
