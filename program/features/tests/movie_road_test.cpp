// A movie by input alone on the headless desktop, over a sample disc with
// the pictures and movies the content tools make from packaged photographs
// (ffmpeg, espeak-ng): an article found from the start screen, its film strip
// rolled out, the video opened from it and played to its end with the bar's
// thumb moving, then played again from the start by the bar's button.
#include "articles/panes/ArticleMediaStrip.h"
#include "articles/window/ArticleMainWin.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/players/QTWin.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/movie/movies.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/MediaWindows.h"
#include "program/features/SearchWindows.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "program/toolbar/OVToolbar.h"
#include "search/engine/SearchEngine.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "ui/thumbs/MediaListThumbnail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const char kEarth[] = "/usr/share/xplanet/images/earth.jpg";
const char kWallpapers[] = "/usr/share/backgrounds";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

pl::HeadlessScreen& Screen() {
    return static_cast<pl::HeadlessScreen&>(pl::GetScreen());
}

class RoadApp : public COVApp {
public:
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override {
        messages.push_back(prompt ? prompt : "");
        return IDOK;
    }
    std::vector<std::string> messages;

protected:
    void OnStartScreenWaiting() override {
        CMainMenuWnd* menu = GetMainMenu();
        ASSERT_NE(menu, nullptr);
        const MenuButtonRecord& r = menu->GetRecord(3); // Topics
        CPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        menu->ClientToScreen(&centre);
        Screen().InjectMouseMove(centre.x, centre.y);
        Screen().InjectClick(centre.x, centre.y);
    }
    CBaseWindow* MakeFrame() override {
        CBaseWindow* frame = COVApp::MakeFrame();
        RegisterArticleWindows(*frame);
        RegisterSearchWindows(*frame, GetSearchEngine());
        RegisterMediaWindows(*frame);
        return frame;
    }
};

class MovieRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kEarth) || !fs::is_directory(kWallpapers) ||
            std::system("command -v ffmpeg >/dev/null && command -v espeak-ng >/dev/null") != 0)
            GTEST_SKIP() << "the packaged pictures, ffmpeg or espeak-ng are missing";
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        pl::clock::UseVirtual(true);
        pl::mm::SetAudioSink(pl::mm::MakeRecordingSink());
        ResetMainMenuState();
        CMediaResourceMainWin::ResetRunState();
        const std::string disc = drives.discRoot();
        const std::string scratch = drives.dir() / "scratch";
        const std::string records = drives.dir() / "records";
        fs::create_directories(scratch);
        fs::create_directories(records);
        auto run = [&](const std::string& tool, std::vector<std::string> args) {
            const ov::testing::ProgramRun r = ov::testing::RunProgram(tool, args, scratch);
            ASSERT_EQ(r.code, 0) << tool << ": " << r.err;
        };
        run(OV_OVDISC,
            {disc, "--libraries", OV_RESOURCE_DIR, "--texts", OV_TEXT_DIR, "--label", "OV01K7MS"});
        run(OV_OVMEDIA, {"--earth", kEarth, "--wallpapers", kWallpapers, "--out", records});
        run(OV_OVARTICLES, {"--disc", disc, "--media", records});
        run(OV_OVKEYWORD, {"--disc", disc});
        run(OV_OVSUBJECT, {"--disc", disc});
        run(OV_OVMOVIES, {"--disc", disc, "--earth", kEarth, "--wallpapers", kWallpapers});
        fs::copy_file(disc + "/INFO_DAT/TITLELNK.DAT", drives.programFolder() + "/TITLELNK.DAT",
                      fs::copy_options::overwrite_existing);
        drives.File('C', "OV01K7MS/ov_res2.dll",
                    ReadFile(std::string(OV_RESOURCE_DIR) + "/ov_res2.dll"));
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
    }
    void TearDown() override {
        if (app) {
            if (CWnd* main = app->m_pMainWnd)
                main->DestroyWindow();
            app->ExitInstance();
        }
        ResetMainMenuState();
        app.reset();
        CWnd::DeleteTempMap();
        pl::user::Reset();
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(false);
    }
    void Run() { pl::user::RunUntilIdle(); }
    void Wait(UINT ms) {
        for (UINT t = 0; t < ms; t += 50) {
            pl::user::AdvanceTime(50);
            Run();
        }
    }
    void ClickAt(CPoint p) {
        Wait(700);
        Screen().InjectMouseMove(p.x, p.y);
        Run();
        Screen().InjectClick(p.x, p.y);
        Run();
    }
    void ClickOn(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        ClickAt(r.CenterPoint());
    }
    void Shot(const char* name) {
        const char* dir = std::getenv("OV_MOVIE_SHOTS");
        if (!dir || !*dir)
            return;
        GdiFlush();
        Screen().SavePng(std::string(dir) + "/" + name + ".png");
    }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    CArticleMainWin* Article() {
        return dynamic_cast<CArticleMainWin*>(Frame()->GetArticleMainWin());
    }
    // The bar under the movie as the desktop shows it.
    std::vector<COLORREF> Bar(const CRect& movie) {
        std::vector<COLORREF> out;
        for (int x = movie.left; x < movie.right; ++x)
            out.push_back(pl::XrgbToColorref(Screen().Pixel(x, movie.bottom - 8)));
        return out;
    }

    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_F(MovieRoad, AVideoFromTheFilmStripPlaysToItsEndAndAgain) {
    app = std::make_unique<RoadApp>();
    app->SetCurrentHandles();
    ASSERT_TRUE(app->InitInstance());
    Run();
    for (const char* p = "volcano"; *p; ++p)
        Screen().InjectChar(static_cast<BYTE>(*p));
    Screen().InjectKey(VK_RETURN, true);
    Screen().InjectKey(VK_RETURN, false);
    Run();
    ASSERT_NE(Article(), nullptr);
    ASSERT_EQ(Article()->GetArticleRin(), 100004);
    // The search tab goes away by its button; the film strip rolls out.
    ClickOn(Frame()->GetToolbar()->GetButton(COVToolbar::idSearch));
    CArticleMediaStrip* strip = Article()->GetMediaStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->GetFilm(), nullptr);
    ClickOn(strip->GetRollTop());
    Wait(1500);
    Shot("movie-1-strip");
    CMediaListThumbnail* video = nullptr;
    for (CWnd* c = strip->GetFilm()->GetWnd()->GetWindow(GW_CHILD); c;
         c = c->GetWindow(GW_HWNDNEXT))
        if (auto* t = dynamic_cast<CMediaListThumbnail*>(CWnd::FromHandlePermanent(c->m_hWnd)))
            if (t->GetIndex() == 1) // the article's second item: its video
                video = t;
    ASSERT_NE(video, nullptr);
    CRect r;
    video->GetWindowRect(&r);
    Wait(700);
    Screen().InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
    Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    Run();

    auto* media = dynamic_cast<CMediaResourceMainWin*>(Frame()->GetCurrentFeatureWin());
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

} // namespace
