#pragma once
// The online manager's tests: a headless desktop with the program folder on
// C:, message boxes answered from a queue, a stop window that runs a script
// on each stop test, and a scripted connection manager.
#include "online/cloud/Cloud.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeNetvora.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/ui_desktop.h"

#include <deque>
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

} // namespace ov::testing
