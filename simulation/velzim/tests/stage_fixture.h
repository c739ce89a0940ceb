/*
 * Gives a test a working stage to drive without real hardware. SetUp lays out a disc with the
 * module, segment times and sound files and opens a parent window; Make then builds the stage,
 * resets and steers the shared test_control, and creates the window. Click and Ticks push commands
 * and time through the desktop, while audio calls end in RecordingPort, whose log the tests read.
 * The stage must go before the parent window and the port. TearDown sees to that, but a test that
 * destroys the stage itself has to set the pointer to null.
 */
#pragma once
// The stage with the test module on the headless desktop and the virtual
// clock, and a media device that records what it is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dll/dll.h"
#include "platform/mm/mci_notify.h"
#include "simulation/samples/SampleIds.h"
#include "simulation/velzim/elements/ZimBitmapActor.h"
#include "simulation/velzim/elements/ZimLineActor.h"
#include "simulation/velzim/embed/EmbeddedSimulation.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "simulation/velzim/stage/ZimStdButton.h"
#include "simulation/velzim/tests/test_module_control.h"
#include "testing/drive_fixture.h"
#include "testing/ui_desktop.h"

namespace ov::velzim_testing {

// A media device that keeps what it is told; a play ends when the test says.
class RecordingPort : public IZimMciPort {
public:
    struct Device {
        std::string file, alias;
        DWORD mode = ZIM_MODE_STOP;
        HWND notify = nullptr;
    };
    DWORD Open(LPCSTR file, LPCSTR alias, HWND, UINT* id) override {
        // The attempt is logged before the failure switch is looked at, so a refused open still
        // shows in the log.
        log.push_back(std::string("open ") + alias);
        if (failOpen)
            return 263;
        devices[next] = {file, alias};
        *id = next++;
        return 0;
    }
    DWORD SetTimeFormatMs(UINT) override { return 0; }
    DWORD Play(UINT id, BOOL range, DWORD from, DWORD to, HWND notify, BOOL) override {
        log.push_back("play " + devices[id].alias + " " + std::to_string(from) + "-" +
                      std::to_string(to) + (range ? "" : " resume"));
        devices[id].mode = ZIM_MODE_PLAY;
        // The window is remembered from the latest play, because Finish needs it to deliver the
        // notification.
        devices[id].notify = notify;
        return 0;
    }
    DWORD Stop(UINT id) override {
        // Only a device that is playing logs its stop, so redundant stops leave no trace in the
        // expected logs.
        if (devices[id].mode == ZIM_MODE_PLAY)
            log.push_back("stop " + devices[id].alias);
        devices[id].mode = ZIM_MODE_STOP;
        return 0;
    }
    DWORD Pause(UINT id) override {
        devices[id].mode = ZIM_MODE_PAUSE;
        return 0;
    }
    DWORD Close(UINT id) override {
        log.push_back("close " + devices[id].alias);
        devices.erase(id);
        return 0;
    }
    DWORD Status(UINT id, DWORD item, DWORD* value) override {
        auto it = devices.find(id);
        if (it == devices.end())
            return 257;
        *value = item == ZIM_STATUS_MODE ? it->second.mode : 0;
        return 0;
    }
    void ErrorText(DWORD, CString* text) override { *text = "error"; }
    // Ends the play of the device with the alias, as the device would.
    void Finish(const std::string& alias) {
        for (auto& [id, d] : devices)
            if (d.alias == alias && d.mode == ZIM_MODE_PLAY) {
                // The mode changes before the message goes out, so a handler asking for the status
                // finds the device stopped. The message is posted, not sent: a test has to run the
                // desktop before the stage reacts.
                d.mode = ZIM_MODE_STOP;
                if (d.notify)
                    ::PostMessage(d.notify, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, id);
            }
    }
    std::map<UINT, Device> devices;
    std::vector<std::string> log;
    // Ids start at 1 and are not reused, so a closed device is never confused with a later one.
    UINT next = 1;
    bool failOpen = false;
};

// The stage with its dirty-rectangle list open to the tests.
class TestStage : public ZimStage {
public:
    using ZimStage::AddInvalidRect;
    using ZimStage::StopTimer;
    using ZimStage::ZimStage;
};

class StageTest : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The serial is shared by all clips, so without this reset the names zimaudio1 and
        // zimaudio2 would depend on which tests ran before.
        ZimAudioClip::ResetAliasSerial();
        std::filesystem::create_directories(drives.discRoot() + "/SIMS");
        std::filesystem::copy_file(TEST_MODULE, drives.discRoot() + "/SIMS/si000001.dll");
        // The section names are the simulation's name, "Default", plus the channel. Segment
        // lengths follow from the pairs, for example 3400 - 3000 = 400 for voice segment 3.
        drives.File('D', "SIMS/segments.ini",
                    "[Default Voice Over]\nSegmentStart_1=0\nSegmentEnd_1=1500\n"
                    "SegmentStart_2=2000\nSegmentEnd_2=2600\nSegmentStart_3=3000\n"
                    "SegmentEnd_3=3400\n[Default Sound Effects]\nSegmentStart_1=0\n"
                    "SegmentEnd_1=120\nSegmentStart_2=0\nSegmentEnd_2=500\n"
                    "RunStopStart=100\nRunStopEnd=300\n");
        drives.File('D', "SIMS/voice.wav", "RIFF");
        drives.File('D', "SIMS/effects.wav", "RIFF");
        parent.CreateEx(0, AfxRegisterWndClass(0), "host", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400,
                        desk.frame.m_hWnd, nullptr);
    }
    void TearDown() override {
        if (stage)
            DestroyEmbeddedSimulation(stage);
        stage = nullptr;
        parent.DestroyWindow();
        UiTest::TearDown();
    }
    // Loads the module, lets the test steer it, then makes the window.
    ZimStage* Make(LPCSTR name = "", LPCSTR file = "si000001.dll",
                   const std::function<void(TestModuleControl&)>& steer = nullptr) {
        stage = new TestStage("D:\\SIMS", file, name, &port);
        // The reset comes before the steering, which it would otherwise wipe out, and both come
        // before CreateStage, so that the module starts with the test's settings and with counters
        // at zero.
        test_control = TestModuleControl();
        control = &test_control;
        if (steer)
            steer(*control);
        CRect r(10, 10, 210, 160);
        stage->CreateStage(&parent, &r, FALSE);
        desk.Run();
        return stage;
    }
    void Click(int id) {
        // The command goes straight to the stage, past the button window, so whether the button is
        // enabled plays no part.
        stage->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(stage->GetStdButton(id)->m_hWnd));
        desk.Run();
    }
    void Ticks(int n) {
        // Time advances tick by tick, so that the timer can act on each one instead of meeting a
        // single long jump.
        for (int i = 0; i < n; ++i)
            desk.Advance(ZIM_TICK_MS);
    }

    ov::testing::DriveFixture drives;
    CWnd parent;
    RecordingPort port;
    ZimStage* stage = nullptr;
    TestModuleControl* control = nullptr;
};

} // namespace ov::velzim_testing
