// The timeline by input alone on the headless desktop, over a sample disc whose
// eras and items come from the dated calendars the calendar package installs:
// Erascope on the start screen, the dial turned to a decade, GO, a thumbnail
// opened, and Back restoring the dial's result.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "browse/erascope/ESStateObj.h"
#include "browse/erascope/EradialWnd.h"
#include "browse/erascope/ErascopeChoiceWnd.h"
#include "browse/erascope/ErascopeIds.h"
#include "browse/erascope/ErascopeMainWin.h"
#include "browse/erascope/ThumbView.h"
#include "browse/erascope/TimeStatWnd.h"
#include "core/data/Reference.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/ErascopeWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/DibButton.h"
#include "ui/lists/OVListWindow.h"
#include "ui/thumbs/Thumbnail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Folder of the calendar files; calendar.history in it decides whether the suite can run at all.
constexpr const char* kCalendars = "/usr/share/calendar";

using ov::testing::RoadScreen;

using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadErascope, 6>;

// Shared by the whole suite and built once. Null also serves as the flag for missing calendars,
// which SetUp and TearDown both test.
ov::testing::TempDir* g_disc = nullptr;

// The disc belongs to the suite, while the desktop, the drives and the program are made anew for
// each test, so a test must not write to the shared disc folder.
class ErascopeRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Returning here leaves g_disc null, which SetUp turns into a skip instead of a failure.
        if (!fs::exists(std::string(kCalendars) + "/calendar.history"))
            return;
        g_disc = new ov::testing::TempDir();
        const std::string root = g_disc->path();
        const std::string disc = root + "/disc", scratch = root + "/scratch";
        // copy_file does not create folders, so db has to exist before the tables are copied into
        // it.
        fs::create_directories(root + "/db");
        // The tools below are handed these copies, which keeps the source corpus out of their
        // reach.
        fs::copy(OV_ARTICLE_CORPUS, root + "/articles", fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(OV_TABLE_CORPUS))
            fs::copy_file(e.path(), root + "/db/" + e.path().filename().string());
        ov::testing::SampleDiscExtras extras;
        extras.corpus = root + "/articles";
        extras.dates = root + "/dates.tsv";
        // The hook captures the local paths by reference, so it may only run while this function
        // is still active. It names the same articles, tables and dates paths that the other steps
        // use.
        extras.beforeArticles = [&] {
            const std::string cal = kCalendars;
            ov::testing::RunContentTool(
                OV_OVHISTORY,
                {"--calendar", cal + "/calendar.history", "--calendar", cal + "/calendar.music",
                 "--calendar", cal + "/calendar.birthday", "--disc", disc, "--articles",
                 root + "/articles", "--tables", root + "/db", "--dates", root + "/dates.tsv"},
                scratch);
        };
        ov::testing::BuildSampleDisc(disc, scratch, extras);
        // Comes after the disc build because it reads root/db, the folder the history tool is
        // given as its tables.
        ov::testing::RunContentTool(OV_OVDBWRITER, {root + "/ov01k7.mdb", root + "/db"}, scratch);
    }
    static void TearDownTestSuite() {
        delete g_disc;
        // With the pointer cleared, a repeated run that finds no calendars skips instead of using
        // a deleted folder.
        g_disc = nullptr;
    }
    void SetUp() override {
        if (!g_disc)
            GTEST_SKIP() << "the calendar package is not installed";
        ov::testing::OpenRoadDesktop(800, 600);
        ov::testing::InstallRoadDisc(drives, g_disc->path() + "/disc", "ov_res1.dll");
        // Without overwrite_existing the copy would throw if the program folder already held a
        // database of this name.
        fs::copy_file(g_disc->path() + "/ov01k7.mdb", drives.programFolder() + "/ov01k7.mdb",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped, and then no desktop was opened.
        if (!g_disc)
            return;
        // The program must still exist while its desktop is closed, so it is destroyed only
        // afterwards. The pointer is null if a test stopped before creating it.
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        ov::testing::FinishRoadDesktop();
    }
    static void Run() { ov::testing::RoadRun(); }
    static void Type(const char* text) { ov::testing::RoadTypeKeys(text); }
    static void ClickAt(CWnd* w, CPoint client) { ov::testing::RoadClickIn(w, client); }
    // GetClientRect answers in the window's own coordinates, which ClickAt expects, so no
    // conversion is needed: a client area of 60 by 20 is clicked at (30, 10).
    static void ClickOn(CWnd* w) {
        CRect r;
        w->GetClientRect(&r);
        ClickAt(w, r.CenterPoint());
    }
    // Saves the desktop when OV_ERASCOPE_SHOTS names a folder (for looking at).
    static void Shot(const char* name) { ov::testing::RoadShot("OV_ERASCOPE_SHOTS", name); }
    // Null when there is no timeline window or it is of another type, so callers check before use.
    CErascopeMainWin* Erascope() {
        return dynamic_cast<CErascopeMainWin*>(app->GetMainWindow()->GetErascopeMainWin());
    }

    // Declared before app so that the drives outlive the program, as members are destroyed in
    // reverse order.
    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_F(ErascopeRoad, DecadeThumbnailAndBack) {
    app = std::make_unique<RoadApp>();
    app->SetCurrentHandles();
    // Initialisation can fail without any message, so front() is reached only when the list has
    // one.
    ASSERT_TRUE(app->InitInstance()) << (app->messages.empty() ? "" : app->messages.front());
    Run();
    CErascopeMainWin* es = Erascope();
    ASSERT_NE(es, nullptr);
    EXPECT_EQ(app->GetMainWindow()->GetCurrentFeatureWin(), es);
    CEradialWnd* dial = es->GetDial();
    ASSERT_TRUE(dial && dial->IsWindowVisible());
    EXPECT_TRUE(es->GetView()->IsWelcome());
    EXPECT_GE(dial->GetEraData().GetEraCount(), 6u);
    Shot("erascope-1-welcome");

    // 1955 typed into the year, DECADE (the 1950's), the up arrow once (the
    // 1960's) and GO.
    ClickOn(dial->GetYearEdit());
    // Keys go to the window with the focus, hence the click on the year field first.
    Type("1955");
    ClickOn(dial->GetModeButton(kModeDecade));
    // The mode rounds the typed year down to its decade, 1955 to 1950, and one press of the arrow
    // then adds ten years.
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "1950");
    ClickOn(dial->GetDlgItem(ID_ES_UP));
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "1960");
    CDibButton* go = dynamic_cast<CDibButton*>(dial->GetDlgItem(ID_ES_GO));
    ASSERT_NE(go, nullptr);
    ClickOn(go);
    EXPECT_FALSE(dial->IsWindowVisible());
    // The hidden dial still holds its selection. For 1960 the key carries 196 with # in the last
    // digit's place.
    EXPECT_STREQ(dial->GetSelection()->strKey, "A196#D");
    EXPECT_STREQ(dial->GetSelection()->strTitle, "1960's");
    CThumbView* view = es->GetView();
    // Has to stop the test, since front() on an empty list is undefined.
    ASSERT_FALSE(view->GetArticleSlots().empty()) << "the 1960's hold dated events";
    EXPECT_STREQ(es->GetStrip()->GetLabel(CTimeStatLabel::kTitle)->GetText(), "1960's");
    EXPECT_STREQ(es->GetStrip()->GetLabel(CTimeStatLabel::kStep)->GetText(), "Decade");
    const ThumbSlot& first = view->GetArticleSlots().front();
    ASSERT_NE(first.pThumb, nullptr);
    Shot("erascope-2-decade");

    // The first thumbnail opens its article.
    const long rin = first.pRef->GetRin();
    // first refers into the view's own list, which may be refilled later, so the item's number was
    // copied beforehand for the comparison after Back.
    ClickOn(first.pThumb);
    Run();
    COVMainWin* article = app->GetMainWindow()->GetArticleMainWin();
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(app->GetMainWindow()->GetCurrentFeatureWin(), article);
    Shot("erascope-3-article");

    // Back: the timeline again with the 1960's and the dial in DECADE mode.
    app->GetMainWindow()->SendMessage(WM_COMMAND, ID_OV_GO_BACK, 0);
    // SendMessage returns once the command is handled; this lets whatever it posted be worked off
    // before the checks.
    Run();
    // Compares pointers: Back must show the same window again, not a new one, and dial and view
    // are read on that basis.
    EXPECT_EQ(app->GetMainWindow()->GetCurrentFeatureWin(), es);
    EXPECT_EQ(dial->GetSelection()->nMode, kModeDecade);
    EXPECT_STREQ(dial->GetSelection()->strKey, "A196#D");
    ASSERT_FALSE(view->GetArticleSlots().empty());
    // The same first item shows that the result list came back, not just the dial's setting.
    EXPECT_EQ(view->GetArticleSlots().front().pRef->GetRin(), rin);
    Shot("erascope-4-back");
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

} // namespace
