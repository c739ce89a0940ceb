// The movie and sound windows on the headless desktop with movies made by the
// ffmpeg tool: what the main window hears of playing, the palette rules, the
// scene's inert Play and Stop, hot-spot capture, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/MediaDisplayRef.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/Messages.h"
#include "media/display/MediaMessages.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/grf/GrfDocument.h"
#include "media/players/GrfMovieWin.h"
#include "media/players/MediaPlayers.h"
#include "media/players/PhotoWin.h"
#include "media/players/QTWin.h"
#include "platform/bubble/bub_format.h"
#include "platform/fs/path.h"
#include "platform/mm/mci_notify.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/png.h"
#include "testing/media_disc.h"
#include "testing/media_files.h"
#include "testing/ui_desktop.h"

using namespace ov::authoring;

namespace {

class PlayersTest : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pl::mm::SetAudioSink(nullptr);
        ASSERT_EQ(InitializeQuickTime(), 0);
        folder = disc.drive.discRoot() + "/INFO_DAT/";
    }
    void TearDown() override {
        TerminateQuickTime();
        pl::mm::SetAudioSink(nullptr);
        UiTest::TearDown();
    }
    bool Movie(const std::string& name, ov::testing::MovieShape shape = {}) {
        return ov::testing::MakeMovie(folder + name, shape);
    }
    // The host path of a record's movie.
    static std::string HostMoviePath(CGrfDocument& doc) {
        CString path;
        if (!CGrfMovieWin::MoviePath(&doc, &path))
            return {};
        return pl::ToHostPath(static_cast<LPCTSTR>(path)).value_or("");
    }
    // The play states the main window was told of, in order, each change once.
    std::vector<LPARAM> PlayStates() {
        desk.Run();
        std::vector<LPARAM> out;
        for (auto& [m, w, l] : desk.frame.userMessages)
            if (m == WM_OV_MEDIA_PLAY_STATE)
                if (out.empty() || out.back() != l)
                    out.push_back(l);
        desk.frame.userMessages.clear();
        return out;
    }
    // A record of the media type's digit with one link hot spot.
    std::unique_ptr<CReference> Record(long rin, char digit) {
        GrfSource s;
        s.rin = static_cast<uint32_t>(rin);
        s.title = "Clip";
        s.thumbnail = ov::testing::TestGif(4, 4);
        s.picture = ov::testing::TestGif(8, 8);
        s.hotSpots = {{10, 10, 30, 40, 100, 0}};
        disc.services.AddRomLink(100, "1001", 0, 0);
        disc.Add(s, digit);
        disc.Write();
        return disc.Ref(rin);
    }

    ov::testing::MediaDisc disc;
    std::string folder;
};

// The parent a sound window tells of its end.
class NoticeParent : public CWnd {
public:
    BOOL Make(CWnd* parent) {
        return Create(nullptr, "parent", WS_CHILD, CRect(0, 0, 10, 10), parent, 5);
    }
    int notices = 0;

protected:
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override {
        if (m == MM_MCINOTIFY && w == MCI_NOTIFY_SUCCESSFUL)
            ++notices;
        return CWnd::WindowProc(m, w, l);
    }
};

