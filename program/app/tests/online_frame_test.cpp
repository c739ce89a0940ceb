// The online manager in the frame, driven by input alone: Online >
// Configure moves the download folder, and a download runs under the stop
// window over the frame.
#include "authoring/onlineservice/OnlineServiceWriter.h"
#include "connection/settings/netvcmn.h"
#include "online/cloud/Cloud.h"
#include "platform/kernel/clock.h"
#include "program/app/OnlineServices.h"
#include "program/frame/BaseWindow.h"
#include "program/toolbar/OVToolbar.h"
#include "program/toolbar/PlusButton.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeNetvora.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/input_script.h"
#include "testing/online_service_peer.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ov::testing {
namespace {

namespace fs = std::filesystem;

// Joins the real manager, host, menu commands and frame; the connection alone is a fake, so menu
// input and button states pass through the program's own code.
class OnlineFrame : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        fs::create_directories(drives.programFolder() + "/download");
        // Gives the folder some content, so the Configure test can tell whether files move along
        // with the setting.
        std::ofstream(drives.programFolder() + "/download/up970301.rcv") << "update";
        auto fake = std::make_unique<FakeNetvora>();
        net = fake.get();
        // The shared holder makes the lambda copyable although it carries a unique_ptr. The link
        // can be handed out once; a second call would yield NULL. After that the fake belongs to
        // the receiver, and net is a plain pointer for adjusting it.
        auto holder = std::make_shared<std::unique_ptr<FakeNetvora>>(std::move(fake));
        cloud = std::make_unique<CCloud>(
            [holder]() -> std::unique_ptr<INetvoraLink> { return std::move(*holder); }, &host);
        ASSERT_EQ(cloud->Initialize(), 1);
        commands = std::make_unique<COnlineCommands>(*cloud);
        // In place before CreateFrame, so a window that registers while the frame is being built
        // reaches this manager.
        desk.app->registerOnlineStateWindow = [this](CWnd* w) {
            return cloud->RegisterStateWindow(w);
        };
        frame = new CBaseWindow;
        frame->SetOnlineManager(commands.get());
        desk.app->m_pMainWnd = frame;
        ASSERT_TRUE(frame->CreateFrame());
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        desk.Run();
    }
    void TearDown() override {
        // The frame goes first because it was given commands, which holds a reference to cloud.
        // The check covers a SetUp that stopped before the window existed.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        desk.app->m_pMainWnd = nullptr;
        CMenu::DeleteTempMap(); // what the program's idle time frees
        cloud.reset();
        UiTest::TearDown();
    }
    // Sends key down, character and key up as a keyboard would. Virtual keys for letters are the
    // capitals' codes, hence toupper; '\b' passes through it unchanged as 8, which is VK_BACK.
    void Letter(char c, bool alt = false) {
        pl::HeadlessScreen& screen = desk.Screen();
        if (alt)
            screen.InjectKey(VK_MENU, true);
        screen.InjectKey(static_cast<UINT>(std::toupper(c)), true);
        screen.InjectChar(static_cast<BYTE>(c));
        screen.InjectKey(static_cast<UINT>(std::toupper(c)), false);
        if (alt)
            screen.InjectKey(VK_MENU, false);
    }
    void Shot(const char* name) {
        if (const char* dir = std::getenv("OV_SCREENSHOT_DIR"))
            desk.Screen().SavePng(std::string(dir) + "/" + name + ".png");
    }

    DriveFixture drives;
    RecordingMessageBox boxes;
    // Declared before cloud, which is given its address, so it is destroyed later.
    COnlineHost host;
    FakeNetvora* net = nullptr;
    std::unique_ptr<CCloud> cloud;
    std::unique_ptr<COnlineCommands> commands;
    CBaseWindow* frame = nullptr;
};

