#pragma once
// What the road tests share: the whole program run on a fresh headless
// desktop of one size on the virtual clock, ended and cleared after each
// test, and the start screen's buttons clicked as the reader clicks them.
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "testing/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace ov::testing {

inline pl::HeadlessScreen& RoadScreen() {
    return static_cast<pl::HeadlessScreen&>(pl::GetScreen());
}

inline void OpenRoadDesktop(int cx, int cy) {
    pl::SetScreenSize(cx, cy);
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(cx, cy));
    pl::user::Reset();
    pl::clock::UseVirtual(true);
    pl::mm::SetAudioSink(pl::mm::MakeRecordingSink());
    ResetMainMenuState();
}

// Ends the program the test ran (NULL: none) and puts the desktop back.
inline void CloseRoadDesktop(COVApp* app) {
    pl::user::SetBlockHandler(nullptr);
    if (app) {
        if (CWnd* main = app->m_pMainWnd)
            main->DestroyWindow();
        app->ExitInstance();
    }
    ResetMainMenuState();
}

inline void FinishRoadDesktop() {
    CWnd::DeleteTempMap();
    pl::user::Reset();
    pl::mm::SetAudioSink(nullptr);
    pl::clock::UseVirtual(false);
    pl::SetScreenSize(1024, 768);
}

inline void ClickStartScreenButton(CMainMenuWnd* menu, int nRecord) {
    const MenuButtonRecord& r = menu->GetRecord(nRecord);
    CPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    menu->ClientToScreen(&centre);
    RoadScreen().InjectMouseMove(centre.x, centre.y);
    RoadScreen().InjectClick(centre.x, centre.y);
}

inline std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

#if defined(OV_OVDISC) && defined(OV_OVARTICLES) && defined(OV_OVKEYWORD) && defined(OV_OVSUBJECT)
// The sample disc as make-sample-disc.sh builds it, into the folder disc;
// the tools work in scratch.
inline void BuildSampleDisc(const std::string& disc, const std::string& scratch) {
    std::filesystem::create_directories(disc);
    std::filesystem::create_directories(scratch);
    auto run = [&](const std::string& tool, std::vector<std::string> args) {
        const ProgramRun r = RunProgram(tool, args, scratch);
        ASSERT_EQ(r.code, 0) << tool << ": " << r.err;
    };
    run(OV_OVDISC,
        {disc, "--libraries", OV_RESOURCE_DIR, "--texts", OV_TEXT_DIR, "--label", "OV01K7MS"});
    run(OV_OVARTICLES, {"--disc", disc});
    run(OV_OVKEYWORD, {"--disc", disc});
    run(OV_OVSUBJECT, {"--disc", disc});
}
#endif

} // namespace ov::testing
