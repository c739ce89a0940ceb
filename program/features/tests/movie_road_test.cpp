// Movies, sounds and bubble views by input alone on the headless desktop,
// over a sample disc with the pictures and movies the content tools make
// from packaged photographs (ffmpeg, espeak-ng): an article found from the
// start screen, its film strip rolled out, the video opened from it and
// played to its end with the bar's thumb moving, then played again from the
// start by the bar's button; a sound item in an article's text played by a
// click; a bubble view turned by dragging and turned back by a double click
// on its RESET spot.
#include "articles/panes/ArticleMediaStrip.h"
#include "articles/textpane/ArticleTextPane.h"
#include "articles/window/ArticleMainWin.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/players/PhotoWin.h"
#include "media/players/QTWin.h"
#include "media/thumbs/MiniArtThumb.h"
#include "platform/movie/movies.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/MediaWindows.h"
#include "program/features/SearchWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/toolbar/OVToolbar.h"
#include "testing/drive_fixture.h"
#include "ui/thumbs/MediaListThumbnail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using ov::testing::RoadScreen;

using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadSearch | ov::testing::kRoadMedia>;

class MovieRoad : public ::testing::Test {
protected:
    // Making the movies takes a while: the disc is made once and copied.
    static void SetUpTestSuite() {
        if (!ov::testing::MissingMediaSources().empty())
            return;
        s_made = std::make_unique<ov::testing::TempDir>();
        ov::testing::BuildMediaSampleDisc(*s_made / "disc", *s_made / "scratch");
        s_ok = !::testing::Test::HasFatalFailure();
    }
    static void TearDownTestSuite() { s_made.reset(); }

    void SetUp() override {
        const std::string missing = ov::testing::MissingMediaSources();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        ASSERT_TRUE(s_ok) << "the sample disc could not be made";
        ov::testing::OpenRoadDesktop(1024, 768);
        CMediaResourceMainWin::ResetRunState();
        ov::testing::InstallRoadDisc(drives, *s_made / "disc", "ov_res2.dll");
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
        app = std::make_unique<RoadApp>();
        app->SetCurrentHandles();
        ASSERT_TRUE(app->InitInstance());
        Run();
    }
    void TearDown() override {
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        ov::testing::FinishRoadDesktop();
    }
    static void Run() { ov::testing::RoadRun(); }
    static void Wait(UINT ms) { ov::testing::RoadWait(ms); }
    static void ClickAt(CPoint p) { ov::testing::RoadSteppedClickAt(p); }
    void DoubleClickAt(CPoint p) {
        Wait(700);
        RoadScreen().InjectMouseMove(p.x, p.y);
        RoadScreen().InjectClick(p.x, p.y);
        RoadScreen().InjectClick(p.x, p.y);
        Run();
    }
    static void ClickOn(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        ClickAt(r.CenterPoint());
    }
    static void Key(UINT vk) { ov::testing::RoadKey(vk); }
    // Saves the desktop when OV_MOVIE_SHOTS names a folder (for looking at).
    static void Shot(const char* name) { ov::testing::RoadShot("OV_MOVIE_SHOTS", name); }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    CArticleMainWin* Article() {
        return dynamic_cast<CArticleMainWin*>(Frame()->GetArticleMainWin());
    }
    // Types a word into the Topics box the start screen opened and opens its article.
    void OpenArticle(const char* word, long nRin) {
        ov::testing::RoadType(word);
        Key(VK_RETURN);
        ASSERT_NE(Article(), nullptr);
        ASSERT_EQ(Article()->GetArticleRin(), nRin);
    }
    // The article's media item nIndex, opened from its film strip by a
    // double click: the media window showing it.
    CMediaResourceMainWin* OpenFromFilmStrip(int nIndex) {
        // The search tab goes away by its button; the film strip rolls out.
        ClickOn(Frame()->GetToolbar()->GetButton(COVToolbar::idSearch));
        CArticleMediaStrip* strip = Article()->GetMediaStrip();
        if (!strip || !strip->GetFilm()) {
            ADD_FAILURE() << "no film strip";
            return nullptr;
        }
        ClickOn(strip->GetRollTop());
        Wait(1500);
        Shot("strip");
        CMediaListThumbnail* thumb = nullptr;
        for (CWnd* c = strip->GetFilm()->GetWnd()->GetWindow(GW_CHILD); c;
             c = c->GetWindow(GW_HWNDNEXT))
            if (auto* t = dynamic_cast<CMediaListThumbnail*>(CWnd::FromHandlePermanent(c->m_hWnd)))
                if (t->GetIndex() == nIndex)
                    thumb = t;
        if (!thumb) {
            ADD_FAILURE() << "no thumbnail " << nIndex;
            return nullptr;
        }
        CRect r;
        thumb->GetWindowRect(&r);
        DoubleClickAt(r.CenterPoint());
        auto* media = dynamic_cast<CMediaResourceMainWin*>(Frame()->GetCurrentFeatureWin());
        EXPECT_NE(media, nullptr);
        return media;
    }
    // The bar under the movie as the desktop shows it.
    std::vector<COLORREF> Bar(const CRect& movie) {
        std::vector<COLORREF> out;
        for (int x = movie.left; x < movie.right; ++x)
            out.push_back(pl::XrgbToColorref(RoadScreen().Pixel(x, movie.bottom - 8)));
        return out;
    }
    std::vector<uint32_t> Pixels(const CRect& r) {
        GdiFlush();
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom; y += 4)
            for (int x = r.left; x < r.right; x += 4)
                out.push_back(RoadScreen().Pixel(x, y));
        return out;
    }

    static std::unique_ptr<ov::testing::TempDir> s_made;
    static bool s_ok;
    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

