// Update Now by input alone on the headless desktop, at each screen class:
// the start screen's Update Now opens the What's Online hub, which runs the
// update against the sample online service on loopback through the
// connection manager, the existing-connection dialer and the transfer
// library, under the stop window with its progress; the hub's date line
// shows the month that came.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "authoring/onlineservice/OnlineServiceWriter.h"
#include "connection/settings/netvcmn.h"
#include "online/cloud/NetvoraConnection.h"
#include "online/hub/PlusMainWin.h"
#include "program/features/PlusWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "testing/built_components.h"
#include "testing/drive_fixture.h"
#include "testing/online_service_peer.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

using ov::testing::ReadHostFile;
using ov::testing::RoadScreen;

constexpr int kUpdateNow = 8;

ov::testing::TempDir* g_disc = nullptr;
int g_width = 0;

// What the stop window showed while the update ran, looked at by a timer.
struct Seen {
    std::vector<std::string> texts; // the status line's texts, each once in a row
    std::string shot;               // saved once a file is on its way ("" for no folder)
    bool stopWindow = false;
} g_seen;

BOOL CALLBACK CollectStatus(HWND h, LPARAM stop) {
    if (::GetWindow(h, GW_OWNER) != reinterpret_cast<HWND>(stop))
        return TRUE;
    char text[256] = {};
    ::GetWindowText(h, text, sizeof text);
    if (text[0] && (g_seen.texts.empty() || g_seen.texts.back() != text))
        g_seen.texts.push_back(text);
    return TRUE;
}

void CALLBACK LookAtStopWindow(HWND, UINT, UINT_PTR, DWORD) {
    HWND stop = ::FindWindow(nullptr, "Stop Window");
    if (!stop)
        return;
    g_seen.stopWindow = true;
    ::EnumWindows(&CollectStatus, reinterpret_cast<LPARAM>(stop));
    const char* dir = std::getenv("OV_UPDATE_SHOTS");
    if (dir && *dir && g_seen.shot.empty() && !g_seen.texts.empty() &&
        g_seen.texts.back().rfind("Downloading file", 0) == 0) {
        GdiFlush();
        g_seen.shot = std::string(dir) + "/update-progress-" + std::to_string(g_width) + ".png";
        RoadScreen().SavePng(g_seen.shot);
    }
}

class RoadApp : public ov::testing::RoadAppBase {
public:
    RoadApp(std::string dialer, std::string http)
        : RoadAppBase(kUpdateNow), components(std::move(dialer), std::move(http)) {}
    ov::testing::BuiltComponents components;

protected:
    CBaseWindow* MakeFrame() override {
        CBaseWindow* frame = COVApp::MakeFrame();
        RegisterPlusWindows(
            *frame, [this] { return GetCloud(); },
            [this](CWnd* pHub, BOOL* pbNotice) { return RunUpdateNow(pHub, pbNotice); });
        return frame;
    }
    NetvoraFactory MakeConnectionFactory() override {
        return NetvoraConnectionFactory(&components);
    }
};

