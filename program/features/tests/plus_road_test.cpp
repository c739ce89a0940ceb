// The What's Online hub by input alone on the headless desktop, at each
// screen class: chosen on the start screen, and reached from another
// feature window through the toolbar's Plus button.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "online/hub/PlusMainWin.h"
#include "program/features/ArticleWindows.h"
#include "program/features/PlusWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/toolbar/OVToolbar.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ov::testing::RoadScreen;

// The number is put in RoadApp::button before InitInstance and picks the start screen's choice for
// that run; kWhatsOnline is also RoadApp's second template argument.
constexpr int kTopics = 3, kWhatsOnline = 7;

// Owned by the suite: made in SetUpTestSuite, read by each test's MakeDisc, and deleted and nulled
// in TearDownTestSuite.
ov::testing::TempDir* g_disc = nullptr;

using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadPlus, kWhatsOnline>;

class PlusRoad : public ::testing::TestWithParam<SIZE> {
protected:
    void SetUp() override {
        ov::testing::OpenRoadDesktop(GetParam().cx, GetParam().cy);
        MakeDisc();
    }
    // CloseRoadDesktop works on the app, so it must run while the app still exists; the desktop is
    // finished only after the app is destroyed.
    void TearDown() override {
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        ov::testing::FinishRoadDesktop();
    }
    // The sample disc, made once for the suite and copied to drive D: for each test.
    static void SetUpTestSuite() {
        g_disc = new ov::testing::TempDir();
        const std::string disc = g_disc->path() + "/disc", scratch = g_disc->path() + "/scratch";
        ov::testing::BuildSampleDisc(disc, scratch);
    }
    static void TearDownTestSuite() {
        delete g_disc;
        g_disc = nullptr;
    }
    // The library installed depends on the screen's width, and the database goes into the program
    // folder the drives fixture supplies, so this must run before Start.
    void MakeDisc() {
        ov::testing::InstallRoadDisc(drives, g_disc->path() + "/disc",
                                     ov::testing::RoadLibrary(GetParam().cx));
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(5));
    }
    // The choice has to be stored before InitInstance, and callers still need Run afterwards to
    // let the pending work finish.
    BOOL Start(int button) {
        app = std::make_unique<RoadApp>();
        app->button = button;
        app->SetCurrentHandles();
        return app->InitInstance();
    }
    void Run() { pl::user::RunUntilIdle(); }
    // Saves the desktop when OV_PLUS_SHOTS names a folder (for looking at).
    void Shot(const std::string& name) {
        const char* dir = std::getenv("OV_PLUS_SHOTS");
        if (!dir || !*dir)
            return;
        // GDI may batch drawing calls, so they are flushed before the pixels are read.
        GdiFlush();
        // The width keeps the screen classes apart: "plus-hub" on a screen 1024 wide becomes
        // plus-hub-1024.png.
        RoadScreen().SavePng(std::string(dir) + "/" + name + "-" + std::to_string(GetParam().cx) +
                             ".png");
    }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    COVPlusMainWin* Hub() { return dynamic_cast<COVPlusMainWin*>(Frame()->GetPlusMainWin()); }
    // A failed ASSERT here leaves only this helper, not the test that called it; it protects the
    // Hub() dereferences below.
    void ExpectHubShown() {
        ASSERT_NE(Hub(), nullptr);
        EXPECT_EQ(Frame()->GetCurrentFeatureWin(), Hub());
        EXPECT_TRUE(Hub()->IsWindowVisible());
        EXPECT_EQ(Hub()->GetVisiblePane(), nullptr);
        // The page is painted: Update Now and the entries are up.
        EXPECT_TRUE(Hub()->GetUpdateNowButton().IsWindowVisible());
        EXPECT_TRUE(Hub()->GetEntryButton(COVPlusMainWin::idStrandway).IsWindowVisible());
    }

    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_P(PlusRoad, TheStartScreensWhatsOnlineOpensTheHub) {
    ASSERT_TRUE(Start(kWhatsOnline)) << (app->messages.empty() ? "" : app->messages.front());
    Run();
    ExpectHubShown();
    Shot("plus-hub");
    // The streamed front() is evaluated only when the check fails, which is when the list has an
    // entry.
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_P(PlusRoad, ThePlusButtonOpensTheHubFromAnotherWindow) {
    ASSERT_TRUE(Start(kTopics));
    Run();
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(Frame()->GetCurrentFeatureWin(), nullptr);
    // No hub exists yet, so the one found at the end must come from the click.
    EXPECT_EQ(Frame()->GetPlusMainWin(), nullptr);
    CWnd* plus = Frame()->GetToolbar()->GetButton(COVToolbar::idPlus);
    ASSERT_NE(plus, nullptr);
    // GetWindowRect gives screen coordinates, the space the injected mouse input uses, so the
    // centre needs no conversion.
    CRect r;
    plus->GetWindowRect(&r);
    RoadScreen().InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
    RoadScreen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    Run();
    ExpectHubShown();
    Shot("plus-toolbar");
}

INSTANTIATE_TEST_SUITE_P(Screens, PlusRoad, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

} // namespace
