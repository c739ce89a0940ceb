#pragma once
// The online manager's tests: a headless desktop with the program folder on
// C:, message boxes answered from a queue, a stop window that runs a script
// on each stop test, and a scripted connection manager.
#include "connection/settings/netvcmn.h"
#include "online/cloud/Cloud.h"
#include "online/cloud/OnlineMessages.h"
#include "platform/kernel/clock.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeNetvora.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/online_service_peer.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace ov::testing {

class ScriptedStop : public IOnlineStopWindow {
public:
    BOOL CheckForStop() override {
        ++checks;
        if (pump) {
            // As the program's stop window: one waiting message through.
            MSG msg;
            if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            if (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessage(&msg);
        }
        if (onCheck)
            onCheck(checks);
        return stopped;
    }
    void SetProgress(int nPercent) override { progress.push_back(nPercent); }
    void SetStatusText(LPCTSTR pszText) override { texts.push_back(pszText ? pszText : ""); }
    void ClearStatusText() override { texts.push_back(""); }
    void ResetProgress() override { progress.push_back(-1); }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& t : texts)
            n += t == text;
        return n;
    }

    std::function<void(int)> onCheck;
    BOOL stopped = FALSE;
    bool pump = false;
    int checks = 0;
    std::vector<std::string> texts;
    std::vector<int> progress;
};

class ScriptedHost : public ICloudHost {
public:
    std::unique_ptr<IOnlineStopWindow> MakeStopWindow() override {
        ++stopWindows;
        return makeStop ? makeStop() : nullptr;
    }
    CWnd* GetHubWindow() override { return hub; }
    CWnd* GetMainWindow() override { return main; }
    std::function<std::unique_ptr<IOnlineStopWindow>()> makeStop;
    CWnd* hub = nullptr;
    CWnd* main = nullptr;
    int stopWindows = 0;
};

// The manager with the two dialogs answered by the test.
class TestCloud : public CCloud {
public:
    using CCloud::CCloud;
    INT_PTR RunConfigDialog(CString& strFolder) override {
        ++configRuns;
        if (configAnswer == IDOK)
            strFolder = configFolder;
        return configAnswer;
    }
    INT_PTR RunDeleteFilesDialog(int& nChoice) override {
        nChoice = deleteChoice;
        return deleteAnswer;
    }
    CString configFolder;
    INT_PTR configAnswer = IDOK;
    int configRuns = 0;
    int deleteChoice = 1;
    INT_PTR deleteAnswer = IDOK;
};

class OnlineTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        host.main = &desk.frame;
        boxes.onShown = [this](const RecordingMessageBox::Box&) {
            boxes.answer = answers.empty() ? IDOK : answers.front();
            if (!answers.empty())
                answers.pop_front();
        };
    }
    void TearDown() override {
        cloud.reset();
        UiTest::TearDown();
    }

    void Profile(LPCTSTR key, LPCTSTR value, LPCTSTR section = "Online") {
        ASSERT_TRUE(desk.app->COVAppServices::WriteProfileString(section, key, value));
    }
    // Makes the manager with the fake (owned by the manager; `net` points at it).
    TestCloud& MakeCloud(bool initialize = true) {
        auto fake = std::make_unique<FakeNetvora>();
        net = fake.get();
        auto holder = std::make_shared<std::unique_ptr<FakeNetvora>>(std::move(fake));
        cloud = std::make_unique<TestCloud>(
            [holder]() -> std::unique_ptr<INetvoraLink> { return std::move(*holder); }, &host);
        if (initialize)
            initResult = cloud->Initialize();
        return *cloud;
    }
    std::string HostPath(const std::string& relative) const {
        return drives.programFolder() + "/" + relative;
    }
    static bool Exists(const std::string& hostPath) { return std::ifstream(hostPath).good(); }
    static std::string Slurp(const std::string& hostPath) {
        std::ifstream in(hostPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& hostPath, const std::string& bytes) {
        std::ofstream(hostPath, std::ios::binary) << bytes;
    }
    std::vector<std::string> Texts() const { return boxes.Texts(); }

    DriveFixture drives;
    RecordingMessageBox boxes;
    std::deque<int> answers;
    ScriptedHost host;
    std::unique_ptr<TestCloud> cloud;
    FakeNetvora* net = nullptr;
    int initResult = 0;
};

// A window that keeps the connection states it was told of.
class StateWindow : public CWnd {
public:
    BOOL Make(CWnd* parent) {
        return Create(nullptr, "state", WS_CHILD, CRect(0, 0, 10, 10), parent, 77);
    }
    std::vector<WPARAM> states;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_nCloudStateChangeMsg)
            states.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The same on the real clock with the connection settings of the test's
// own, for the sample service on loopback (skipped without nginx). A
// derived SetUp returns when IsSkipped().
class LoopbackOnlineTest : public OnlineTest {
protected:
    void SetUp() override {
        if (!ProgramThere(kNginxProgram))
            GTEST_SKIP() << "nginx is not installed";
        OnlineTest::SetUp();
        pl::clock::UseVirtual(false);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_STATE_HOME", state.path().c_str(), 1);
        dlrSetUseIniFileOnly(TRUE);
        dlrSetFirewallType(0);
        std::filesystem::create_directories(HostPath("download"));
    }
    void TearDown() override {
        cloud.reset();
        peer.reset();
        dlrSetUseIniFileOnly(FALSE);
        OnlineTest::TearDown();
    }
    std::string Downloaded(const std::string& name) { return Slurp(HostPath("download/" + name)); }
    // Serves the site folder and points the profile at it.
    void StartPeer() {
        peer = std::make_unique<OnlineServicePeer>(site.path());
        ASSERT_TRUE(peer->started());
        Profile("Site", peer->Site().c_str());
        Profile("Host", "127.0.0.1");
    }

    TempDir state, site;
    std::unique_ptr<OnlineServicePeer> peer;
};

} // namespace ov::testing