class UpdateRoad : public ::testing::TestWithParam<SIZE> {
protected:
    void SetUp() override {
        if (!ov::testing::ProgramThere(ov::testing::kNginxProgram))
            GTEST_SKIP() << "nginx is not installed";
        const SIZE s = GetParam();
        ov::testing::OpenRoadDesktop(s.cx, s.cy);
        // The transfers run on loopback in real time.
        pl::clock::UseVirtual(false);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        dlrSetUseIniFileOnly(TRUE);
        dlrSetFirewallType(0);
        dlrSetConfiguredIsp("Generic Dialer");
        dlrSetDialerDll("Generic Dialer", "QDLGENRC.DLL");
        dlrSetSupportDll("Generic Dialer", "NETVHTTP.DLL");
        MakeDisc();
        Serve();
        g_seen = Seen{};
        g_width = s.cx;
    }
    void TearDown() override {
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        peer.reset();
        dlrSetUseIniFileOnly(FALSE);
        ov::testing::FinishRoadDesktop();
    }
    // The sample disc, made once for the suite and copied to drive D: for each test.
    static void SetUpTestSuite() {
        if (!ov::testing::ProgramThere(ov::testing::kNginxProgram))
            return;
        g_disc = new ov::testing::TempDir();
        ov::testing::BuildSampleDisc(g_disc->path() + "/disc", g_disc->path() + "/scratch");
    }
    static void TearDownTestSuite() {
        delete g_disc;
        g_disc = nullptr;
    }
    void MakeDisc() {
        ov::testing::InstallRoadDisc(drives, g_disc->path() + "/disc",
                                     ov::testing::RoadLibrary(GetParam().cx));
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::ReadCorpusFolder(OV_CORPUS_DIR "/db"));
    }
    // The sample service, the program's profile pointing at it.
    void Serve() {
        ov::authoring::OnlineServiceOptions options;
        options.corpus = OV_CORPUS_DIR;
        service = ov::authoring::MakeOnlineService(options);
        ov::authoring::WriteOnlineService(service, site.path());
        peer = std::make_unique<ov::testing::OnlineServicePeer>(site.path());
        ASSERT_TRUE(peer->started());
        drives.File('C', "OV01K7MS/ov01k7ms.ini",
                    "[Online]\r\nSite=" + peer->Site() + "\r\nHost=127.0.0.1\r\n");
    }
    void Run() { pl::user::RunUntilIdle(); }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    COVPlusMainWin* Hub() { return dynamic_cast<COVPlusMainWin*>(Frame()->GetPlusMainWin()); }
    std::string Downloaded(const std::string& name) {
        return ReadHostFile(drives.programFolder() + "/download/" + name);
    }

    ov::testing::DriveFixture drives;
    ov::testing::TempDir state, site;
    ov::authoring::OnlineService service;
    std::unique_ptr<ov::testing::OnlineServicePeer> peer;
    std::unique_ptr<RoadApp> app;
};

TEST_P(UpdateRoad, UpdateNowFromTheStartScreenShowsItsProgressAndTheHubTheMonth) {
    app = std::make_unique<RoadApp>(QDLGENRC_LIBRARY, NETVHTTP_LIBRARY);
    app->SetCurrentHandles();
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 30, &LookAtStopWindow);
    ASSERT_TRUE(app->InitInstance()) << (app->messages.empty() ? "" : app->messages.front());
    Run();
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(app->messages.empty()) << ::testing::PrintToString(app->messages);

    // The stop window stood over the frame with the files counted on its status line.
    EXPECT_TRUE(g_seen.stopWindow);
    EXPECT_EQ(::FindWindow(nullptr, "Stop Window"), nullptr);
    const auto counted = std::find_if(g_seen.texts.begin(), g_seen.texts.end(), [](auto& t) {
        return t.rfind("Downloading file ", 0) == 0 && t.find(" of 6") != std::string::npos;
    });
    EXPECT_NE(counted, g_seen.texts.end()) << ::testing::PrintToString(g_seen.texts);

    for (const char* name : {"up200101.001", "mb200101.001", "mp200101.gif", "kx201901.rcv"})
        EXPECT_EQ(Downloaded(name), service.objects.at(name)) << name;
    EXPECT_FALSE(fs::exists(drives.programFolder() + "/download/flg00002.inc"));
    // The hub shows the month the update brought.
    ASSERT_NE(Hub(), nullptr);
    EXPECT_EQ(Frame()->GetCurrentFeatureWin(), Hub());
    EXPECT_EQ(Hub()->GetUpdatedYear(), 2001);
    EXPECT_EQ(Hub()->GetUpdatedMonth(), 1);
    if (const char* dir = std::getenv("OV_UPDATE_SHOTS"); dir && *dir) {
        GdiFlush();
        RoadScreen().SavePng(std::string(dir) + "/update-hub-" + std::to_string(GetParam().cx) +
                             ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UpdateRoad, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

} // namespace