TEST_F(PlayersTest, ASoundTellsTheMainWindowWhenItStartsEndsStopsAndGoes) {
    if (!Movie("AU000042.MOV", {.seconds = 0.5, .video = false}))
        GTEST_SKIP() << "no ffmpeg tool";
    const CString path = "D:\\INFO_DAT\\AU000042.mov";
    NoticeParent parent;
    ASSERT_TRUE(parent.Make(&desk.frame));
    enum Way { kEnds, kStopped, kDestroyed };
    const struct {
        Way way;
        std::vector<LPARAM> states;
        int notices;
    } cases[] = {
        {kEnds, {1, 0}, 1},
        {kStopped, {1, 0}, 1},
        {kDestroyed, {1, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        PlayStates(); // what the case before left
        parent.notices = 0;
        auto win = std::make_unique<CQTAudioWin>();
        ASSERT_TRUE(win->Create(&parent));
        EXPECT_FALSE(win->IsWindowVisible());
        ASSERT_EQ(win->Play(path), 0);
        EXPECT_TRUE(win->IsSoundPlaying());
        ASSERT_FALSE(pl::mm::PlayLog().empty());
        EXPECT_EQ(pl::mm::PlayLog().back().source, "movie D:\\INFO_DAT\\AU000042.mov");
        desk.Advance(100);
        if (c.way == kEnds)
            desk.Advance(700);
        else if (c.way == kStopped)
            win->Stop();
        else
            win.reset();
        EXPECT_EQ(PlayStates(), c.states);
        EXPECT_EQ(parent.notices, c.notices);
        if (win) {
            EXPECT_FALSE(win->IsSoundPlaying());
        }
    }
    CQTAudioWin missing;
    ASSERT_TRUE(missing.Create(&parent));
    EXPECT_EQ(missing.Play("D:\\INFO_DAT\\AU000043.mov"), 1);
    EXPECT_TRUE(PlayStates().empty());
}

TEST_F(PlayersTest, PaletteNamesAndScenesThatDoNotPlay) {
    const struct {
        long rin;
        char digit;
        const char* palette;
        BOOL windowPalette;
        BOOL plays;
    } cases[] = {
        {3000061, '2', "VD000061.rgb", TRUE, TRUE},
        {3010061, '7', "QR000061.rgb", TRUE, FALSE},
        {3000065, '7', "QR000065.rgb", FALSE, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.palette);
        auto ref = Record(c.rin, c.digit);
        CGrfDocument doc;
        ASSERT_TRUE(doc.Open(ref.get(), FALSE));
        if (!ov::testing::MakeMovie(HostMoviePath(doc), {.seconds = 0.5}))
            GTEST_SKIP() << "no ffmpeg tool";
        CGrfMovieWin win;
        ASSERT_TRUE(win.Create(&doc, &desk.frame, CRect(0, 0, 256, 192)));
        EXPECT_STREQ(win.GetPaletteFileName().Right(12), c.palette);
        EXPECT_EQ(win.GetPaletteFileName().GetLength(), win.GetPath().GetLength());
        EXPECT_EQ(win.UsesWindowPalette(), c.windowPalette);
        win.Play();
        long flags = 0;
        ControllerInfoFlags(win.GetController(), &flags);
        EXPECT_EQ((flags & mcInfoIsPlaying) != 0, c.plays != FALSE);
        win.Stop();
        ControllerInfoFlags(win.GetController(), &flags);
        EXPECT_EQ(flags & mcInfoIsPlaying, 0);
    }
}

TEST_F(PlayersTest, AMoviePlaysToItsEndWithItsStatesAndHotSpotsCapture) {
    auto ref = Record(3000501, '2');
    CGrfDocument doc;
    ASSERT_TRUE(doc.Open(ref.get(), FALSE));
    if (!ov::testing::MakeMovie(HostMoviePath(doc), {.width = 128, .height = 96, .seconds = 1.0}))
        GTEST_SKIP() << "no ffmpeg tool";
    CMediaPlayers maker;
    std::unique_ptr<IMediaItemWindow> item(
        maker.MakeItemWindow(OV_MEDIA_VIDEO, doc, &desk.frame, CRect(0, 0, 256, 192)));
    ASSERT_TRUE(item);
    CWnd* w = item->GetWnd();
    w->ShowWindow(SW_SHOW);
    // The picture keeps its shape in the room, the bar under it.
    EXPECT_EQ(item->CalcSize(1000, 1000), CSize(234, 192));
    desk.frame.userMessages.clear();
    ASSERT_TRUE(item->Play());
    desk.Advance(300);
    EXPECT_EQ(PlayStates(), std::vector<LPARAM>{1});
    auto* movie = static_cast<CGrfMovieWin*>(w);
    EXPECT_GT(ControllerPositionMs(movie->GetController()), 250u);
    desk.Advance(1000);
    EXPECT_EQ(PlayStates(), std::vector<LPARAM>{0});
    EXPECT_EQ(ControllerPositionMs(movie->GetController()),
              ControllerDurationMs(movie->GetController()));

    // Into the hot spot: captured; within it: kept; out: released.
    const struct {
        int x, y;
        bool captured;
    } moves[] = {{5, 5, false}, {15, 15, true}, {20, 25, true}, {60, 60, false}};
    for (const auto& m : moves) {
        w->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(m.x, m.y));
        EXPECT_EQ(::GetCapture() == w->GetSafeHwnd(), m.captured) << m.x << "," << m.y;
    }
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    desk.Run();
    bool opened = false;
    for (auto& [m, wp, l] : desk.frame.userMessages)
        if (m == WM_OV_OPEN_REFERENCE && wp == idArticleWin) {
            opened = true;
            delete reinterpret_cast<CReference*>(l);
        }
    EXPECT_TRUE(opened);
}

TEST_F(PlayersTest, DamagedAndMissingMoviesGiveTheMessageAndNoWindow) {
    if (!Movie("GOOD.MOV", {.seconds = 0.5}))
        GTEST_SKIP() << "no ffmpeg tool";
    const std::string good = ov::testing::ReadHostFile(folder + "GOOD.MOV");
    const struct {
        long rin;
        std::string bytes; // empty: no file
    } cases[] = {
        {3000503, good.substr(0, 300)}, {3000504, std::string(5000, '\x7f')}, {3000505, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rin);
        disc.services.messages.clear();
        auto ref = Record(c.rin, '2');
        CGrfDocument doc;
        ASSERT_TRUE(doc.Open(ref.get(), FALSE));
        if (!c.bytes.empty())
            ov::testing::WriteHostFile(HostMoviePath(doc), c.bytes);
        CMediaPlayers maker;
        std::unique_ptr<IMediaItemWindow> item(
            maker.MakeItemWindow(OV_MEDIA_VIDEO, doc, &desk.frame, CRect(0, 0, 256, 192)));
        EXPECT_FALSE(item);
        ASSERT_EQ(disc.services.messages.size(), 1u);
        EXPECT_EQ(disc.services.messages[0].first, "Unable to create movie window.");
    }
}

// A bubble view of a picture whose middle is a "RESET" hot spot.
std::string BubbleBytes(const std::string& scratch) {
    pl::Surface pic(128, 64);
    pic.Fill(RECT{0, 0, 64, 64}, 0xC00000);
    pic.Fill(RECT{64, 0, 128, 64}, 0x0000C0);
    EXPECT_TRUE(pl::SavePng(pic, RECT{0, 0, 128, 64}, scratch));
    const std::string png = ov::testing::ReadHostFile(scratch);
    pl::bubble::BubFile f;
    f.fov = 60;
    f.hotSpots = {{"RESET", 54, 24, 74, 40}, {"Shore", 0, 0, 10, 10}};
    f.picture.assign(png.begin(), png.end());
    const auto bytes = pl::bubble::WriteBub(f);
    return {bytes.begin(), bytes.end()};
}

TEST_F(PlayersTest, ABubbleViewResetsOnItsResetSpotAndTakesItsPalette) {
    auto ref = Record(4050001, '9');
    CGrfDocument doc;
    ASSERT_TRUE(doc.Open(ref.get(), FALSE));
    const std::string bub = BubbleBytes(folder + "pic.png");
    ov::testing::WriteHostFile(HostMoviePath(doc), bub);
    CMediaPlayers maker;
    std::unique_ptr<IMediaItemWindow> item(
        maker.MakeItemWindow(OV_MEDIA_BUBBLE, doc, &desk.frame, CRect(0, 0, 200, 150)));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->Play());
    EXPECT_FALSE(item->GetPalette());
    desk.Run(); // the kit's notice that it has loaded
    CPalette* pal = item->GetPalette();
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->GetEntryCount(), 256);
    CWnd* w = item->GetWnd();
    w->ShowWindow(SW_SHOW);
    HIPX kit = CPhotoWin::GetKitHandle();
    auto view = [&] {
        double pan = 0, tilt = 0, fov = 0;
        ipxGetPTRZ(kit, &pan, &tilt, &fov);
        return std::make_tuple(pan, tilt, fov);
    };
    // Turned a little, a double click on the reset spot (now beside the middle)
    // brings back the start and is not taken as a zoom.
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 75));
    w->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 75));
    w->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(90, 75));
    EXPECT_NE(std::get<0>(view()), 0.0);
    w->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 75));
    EXPECT_EQ(view(), std::make_tuple(0.0, 0.0, 60.0));
    // Elsewhere the kit has the double click: it zooms in.
    w->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_LT(std::get<2>(view()), 60.0);

    // Going away lets the kit go.
    item.reset();
    EXPECT_EQ(ipxResetPTRZ(kit), IPX_ERR_BADHANDLE);

    // A damaged file: the reader is told, and nothing is made.
    ov::testing::WriteHostFile(HostMoviePath(doc), bub.substr(0, bub.size() - 7));
    disc.services.messages.clear();
    item.reset(maker.MakeItemWindow(OV_MEDIA_BUBBLE, doc, &desk.frame, CRect(0, 0, 200, 150)));
    EXPECT_FALSE(item);
    EXPECT_EQ(disc.services.messages.size(), 1u);
}

} // namespace

