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
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The program as a road starts it: every message box noted and answered OK,
// and one start-screen button pressed once the start screen waits. A road
// registers the feature windows it needs on the frame.
class RoadAppBase : public COVApp {
public:
    explicit RoadAppBase(int startButton = 3) : button(startButton) {} // Topics
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override {
        messages.push_back(prompt ? prompt : "");
        return IDOK;
    }
    std::vector<std::string> messages;
    int button;

protected:
    void OnStartScreenWaiting() override {
        CMainMenuWnd* menu = GetMainMenu();
        ASSERT_NE(menu, nullptr);
        ClickStartScreenButton(menu, button);
    }
};

// The reader's input, each followed by the program's answer to it.
inline void RoadRun() {
    pl::user::RunUntilIdle();
}
// As RoadRun, each message first offered to the application's
// pre-translation, as the program's own loop offers it (Enter in a panel of
// boxes, the keys a window takes before its child sees them).
inline void RoadRunThroughApp() {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        CWinThread* thread = AfxGetThread();
        if (!thread || !thread->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
    }
    RoadRun();
}
inline void RoadAdvance(UINT ms) {
    pl::user::AdvanceTime(ms);
    RoadRun();
}
inline void RoadType(const char* text) {
    for (const char* p = text; *p; ++p)
        RoadScreen().InjectChar(static_cast<BYTE>(*p));
    RoadRun();
}
inline void RoadKey(UINT vk) {
    RoadScreen().InjectKey(vk, true);
    RoadScreen().InjectKey(vk, false);
    RoadRun();
}
inline void RoadClickAt(CPoint p) {
    RoadScreen().InjectMouseMove(p.x, p.y);
    RoadScreen().InjectClick(p.x, p.y);
    RoadRun();
}
inline void RoadClickOn(CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    RoadClickAt(r.CenterPoint());
}

// Saves the desktop as name.png in the folder the environment variable
// names, when it names one (for looking at).
inline void RoadShot(const char* variable, const std::string& name) {
    const char* dir = std::getenv(variable);
    if (!dir || !*dir)
        return;
    GdiFlush();
    RoadScreen().SavePng(std::string(dir) + "/" + name + ".png");
}

// Runs a content tool in scratch; the test fails unless it succeeds.
inline void RunContentTool(const std::string& tool, const std::vector<std::string>& args,
                           const std::string& scratch) {
    const ProgramRun r = RunProgram(tool, args, scratch);
    ASSERT_EQ(r.code, 0) << tool << ": " << r.err;
}

// A disc made by the tests' suite copied to drive D:, its title links and
// the resource library named beside the program, as setup leaves them.
inline void InstallRoadDisc(DriveFixture& drives, const std::string& disc,
                            const std::string& library) {
    std::filesystem::copy(disc, drives.discRoot(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(drives.discRoot() + "/INFO_DAT/TITLELNK.DAT",
                               drives.programFolder() + "/TITLELNK.DAT",
                               std::filesystem::copy_options::overwrite_existing);
    drives.File('C', "OV01K7MS/" + library,
                ReadHostFile(std::string(OV_RESOURCE_DIR) + "/" + library));
}

#if defined(OV_OVDISC) && defined(OV_OVARTICLES) && defined(OV_OVKEYWORD) && defined(OV_OVSUBJECT)
// The sample disc as make-sample-disc.sh builds it, into the folder disc;
// the tools work in scratch. Where records names a folder, media (when
// given) fills it after the disc is laid out and the articles show its
// records.
inline void BuildSampleDisc(const std::string& disc, const std::string& scratch,
                            const std::string& records, const std::function<void()>& media) {
    std::filesystem::create_directories(disc);
    std::filesystem::create_directories(scratch);
    RunContentTool(
        OV_OVDISC,
        {disc, "--libraries", OV_RESOURCE_DIR, "--texts", OV_TEXT_DIR, "--label", "OV01K7MS"},
        scratch);
    std::vector<std::string> articles{"--disc", disc};
    if (!records.empty()) {
        std::filesystem::create_directories(records);
        if (media)
            media();
        articles.insert(articles.end(), {"--media", records});
    }
    RunContentTool(OV_OVARTICLES, articles, scratch);
    RunContentTool(OV_OVKEYWORD, {"--disc", disc}, scratch);
    RunContentTool(OV_OVSUBJECT, {"--disc", disc}, scratch);
}
inline void BuildSampleDisc(const std::string& disc, const std::string& scratch) {
    BuildSampleDisc(disc, scratch, "", nullptr);
}

#if defined(OV_OVMEDIA) && defined(OV_OVMOVIES)
// The packaged pictures the media items are made of.
inline constexpr char kRoadEarth[] = "/usr/share/xplanet/images/earth.jpg";
inline constexpr char kRoadWallpapers[] = "/usr/share/backgrounds";

// Why the disc's pictures, movies and sounds cannot be made here; "" when they can.
inline std::string MissingMediaSources() {
    if (!std::filesystem::exists(kRoadEarth) || !std::filesystem::is_directory(kRoadWallpapers))
        return "the packaged pictures are missing";
    if (std::system("command -v ffmpeg >/dev/null && command -v espeak-ng >/dev/null") != 0)
        return "ffmpeg or espeak-ng is missing";
    return "";
}

// The sample disc with its pictures, and the movies, sounds, scenes and
// bubble views made from them.
inline void BuildMediaSampleDisc(const std::string& disc, const std::string& scratch) {
    const std::string records = scratch + "/records";
    BuildSampleDisc(disc, scratch, records, [&] {
        RunContentTool(OV_OVMEDIA,
                       {"--earth", kRoadEarth, "--wallpapers", kRoadWallpapers, "--out", records},
                       scratch);
    });
    RunContentTool(OV_OVMOVIES,
                   {"--disc", disc, "--earth", kRoadEarth, "--wallpapers", kRoadWallpapers},
                   scratch);
}
#endif
#endif

} // namespace ov::testing
