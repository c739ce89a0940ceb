// Browsing at random by input alone on the headless desktop, over a sample
// disc the content tools make from the article corpus: Browse Orvalen on the
// start screen, a category chosen from its list, Random pressed three times,
// Back twice on the toolbar, and a drawn article opened; at the three screen
// sizes.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "browse/wanderlane/WanderlaneMainWin.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/BrowseWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "program/toolbar/OVToolbar.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "ui/thumbs/Thumbnail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

using ov::testing::RoadScreen;

using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadBrowse, 0>;

// The disc and the browse data are made once for the three sizes.
ov::testing::TempDir* g_disc = nullptr;

// The disc, tables and browse list are built once into g_disc. SetUp copies or converts them into
// each test's own drives, so every size starts from the same data.
class BrowseRoad : public ::testing::TestWithParam<SIZE> {
protected:
    static void SetUpTestSuite() {
        g_disc = new ov::testing::TempDir();
        const std::string disc = g_disc->path() + "/disc", scratch = g_disc->path() + "/scratch";
        const std::string tables = g_disc->path() + "/db";
        fs::create_directories(tables);
        // The browse tool is given this copy of the tables, and SetUp writes the database from the
        // same copy, so the list and the database agree on their articles.
        for (const auto& e : fs::directory_iterator(OV_CORPUS_DIR "/db"))
            fs::copy_file(e.path(), tables + "/" + e.path().filename().string());
        ov::testing::BuildSampleDisc(disc, scratch);
        ov::testing::RunContentTool(OV_OVBROWSE,
                                    {"--articles", OV_CORPUS_DIR "/articles", "--categories",
                                     OV_CORPUS_DIR "/browse/categories.tsv", "--db-corpus", tables,
                                     "--list", g_disc->path() + "/Wlshow.dat"},
                                    scratch);
    }
    static void TearDownTestSuite() {
        delete g_disc;
        g_disc = nullptr;
    }
    void SetUp() override {
        const SIZE size = GetParam();
        ov::testing::OpenRoadDesktop(size.cx, size.cy);
        ov::testing::InstallRoadDisc(drives, g_disc->path() + "/disc",
                                     ov::testing::RoadLibrary(size.cx));
        const std::string program = drives.programFolder();
        // Only the .dat is named to the browse tool, but the .ndx must have been written beside
        // it, or this copy throws.
        for (const char* f : {"Wlshow.dat", "Wlshow.ndx"})
            fs::copy_file(g_disc->path() + "/" + f, program + "/" + f,
                          fs::copy_options::overwrite_existing);
        ov::authoring::WriteMainDatabase(program + "/ov01k7.mdb",
                                         ov::authoring::ReadCorpusFolder(g_disc->path() + "/db"));
    }
    void TearDown() override {
        // The program may be null if setup stopped early; CloseRoadDesktop then only clears the
        // desktop's state.
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        ov::testing::FinishRoadDesktop();
    }
    static void Run() { ov::testing::RoadRun(); }
    // A click at a reader's pace: never the second half of a double-click.
    static void ClickAt(CWnd* w, CPoint client) {
        w->ClientToScreen(&client);
        // Moves the clock on 700 ms before clicking, so that repeated presses of Random count as
        // separate single clicks.
        ov::testing::RoadPacedClickAt(client);
    }
    static void ClickOn(CWnd* w) {
        CRect r;
        w->GetClientRect(&r);
        ClickAt(w, r.CenterPoint());
    }
    // Saves the desktop when OV_BROWSE_SHOTS names a folder (for looking at).
    void Shot(const char* name) {
        ov::testing::RoadShot("OV_BROWSE_SHOTS",
                              std::string(name) + "-" + std::to_string(GetParam().cx));
    }
    CWanderlaneMainWin* Browse() {
        return dynamic_cast<CWanderlaneMainWin*>(app->GetMainWindow()->GetWanderlaneMainWin(FALSE));
    }
    // Copies the article numbers out in the order shown, so that a draw can still be compared
    // after the window has replaced its results.
    std::vector<long> Shown() {
        std::vector<long> rins;
        for (const CWanderlaneResult& r : Browse()->GetResults())
            rins.push_back(r.m_rin.GetNumber());
        return rins;
    }

    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_P(BrowseRoad, ACategoryThreeDrawsBackTwiceAndAnArticle) {
    app = std::make_unique<RoadApp>();
    app->SetCurrentHandles();
    ASSERT_TRUE(app->InitInstance()) << (app->messages.empty() ? "" : app->messages.front());
    Run();
    CWanderlaneMainWin* browse = Browse();
    // The window exists only if start-screen button 0, the one this RoadApp presses, led to
    // Browse.
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(app->GetMainWindow()->GetCurrentFeatureWin(), browse);
    EXPECT_TRUE(browse->IsWelcomeShown());
    Shot("browse-1-welcome");

    // Geography from the category list.
    ClickOn(&browse->GetCategoryChooser());
    ASSERT_TRUE(browse->GetCategoryList().IsWindowVisible());
    CListBox* box = browse->GetCategoryList().GetListBox();
    CRect row;
    // Row 1 is the second row, counted from 0. Its rectangle is in the list box's client
    // coordinates, which is what ClickAt expects.
    box->GetItemRect(1, &row);
    ClickAt(box, row.CenterPoint());
    // The category number is the row's index in the list, so both are 1 here.
    EXPECT_EQ(browse->GetCategory(), 1);
    EXPECT_EQ(std::string(browse->GetCategoryChooser().GetText()), "Geography");

    // Random three times: each draw is Geography's.
    std::vector<std::vector<long>> draws;
    for (int i = 0; i < 3; ++i) {
        ClickOn(&browse->GetRandomButton());
        // Without this an empty draw would pass, since the loop below would have nothing to check.
        ASSERT_FALSE(browse->GetResults().empty()) << i;
        for (const CWanderlaneResult& r : browse->GetResults())
            EXPECT_EQ(std::string(r.m_strCategory), "GEO");
        // After the loop draws[2] is the draw on screen, and the two before it are what Back has
        // to bring up again.
        draws.push_back(Shown());
    }
    EXPECT_GT(browse->GetThumbnailCount(), 0);
    Shot("browse-2-drawn");

    // Back twice on the toolbar: the first draw again.
    COVToolbar* toolbar = app->GetMainWindow()->GetToolbar();
    ClickOn(toolbar->GetButton(COVToolbar::idGoBack));
    // The comparison covers the order as well as the articles: Back must restore the earlier draw,
    // not make a new one.
    EXPECT_EQ(Shown(), draws[1]);
    ClickOn(toolbar->GetButton(COVToolbar::idGoBack));
    EXPECT_EQ(Shown(), draws[0]);
    Shot("browse-3-back");

    // An article of the draw opened from its thumbnail.
    CThumbnail* article = nullptr;
    // Stops at the first thumbnail that stands for an article. A thumbnail may be missing, have no
    // reference or stand for other media, so each is tested before use.
    for (int i = 0; i < browse->GetThumbnailCount() && !article; ++i)
        if (CThumbnail* t = browse->GetThumbnail(i))
            if (t->GetReference() && t->GetReference()->GetMediaType() == OV_MEDIA_ARTICLE)
                article = t;
    ASSERT_NE(article, nullptr);
    // Read before the click, because the thumbnail may not outlast the change of window. It serves
    // only to name the article if the check below fails.
    const long rin = article->GetReference()->GetRin();
    ClickOn(article);
    // The clock stands still unless moved, so the article window is given 1200 ms to open before
    // the frame is asked what it shows.
    pl::user::AdvanceTime(1200);
    Run();
    CWnd* shown = app->GetMainWindow()->GetCurrentFeatureWin();
    ASSERT_NE(shown, nullptr);
    // The control ID tells which kind of window is current; it does not show which article is in
    // it.
    EXPECT_EQ(shown->GetDlgCtrlID(), static_cast<int>(idArticleWin)) << rin;
    Shot("browse-4-article");
    // Every message box is answered OK unseen, so this is where an unexpected one makes the test
    // fail.
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

// Each size runs as a case of its own, named by width, such as w800.
INSTANTIATE_TEST_SUITE_P(Sizes, BrowseRoad,
                         ::testing::Values(SIZE{640, 480}, SIZE{800, 600}, SIZE{1024, 768}),
                         [](const ::testing::TestParamInfo<SIZE>& i) {
                             return "w" + std::to_string(i.param.cx);
                         });

} // namespace