namespace {

// The frame's routing as far as the media window needs it: its history
// entries are kept by the router.
class Router : public CWnd {
public:
    std::vector<std::unique_ptr<COVStateObj>> history;
    CWnd* media = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_OPEN_REFERENCE && wParam == idMediaWin)
            return media->SendMessage(WM_OV_OPEN_REFERENCE, wParam, lParam);
        if (message == WM_OV_PUSH_STATE) {
            history.emplace_back(reinterpret_cast<COVStateObj*>(lParam));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The media display window with these players under the router.
class PlayingMediaWindow : public PlayersTest {
protected:
    void TearDown() override {
        win.reset();
        router.history.clear();
        if (router.m_hWnd)
            router.DestroyWindow();
        PlayersTest::TearDown();
    }
    void MakeWindow(int cy) {
        CMediaResourceMainWin::ResetRunState();
        ASSERT_TRUE(router.CreateEx(0, AfxRegisterWndClass(0), "router", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, desk.width, desk.height), nullptr, 0));
        win = std::make_unique<CMediaResourceMainWin>(&players);
        ASSERT_TRUE(win->Create(CRect(0, 0, desk.width, cy), &router));
        router.media = win.get();
        win->ShowWindow(SW_SHOW);
    }
    LRESULT Open(CReference* ref) {
        return win->SendMessage(
            WM_OV_OPEN_MEDIA, idMediaWin,
            reinterpret_cast<LPARAM>(new CMediaDisplayRef(ref, nullptr, FALSE)));
    }

    Router router;
    CMediaPlayers players;
    std::unique_ptr<CMediaResourceMainWin> win;
};

// The media display window with these players: a video record opens its
// movie, which plays to its end; a sound item plays its sound.
TEST_F(PlayingMediaWindow, TheMediaWindowShowsAndPlaysMoviesAndSounds) {
    auto video = Record(3000601, '2');
    GrfSource sound;
    sound.rin = 6000012;
    sound.title = "Rain";
    sound.thumbnail = ov::testing::TestGif(4, 4);
    sound.picture = ov::testing::TestGif(64, 64);
    disc.Add(sound, '4');
    disc.Write();
    {
        CGrfDocument doc;
        ASSERT_TRUE(doc.Open(video.get(), FALSE));
        if (!ov::testing::MakeMovie(HostMoviePath(doc),
                                    {.width = 160, .height = 120, .seconds = 1}))
            GTEST_SKIP() << "no ffmpeg tool";
    }
    desk.app->makeAudioWindow = [] { return new CQTAudioWin; };
    MakeWindow(desk.height - 40);
    ASSERT_TRUE(Open(video.get()));
    CQTWin* movie = nullptr;
    for (CWnd* c = win->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT))
        if (auto* m = dynamic_cast<CQTWin*>(c))
            movie = m;
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->IsWindowVisible());
    // Opening it started it.
    desk.Advance(500);
    EXPECT_EQ(PlayStates(), std::vector<LPARAM>{1});
    // The test pattern shows where the movie is, not the window's background.
    CRect r;
    movie->GetWindowRect(&r);
    const COLORREF bg = desk.Pixel(r.left - 3, r.top - 3);
    EXPECT_NE(desk.Pixel(r.left + r.Width() / 3, r.top + r.Height() / 3), bg);
    desk.Advance(1000);
    EXPECT_EQ(PlayStates(), std::vector<LPARAM>{0});
    // Played again at its end by the controller's button, it starts from the
    // start and the reader sees it move: the bar's thumb leaves the end.
    const CRect bar(r.left, r.bottom - 16, r.right, r.bottom);
    auto barPixels = [&] {
        std::vector<COLORREF> out;
        for (int x = bar.left; x < bar.right; ++x)
            out.push_back(desk.Pixel(x, bar.CenterPoint().y));
        return out;
    };
    const std::vector<COLORREF> atEnd = barPixels();
    desk.Screen().InjectClick(bar.left + 6, bar.CenterPoint().y);
    desk.Advance(300);
    EXPECT_EQ(PlayStates(), std::vector<LPARAM>{1});
    EXPECT_NE(barPixels(), atEnd);
    desk.Advance(1000);

    auto rain = disc.Ref(6000012);
    ov::testing::MakeMovie(folder + "SOUND/AU000012.MOV", {.seconds = 0.3, .video = false});
    ASSERT_TRUE(Open(rain.get()));
    desk.Run();
    auto log = pl::mm::PlayLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().source.find("AU000012.mov"), std::string::npos) << log.back().source;
}