std::unique_ptr<ov::testing::TempDir> MovieRoad::s_made;
bool MovieRoad::s_ok = false;

TEST_F(MovieRoad, AVideoFromTheFilmStripPlaysToItsEndAndAgain) {
    OpenArticle("volcano", 100004);
    CMediaResourceMainWin* media = OpenFromFilmStrip(1); // the article's second item: its video
    ASSERT_NE(media, nullptr);
    ASSERT_NE(media->GetItemWindow(), nullptr);
    auto* movie = dynamic_cast<CQTWin*>(media->GetItemWindow()->GetWnd());
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(movie->HasMovie());
    CRect shown;
    movie->GetWindowRect(&shown);
    const std::vector<COLORREF> start = Bar(shown);
    Wait(2000);
    Shot("movie-2-playing");
    const uint32_t at = ControllerPositionMs(movie->GetController());
    EXPECT_GT(at, 1000u);
    const std::vector<COLORREF> playing = Bar(shown);
    EXPECT_NE(playing, start) << "the bar's thumb moves";
    Wait(ControllerDurationMs(movie->GetController()));
    EXPECT_EQ(ControllerPositionMs(movie->GetController()),
              ControllerDurationMs(movie->GetController()));
    const std::vector<COLORREF> end = Bar(shown);
    EXPECT_NE(end, playing);
    Shot("movie-3-end");

    // Its button plays it again from the start, and the reader sees it move.
    ClickAt(CPoint(shown.left + 6, shown.bottom - 8));
    Wait(1000);
    const uint32_t again = ControllerPositionMs(movie->GetController());
    EXPECT_GT(again, 0u);
    EXPECT_LT(again, 2500u);
    EXPECT_NE(Bar(shown), end);
    Shot("movie-4-again");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_F(MovieRoad, ASoundInTheTextPlaysWhenClicked) {
    OpenArticle("volcano", 100004);
    CArticleTextPane* pane = Article()->GetTextPane();
    ASSERT_NE(pane, nullptr);
    int line = -1;
    for (int i = 0; i < pane->GetLineCount() && line < 0; ++i)
        if (pane->GetLine(i).kind == kSoundItemLine)
            line = i;
    ASSERT_GE(line, 0);
    CRect text;
    pane->GetClientRect(&text);
    pane->ClientToScreen(&text);
    // The text takes the keys after a click in it; the arrow brings the line into view.
    ClickAt(CPoint(text.right - 20, text.top + 4));
    const int visible = text.Height() / pane->GetLineHeight();
    for (int n = 0; n < 100 && line - pane->GetTopLine() >= visible - 1; ++n)
        Key(VK_DOWN);
    const int row = line - pane->GetTopLine();
    ASSERT_GE(row, 0);
    ASSERT_LT(row, visible - 1);
    pl::mm::ClearPlayLog();
    const uint64_t clicked = pl::clock::NowMs();
    ClickAt(CPoint(text.left + 40, text.top + row * pane->GetLineHeight() + 8));
    Wait(300);
    Shot("sound-1-playing");
    EXPECT_TRUE(pane->IsSoundPlaying());
    std::vector<pl::mm::PlayRecord> log = pl::mm::PlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].source.find("AU000102.mov"), std::string::npos) << log[0].source;
    EXPECT_GE(log[0].startMs, clicked);
    EXPECT_FALSE(log[0].endMs.has_value());
    ASSERT_GT(log[0].format.rate, 0u);
    ASSERT_GT(log[0].format.FrameBytes(), 0u);
    const uint64_t ms =
        log[0].samples.size() * 1000u / log[0].format.FrameBytes() / log[0].format.rate;
    EXPECT_GT(ms, 500u) << "the spoken caption";
    // Its caption comes up under it, as the sound's own record has it.
    auto* caption = dynamic_cast<CMiniArtThumb*>(pane->GetCaptionView());
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->IsWindowVisible());
    std::string words; // a word keeps the blank after it
    for (const MiniArtWord& w : caption->GetWords())
        words += std::string(w.text);
    EXPECT_EQ(words, "The rumble of an eruption");

    // Played to its end: the recorder closes it, the pane knows it stopped.
    Wait(static_cast<UINT>(ms) + 500);
    log = pl::mm::PlayLog();
    ASSERT_EQ(log.size(), 1u);
    ASSERT_TRUE(log[0].endMs.has_value());
    EXPECT_FALSE(log[0].stopped);
    EXPECT_FALSE(pane->IsSoundPlaying());
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_F(MovieRoad, ABubbleViewTurnsByDraggingAndBackByDoubleClick) {
    OpenArticle("earth", 100017);
    CMediaResourceMainWin* media = OpenFromFilmStrip(4); // the starry sky
    ASSERT_NE(media, nullptr);
    ASSERT_NE(media->GetItemWindow(), nullptr);
    auto* bubble = dynamic_cast<CPhotoWin*>(media->GetItemWindow()->GetWnd());
    ASSERT_NE(bubble, nullptr);
    Wait(200);
    CRect shown;
    bubble->GetWindowRect(&shown);
    ASSERT_GT(shown.Width(), 100);
    double pan0 = 0, tilt0 = 0, fov0 = 0;
    ASSERT_EQ(ipxGetPTRZ(CPhotoWin::GetKitHandle(), &pan0, &tilt0, &fov0), IPX_OK);
    const std::vector<uint32_t> first = Pixels(shown);
    Shot("bubble-1-start");

    // A drag to the right and down turns the view left and up.
    const CPoint centre = shown.CenterPoint();
    Wait(700);
    RoadScreen().InjectMouseMove(centre.x, centre.y);
    RoadScreen().InjectMouseButton(centre.x, centre.y, 0, true);
    Run();
    for (int step = 1; step <= 6; ++step) {
        RoadScreen().InjectMouseMove(centre.x + step * 10, centre.y + step * 4);
        Run();
    }
    RoadScreen().InjectMouseButton(centre.x + 60, centre.y + 24, 0, false);
    Wait(100);
    Shot("bubble-2-turned");
    double pan = 0, tilt = 0, fov = 0;
    ASSERT_EQ(ipxGetPTRZ(CPhotoWin::GetKitHandle(), &pan, &tilt, &fov), IPX_OK);
    const double turned = std::remainder(pan0 - pan, 360.0);
    EXPECT_NEAR(turned, 60.0 * fov0 / shown.Width(), 2.0);
    EXPECT_GT(tilt, tilt0);
    EXPECT_EQ(fov, fov0);
    EXPECT_NE(Pixels(shown), first) << "the turned view is drawn";

    // Straight ahead is still on RESET: a double click there turns it back.
    DoubleClickAt(centre);
    Wait(100);
    Shot("bubble-3-reset");
    ASSERT_EQ(ipxGetPTRZ(CPhotoWin::GetKitHandle(), &pan, &tilt, &fov), IPX_OK);
    EXPECT_EQ(pan, pan0);
    EXPECT_EQ(tilt, tilt0);
    EXPECT_EQ(fov, fov0);
    EXPECT_EQ(Pixels(shown), first);

    // Off the spot, a double click goes on to the kit, which zooms in.
    DoubleClickAt(CPoint(shown.left + 8, shown.top + 8));
    Wait(100);
    Shot("bubble-4-zoomed");
    ASSERT_EQ(ipxGetPTRZ(CPhotoWin::GetKitHandle(), &pan, &tilt, &fov), IPX_OK);
    EXPECT_LT(fov, fov0);
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

} // namespace