TEST_F(OnlineFrame, ConfigureByKeysMovesTheDownloadFolder) {
    HWND dialog = nullptr;
    // These steps wait until the menu and then the dialog are up; nothing happens before the Alt+O
    // further down opens the Online menu.
    RunStepsWhileWaiting({[&] {
                              Shot("online_menu");
                              Letter('n'); // "Co&nfigure"
                          },
                          [&] {
                              dialog = ::GetActiveWindow();
                              CWnd* edit = CWnd::FromHandle(::GetDlgItem(dialog, 182));
                              ASSERT_NE(edit, nullptr);
                              CString shown;
                              edit->GetWindowText(shown);
                              EXPECT_STREQ(shown, "C:\\OV01K7MS\\download\\");
                              // Select all and type over it, as a reader would.
                              edit->SetFocus();
                              desk.Screen().InjectKey(VK_END, true);
                              desk.Screen().InjectKey(VK_END, false);
                              // With the caret at the end, nine backspaces remove "download\"
                              // (eight letters and the backslash) and leave "C:\OV01K7MS\", to
                              // which "moved" is added. The setting read back later ends in a
                              // backslash that was not typed.
                              for (int i = 0; i < 9; ++i)
                                  Letter('\b');
                              for (char c : std::string("moved"))
                                  Letter(c);
                          },
                          [&] {
                              Shot("online_configure");
                              desk.Screen().InjectKey(VK_RETURN, true);
                              desk.Screen().InjectKey(VK_RETURN, false);
                          }});
    // A folder that is not there yet: No to entering another, and it is made.
    boxes.onShown = [&](const RecordingMessageBox::Box& b) {
        // The answer is chosen as each box appears, since the run brings up both a question and a
        // notice.
        boxes.answer = b.type & MB_YESNO ? IDNO : IDOK;
    };
    Letter('o', true);
    desk.Run();
    // Still NULL if the second step never ran, which would leave the checks inside it silently
    // unmade.
    EXPECT_NE(dialog, nullptr);
    EXPECT_STREQ(desk.app->GetDownloadFolder(), "C:\\OV01K7MS\\moved\\");
    EXPECT_TRUE(fs::exists(drives.programFolder() + "/moved/up970301.rcv"));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "The \"C:\\OV01K7MS\\moved\" directory does not exist or is "
                                 "not a directory.  Do you want to enter another one?",
                                 "Please Wait while the new cache directory is "
                                 "prepared\nThank You for your patience"}));
}

// What the Plus button showed at one moment of a download.
struct PlusLook {
    int state;
    int frame;
};
// Globals, because a timer callback is a plain function and cannot capture the test's variables.
PlusLook g_seen{0, 0};
int g_shots = 0;

void CALLBACK LookAtPlus(HWND, UINT, UINT_PTR id, DWORD) {
    COVPlusButton* plus = COVPlusButton::GetLive();
    // A tick without a live button is not counted, so the timer tries again. The first tick that
    // finds one takes the picture, and later ones return here.
    if (!plus || g_shots++ > 0)
        return;
    g_seen = {plus->GetOnlineState(), plus->GetFrameIndex()};
    if (const char* dir = std::getenv("OV_SCREENSHOT_DIR")) {
        CRect r;
        plus->GetWindowRect(&r);
        r.InflateRect(40, 10);
        static_cast<pl::HeadlessScreen&>(pl::GetScreen())
            .SavePng(std::string(dir) + "/online_plus_downloading.png", r);
    }
    ::KillTimer(nullptr, id);
}

TEST_F(OnlineFrame, ThePlusButtonShowsTheStateWhileADownloadRuns) {
    if (!ProgramThere(kNginxProgram))
        GTEST_SKIP() << "nginx is not installed";
    TempDir state, site;
    // The peer is a separate process and the transfer takes real time, so the timer below must run
    // on the real clock too.
    pl::clock::UseVirtual(false);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_STATE_HOME", state.path().c_str(), 1);
    dlrSetUseIniFileOnly(TRUE);
    dlrSetFirewallType(0);
    ov::authoring::OnlineServiceOptions options;
    options.corpus = OV_CORPUS_DIR;
    ov::authoring::OnlineService service = ov::authoring::MakeOnlineService(options);
    // The download of these 24,576 bytes must outlast the 700 ms timer, or there is no transfer
    // left to look at.
    service.objects["slow000002.dat"] = std::string(24 * 1024, 'x');
    ov::authoring::WriteOnlineService(service, site.path());
    OnlineServicePeer peer(site.path());
    ASSERT_TRUE(peer.started());
    desk.app->COVAppServices::WriteProfileString("Online", "Site", peer.Site().c_str());
    net->realTransfers = true;
    net->isConnected = NETVORA_CONNECTED;
    ispInitialize();
    // The fake's flag was changed behind the manager's back; this makes it look again and pass the
    // state on to the button.
    cloud->UpdateState();
    auto* plus = static_cast<COVPlusButton*>(frame->GetToolbar()->GetButton(COVToolbar::idPlus));
    ASSERT_TRUE(plus->IsKindOf(RUNTIME_CLASS(COVPlusButton)));
    EXPECT_TRUE(plus->IsTimerRunning());
    desk.Run();
    EXPECT_EQ(plus->GetOnlineState(), CCloud::stateOnline);

    g_shots = 0;
    ::SetTimer(nullptr, 0, 700, &LookAtPlus);
    // Returns when the download is over. Its wait dispatches messages, so the timer fires inside
    // this call and g_seen is already filled on the next line.
    EXPECT_TRUE(cloud->DownloadFile(nullptr, "slow000002.dat", "Slow", nullptr, FALSE))
        << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(g_seen.state, CCloud::stateTransfer);
    // The frame index starts at 0 in g_seen, so this also fails when the timer never saw the
    // button.
    EXPECT_GT(g_seen.frame, 0) << "the download animation ran";
    desk.Run();
    EXPECT_EQ(plus->GetOnlineState(), CCloud::stateOnline);
    dlrSetUseIniFileOnly(FALSE);
}

} // namespace
} // namespace ov::testing