// The media window's movie: shown with its palette file, kept whole within a
// low window, made large and small again by Enlarge and Reduce, and a scene
// let go while its disc is out and opened again once it is back.
TEST_F(PlayingMediaWindow, TheMediaWindowSizesItsMovieAndLetsAScenesDiscGo) {
    auto video = Record(3000071, '2');
    auto scene = Record(3010072, '7');
    std::string videoPath, scenePath;
    {
        CGrfDocument doc;
        ASSERT_TRUE(doc.Open(video.get(), FALSE));
        videoPath = HostMoviePath(doc);
        ASSERT_TRUE(doc.Open(scene.get(), FALSE));
        scenePath = HostMoviePath(doc);
    }
    if (!ov::testing::MakeMovie(videoPath, {.width = 160, .height = 120, .seconds = 1}) ||
        !ov::testing::MakeMovie(scenePath, {.seconds = 1}))
        GTEST_SKIP() << "no ffmpeg tool";
    // The palette file: colours from byte 212 on, entry 63 first, and four
    // bytes after them.
    std::string rgb(212, '\0');
    rgb += std::string("\x01\x02\x03\x00\xC8\x0A\x14\x00\x1E\x28\x32\x00", 12);
    rgb += std::string(4, '\0');
    ov::testing::WriteHostFile(videoPath.substr(0, videoPath.size() - 3) + "rgb", rgb);

    // Too low for the large movie place of its class.
    MakeWindow(420);
    auto movie = [&] { return static_cast<CQTWin*>(win->GetItemWindow()->GetWnd()); };
    ASSERT_TRUE(Open(video.get()));
    desk.Run();
    ASSERT_TRUE(win->GetItemWindow());
    PALETTEENTRY e[3]{};
    ASSERT_TRUE(win->GetPalette());
    win->GetPalette()->GetPaletteEntries(63, 3, e);
    EXPECT_EQ(std::make_tuple(e[1].peRed, e[1].peGreen, e[1].peBlue), std::make_tuple(200, 10, 20));
    EXPECT_EQ(std::make_tuple(e[2].peRed, e[2].peGreen, e[2].peBlue), std::make_tuple(30, 40, 50));

    // Large, yet whole: its bar is inside the room and drawn.
    EXPECT_TRUE(win->IsMovieLarge());
    CRect r;
    movie()->GetWindowRect(&r);
    EXPECT_LE(r.Height(), win->GetAvailableSize().cy);
    EXPECT_EQ(desk.Pixel(r.right - 30, r.bottom - 3), RGB(192, 192, 192));
    EXPECT_TRUE(win->GetButton(ID_MEDIA_REDUCE)->IsWindowVisible());
    EXPECT_FALSE(win->GetButton(ID_MEDIA_ENLARGE)->IsWindowVisible());
    win->SendMessage(WM_COMMAND, ID_MEDIA_REDUCE, 0);
    desk.Run();
    EXPECT_FALSE(win->IsMovieLarge());
    CRect small;
    movie()->GetWindowRect(&small);
    EXPECT_LE(small.Width(), 256);
    EXPECT_LT(small.Height(), r.Height());
    EXPECT_TRUE(win->GetButton(ID_MEDIA_ENLARGE)->IsWindowVisible());
    EXPECT_FALSE(win->GetButton(ID_MEDIA_REDUCE)->IsWindowVisible());
    win->SendMessage(WM_COMMAND, ID_MEDIA_ENLARGE, 0);
    desk.Run();
    EXPECT_TRUE(win->IsMovieLarge());

    // A movie only stops while another disc is in; a scene lets its file go.
    win->PlayPending();
    win->SendMessage(WM_OV_DISC_CHANGE, 2, 1);
    long flags = 1;
    ControllerInfoFlags(movie()->GetController(), &flags);
    EXPECT_EQ(flags & mcInfoIsPlaying, 0);
    EXPECT_TRUE(movie()->HasMovie());
    ASSERT_TRUE(Open(scene.get()));
    desk.Run();
    ASSERT_TRUE(movie()->IsQTVR());
    for (int round = 0; round < 2; ++round) {
        win->SendMessage(WM_OV_DISC_CHANGE, 2, 1);
        EXPECT_FALSE(movie()->HasMovie());
        win->SendMessage(WM_OV_DISC_CHANGE, 1, 1);
        EXPECT_TRUE(movie()->HasMovie());
    }
}

} // namespace
