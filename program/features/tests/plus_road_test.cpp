// The What's Online hub by input alone on the headless desktop, at each
// screen class: chosen on the start screen, and reached from another
// feature window through the toolbar's Plus button.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "online/hub/PlusMainWin.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/PlusWindows.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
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

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

pl::HeadlessScreen& Screen() {
    return static_cast<pl::HeadlessScreen&>(pl::GetScreen());
}

constexpr int kTopics = 3, kWhatsOnline = 7;

ov::testing::TempDir* g_disc = nullptr;

class RoadApp : public COVApp {
public:
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override {
        messages.push_back(prompt ? prompt : "");
        return IDOK;
    }
    std::vector<std::string> messages;
    int button = kWhatsOnline;

protected:
    void OnStartScreenWaiting() override {
        CMainMenuWnd* menu = GetMainMenu();
        ASSERT_NE(menu, nullptr);
        const MenuButtonRecord& r = menu->GetRecord(button);
        CPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        menu->ClientToScreen(&centre);
        Screen().InjectMouseMove(centre.x, centre.y);
        Screen().InjectClick(centre.x, centre.y);
    }
    CBaseWindow* MakeFrame() override {
        CBaseWindow* frame = COVApp::MakeFrame();
        RegisterArticleWindows(*frame);
        RegisterPlusWindows(
            *frame, [this] { return GetCloud(); }, nullptr);
        return frame;
    }
};

class PlusRoad : public ::testing::TestWithParam<SIZE> {
protected:
    void SetUp() override {
        const SIZE s = GetParam();
        pl::SetScreenSize(s.cx, s.cy);
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(s.cx, s.cy));
        pl::user::Reset();
        pl::clock::UseVirtual(true);
        pl::mm::SetAudioSink(pl::mm::MakeRecordingSink());
        ResetMainMenuState();
        MakeDisc();
    }
    void TearDown() override {
        pl::user::SetBlockHandler(nullptr);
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
        pl::SetScreenSize(1024, 768);
    }
    // The sample disc, made once for the suite and copied to drive D: for each test.
    static void SetUpTestSuite() {
        g_disc = new ov::testing::TempDir();
        const std::string disc = g_disc->path() + "/disc", scratch = g_disc->path() + "/scratch";
        fs::create_directories(scratch);
        fs::create_directories(disc);
        auto run = [&](const std::string& tool, std::vector<std::string> args) {
            const ov::testing::ProgramRun r = ov::testing::RunProgram(tool, args, scratch);
            ASSERT_EQ(r.code, 0) << tool << ": " << r.err;
        };
        run(OV_OVDISC,
            {disc, "--libraries", OV_RESOURCE_DIR, "--texts", OV_TEXT_DIR, "--label", "OV01K7MS"});
        run(OV_OVARTICLES, {"--disc", disc});
        run(OV_OVKEYWORD, {"--disc", disc});
        run(OV_OVSUBJECT, {"--disc", disc});
    }
    static void TearDownTestSuite() {
        delete g_disc;
        g_disc = nullptr;
    }
    void MakeDisc() {
        fs::copy(g_disc->path() + "/disc", drives.discRoot(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(drives.discRoot() + "/INFO_DAT/TITLELNK.DAT",
                      drives.programFolder() + "/TITLELNK.DAT",
                      fs::copy_options::overwrite_existing);
        const std::string lib = COVAppServices::ResolutionLibraryName(
            COVAppServices::ScreenSizeClassFor(GetParam().cx));
        drives.File('C', "OV01K7MS/" + lib, ReadFile(std::string(OV_RESOURCE_DIR) + "/" + lib));
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(5));
    }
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
        GdiFlush();
        Screen().SavePng(std::string(dir) + "/" + name + "-" + std::to_string(GetParam().cx) +
                         ".png");
    }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    COVPlusMainWin* Hub() { return dynamic_cast<COVPlusMainWin*>(Frame()->GetPlusMainWin()); }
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
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_P(PlusRoad, ThePlusButtonOpensTheHubFromAnotherWindow) {
    ASSERT_TRUE(Start(kTopics));
    Run();
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(Frame()->GetCurrentFeatureWin(), nullptr);
    EXPECT_EQ(Frame()->GetPlusMainWin(), nullptr);
    CWnd* plus = Frame()->GetToolbar()->GetButton(COVToolbar::idPlus);
    ASSERT_NE(plus, nullptr);
    CRect r;
    plus->GetWindowRect(&r);
    Screen().InjectMouseMove(r.CenterPoint().x, r.CenterPoint().y);
    Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    Run();
    ExpectHubShown();
    Shot("plus-toolbar");
}

INSTANTIATE_TEST_SUITE_P(Screens, PlusRoad, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

} // namespace
