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

constexpr const char* kCalendars = "/usr/share/calendar";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

pl::HeadlessScreen& Screen() {
    return static_cast<pl::HeadlessScreen&>(pl::GetScreen());
}

class RoadApp : public ov::testing::RoadAppBase {
public:
    RoadApp() : RoadAppBase(6) {}

protected:
    CBaseWindow* MakeFrame() override {
        CBaseWindow* frame = COVApp::MakeFrame();
        RegisterArticleWindows(*frame);
        RegisterErascopeWindows(*frame, GetSearchEngine(), [this] { return ThumbnailFactory(); });
        return frame;
    }
};

ov::testing::TempDir* g_disc = nullptr;

class ErascopeRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!fs::exists(std::string(kCalendars) + "/calendar.history"))
            return;
        g_disc = new ov::testing::TempDir();
        const std::string root = g_disc->path();
        const std::string disc = root + "/disc", scratch = root + "/scratch";
        fs::create_directories(disc);
        fs::create_directories(scratch);
        fs::create_directories(root + "/db");
        fs::copy(OV_ARTICLE_CORPUS, root + "/articles", fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(OV_TABLE_CORPUS))
            fs::copy_file(e.path(), root + "/db/" + e.path().filename().string());
        auto run = [&](const std::string& tool, std::vector<std::string> args) {
            const ov::testing::ProgramRun r = ov::testing::RunProgram(tool, args, scratch);
            ASSERT_EQ(r.code, 0) << tool << ": " << r.err;
        };
        run(OV_OVDISC,
            {disc, "--libraries", OV_RESOURCE_DIR, "--texts", OV_TEXT_DIR, "--label", "OV01K7MS"});
        const std::string cal = kCalendars;
        run(OV_OVHISTORY,
            {"--calendar", cal + "/calendar.history", "--calendar", cal + "/calendar.music",
             "--calendar", cal + "/calendar.birthday", "--disc", disc, "--articles",
             root + "/articles", "--tables", root + "/db", "--dates", root + "/dates.tsv"});
        run(OV_OVARTICLES, {"--disc", disc, "--corpus", root + "/articles"});
        run(OV_OVKEYWORD, {"--disc", disc, "--dates", root + "/dates.tsv"});
        run(OV_OVSUBJECT, {"--disc", disc});
        run(OV_OVDBWRITER, {root + "/ov01k7.mdb", root + "/db"});
    }
    static void TearDownTestSuite() {
        delete g_disc;
        g_disc = nullptr;
    }
    void SetUp() override {
        if (!g_disc)
            GTEST_SKIP() << "the calendar package is not installed";
        pl::SetScreenSize(800, 600);
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(800, 600));
        pl::user::Reset();
        pl::clock::UseVirtual(true);
        pl::mm::SetAudioSink(pl::mm::MakeRecordingSink());
        ResetMainMenuState();
        fs::copy(g_disc->path() + "/disc", drives.discRoot(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        drives.File('C', "OV01K7MS/ov_res1.dll",
                    ReadFile(std::string(OV_RESOURCE_DIR) + "/ov_res1.dll"));
        fs::copy_file(drives.discRoot() + "/INFO_DAT/TITLELNK.DAT",
                      drives.programFolder() + "/TITLELNK.DAT",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(g_disc->path() + "/ov01k7.mdb", drives.programFolder() + "/ov01k7.mdb",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        if (!g_disc)
            return;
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
    void Run() { pl::user::RunUntilIdle(); }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p) {
            const UINT vk = static_cast<UINT>(::toupper(static_cast<unsigned char>(*p)));
            Screen().InjectKey(vk, true);
            Screen().InjectChar(static_cast<BYTE>(*p));
            Screen().InjectKey(vk, false);
            Run();
        }
    }
    void ClickAt(CWnd* w, CPoint client) {
        w->ClientToScreen(&client);
        Screen().InjectMouseMove(client.x, client.y);
        Screen().InjectClick(client.x, client.y);
        Run();
    }
    void ClickOn(CWnd* w) {
        CRect r;
        w->GetClientRect(&r);
        ClickAt(w, r.CenterPoint());
    }
    // Saves the desktop when OV_ERASCOPE_SHOTS names a folder (for looking at).
    void Shot(const char* name) {
        const char* dir = std::getenv("OV_ERASCOPE_SHOTS");
        if (!dir || !*dir)
            return;
        GdiFlush();
        Screen().SavePng(std::string(dir) + "/" + name + ".png");
    }
    CErascopeMainWin* Erascope() {
        return dynamic_cast<CErascopeMainWin*>(app->GetMainWindow()->GetErascopeMainWin());
    }

    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_F(ErascopeRoad, DecadeThumbnailAndBack) {
    app = std::make_unique<RoadApp>();
    app->SetCurrentHandles();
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
    Type("1955");
    ClickOn(dial->GetModeButton(kModeDecade));
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "1950");
    ClickOn(dial->GetDlgItem(ID_ES_UP));
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "1960");
    CDibButton* go = dynamic_cast<CDibButton*>(dial->GetDlgItem(ID_ES_GO));
    ASSERT_NE(go, nullptr);
    ClickOn(go);
    EXPECT_FALSE(dial->IsWindowVisible());
    EXPECT_STREQ(dial->GetSelection()->strKey, "A196#D");
    EXPECT_STREQ(dial->GetSelection()->strTitle, "1960's");
    CThumbView* view = es->GetView();
    ASSERT_FALSE(view->GetArticleSlots().empty()) << "the 1960's hold dated events";
    EXPECT_STREQ(es->GetStrip()->GetLabel(CTimeStatLabel::kTitle)->GetText(), "1960's");
    EXPECT_STREQ(es->GetStrip()->GetLabel(CTimeStatLabel::kStep)->GetText(), "Decade");
    const ThumbSlot& first = view->GetArticleSlots().front();
    ASSERT_NE(first.pThumb, nullptr);
    Shot("erascope-2-decade");

    // The first thumbnail opens its article.
    const long rin = first.pRef->GetRin();
    ClickOn(first.pThumb);
    Run();
    COVMainWin* article = app->GetMainWindow()->GetArticleMainWin();
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(app->GetMainWindow()->GetCurrentFeatureWin(), article);
    Shot("erascope-3-article");

    // Back: the timeline again with the 1960's and the dial in DECADE mode.
    app->GetMainWindow()->SendMessage(WM_COMMAND, ID_OV_GO_BACK, 0);
    Run();
    EXPECT_EQ(app->GetMainWindow()->GetCurrentFeatureWin(), es);
    EXPECT_EQ(dial->GetSelection()->nMode, kModeDecade);
    EXPECT_STREQ(dial->GetSelection()->strKey, "A196#D");
    ASSERT_FALSE(view->GetArticleSlots().empty());
    EXPECT_EQ(view->GetArticleSlots().front().pRef->GetRin(), rin);
    Shot("erascope-4-back");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

} // namespace
