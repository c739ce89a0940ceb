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
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

#if defined(OV_OVDISC) && defined(OV_OVARTICLES) && defined(OV_OVKEYWORD) && defined(OV_OVSUBJECT)
inline void RunRoadTool(const std::string& tool, const std::vector<std::string>& args,
                        const std::string& scratch) {
    const ProgramRun r = RunProgram(tool, args, scratch);
    ASSERT_EQ(r.code, 0) << tool << ": " << r.err;
}

// The sample disc as make-sample-disc.sh builds it, into the folder disc;
// the tools work in scratch. With mediaRecords (ovmedia's output), the
// articles list the media items recorded there.
inline void BuildSampleDisc(const std::string& disc, const std::string& scratch,
                            const std::string& mediaRecords = "") {
    std::filesystem::create_directories(disc);
    std::filesystem::create_directories(scratch);
    RunRoadTool(
        OV_OVDISC,
        {disc, "--libraries", OV_RESOURCE_DIR, "--texts", OV_TEXT_DIR, "--label", "OV01K7MS"},
        scratch);
    if (mediaRecords.empty())
        RunRoadTool(OV_OVARTICLES, {"--disc", disc}, scratch);
    else
        RunRoadTool(OV_OVARTICLES, {"--disc", disc, "--media", mediaRecords}, scratch);
    RunRoadTool(OV_OVKEYWORD, {"--disc", disc}, scratch);
    RunRoadTool(OV_OVSUBJECT, {"--disc", disc}, scratch);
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
    std::filesystem::create_directories(records);
    RunRoadTool(OV_OVMEDIA,
                {"--earth", kRoadEarth, "--wallpapers", kRoadWallpapers, "--out", records},
                scratch);
    BuildSampleDisc(disc, scratch, records);
    RunRoadTool(OV_OVMOVIES,
                {"--disc", disc, "--earth", kRoadEarth, "--wallpapers", kRoadWallpapers}, scratch);
}
#endif
#endif

} // namespace ov::testing
