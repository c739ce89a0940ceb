#pragma once
// What the road tests share: the whole program run on a fresh headless
// desktop of one size on the virtual clock, ended and cleared after each
// test, and the start screen's buttons clicked as the reader clicks them.
#include "core/app/OVAppServices.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/AtlasWindows.h"
#include "program/features/BrowseWindows.h"
#include "program/features/ErascopeWindows.h"
#include "program/features/MediaWindows.h"
#include "program/features/PlusWindows.h"
#include "program/features/SearchWindows.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "testing/drive_fixture.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cctype>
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

// The feature windows a road registers on the frame beside the article
// window's.
enum RoadWindows : unsigned {
    kRoadSearch = 1,
    kRoadMedia = 2,
    kRoadAtlas = 4,
    kRoadBrowse = 8,
    kRoadErascope = 16,
    kRoadPlus = 32,
};

class RoadFeatureApp : public RoadAppBase {
public:
    explicit RoadFeatureApp(unsigned windows, int startButton = 3)
        : RoadAppBase(startButton), m_windows(windows) {}

protected:
    CBaseWindow* MakeFrame() override {
        CBaseWindow* frame = COVApp::MakeFrame();
        RegisterArticleWindows(*frame);
        if (m_windows & kRoadSearch)
            RegisterSearchWindows(*frame, GetSearchEngine());
        if (m_windows & kRoadMedia)
            RegisterMediaWindows(*frame);
        if (m_windows & kRoadAtlas)
            RegisterAtlasWindows(*frame);
        if (m_windows & kRoadBrowse)
            RegisterBrowseWindows(*frame, [this] { return ThumbnailFactory(); });
        if (m_windows & kRoadErascope)
            RegisterErascopeWindows(*frame, GetSearchEngine(),
                                    [this] { return ThumbnailFactory(); });
        if (m_windows & kRoadPlus)
            RegisterPlusWindows(
                *frame, [this] { return GetCloud(); }, nullptr);
        return frame;
    }

private:
    unsigned m_windows;
};

// The same as a type, for a road's one program:
// using RoadApp = RoadAppOf<kRoadSearch>;
template <unsigned Windows, int StartButton = 3> class RoadAppOf : public RoadFeatureApp {
public:
    RoadAppOf() : RoadFeatureApp(Windows, StartButton) {}
};

// The screen-size resource library of a desktop width.
inline std::string RoadLibrary(int cx) {
    return COVAppServices::ResolutionLibraryName(COVAppServices::ScreenSizeClassFor(cx));
}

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
// A point of a window's client area clicked.
inline void RoadClickIn(CWnd* w, CPoint client) {
    w->ClientToScreen(&client);
    RoadClickAt(client);
}
// Time passing in steps of 50 ms, the program answering after each.
inline void RoadWait(UINT ms) {
    for (UINT t = 0; t < ms; t += 50)
        RoadAdvance(50);
}
// A click at a reader's pace: never the second half of a double click.
inline void RoadPacedClickAt(CPoint p) {
    RoadAdvance(700);
    RoadScreen().InjectMouseMove(p.x, p.y);
    RoadRun();
    RoadScreen().InjectClick(p.x, p.y);
    RoadRun();
}
inline void RoadPacedClickOn(CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    RoadPacedClickAt(r.CenterPoint());
}
// As RoadPacedClickAt, the pause passing in steps, as animations see it.
inline void RoadSteppedClickAt(CPoint p) {
    RoadWait(700);
    RoadScreen().InjectMouseMove(p.x, p.y);
    RoadRun();
    RoadScreen().InjectClick(p.x, p.y);
    RoadRun();
}
// Text typed key by key: each letter's key down, its character and key up.
inline void RoadTypeKeys(const char* text) {
    for (const char* p = text; *p; ++p) {
        const UINT vk = static_cast<UINT>(::toupper(static_cast<unsigned char>(*p)));
        RoadScreen().InjectKey(vk, true);
        RoadScreen().InjectChar(static_cast<BYTE>(*p));
        RoadScreen().InjectKey(vk, false);
        RoadRun();
    }
}
// Enter as the keyboard gives it: the key and its character.
inline void RoadEnter() {
    RoadScreen().InjectKey(VK_RETURN, true);
    RoadScreen().InjectChar('\r');
    RoadScreen().InjectKey(VK_RETURN, false);
    RoadRun();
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

// What setup puts beside the program for the disc on drive D: its title
// links and the resource library named.
inline void InstallRoadProgramFiles(DriveFixture& drives, const std::string& library) {
    std::filesystem::copy_file(drives.discRoot() + "/INFO_DAT/TITLELNK.DAT",
                               drives.programFolder() + "/TITLELNK.DAT",
                               std::filesystem::copy_options::overwrite_existing);
    drives.File('C', "OV01K7MS/" + library,
                ReadHostFile(std::string(OV_RESOURCE_DIR) + "/" + library));
}
// A disc made by the tests' suite copied to drive D:, its title links and
// the resource library named beside the program, as setup leaves them.
inline void InstallRoadDisc(DriveFixture& drives, const std::string& disc,
                            const std::string& library) {
    std::filesystem::copy(disc, drives.discRoot(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    InstallRoadProgramFiles(drives, library);
}

#if defined(OV_OVDISC) && defined(OV_OVARTICLES) && defined(OV_OVKEYWORD) && defined(OV_OVSUBJECT)
// The sample disc as make-sample-disc.sh builds it, into the folder disc;
// the tools work in scratch. Where records names a folder, media (when
// given) fills it after the disc is laid out and the articles show its
// records.
// What a road's disc has beyond the sample disc's articles.
struct SampleDiscExtras {
    std::string records;                  // graphic records for the articles' media
    std::function<void()> media;          // fills records once the disc is laid out
    std::string corpus;                   // an article corpus in place of the built-in one
    std::string dates;                    // date words for the keyword index
    std::function<void()> beforeArticles; // after the layout, before the articles
};
inline void BuildSampleDisc(const std::string& disc, const std::string& scratch,
                            const SampleDiscExtras& extras) {
    std::filesystem::create_directories(disc);
    std::filesystem::create_directories(scratch);
    RunContentTool(
        OV_OVDISC,
        {disc, "--libraries", OV_RESOURCE_DIR, "--texts", OV_TEXT_DIR, "--label", "OV01K7MS"},
        scratch);
    if (extras.beforeArticles)
        extras.beforeArticles();
    std::vector<std::string> articles{"--disc", disc};
    if (!extras.corpus.empty())
        articles.insert(articles.end(), {"--corpus", extras.corpus});
    if (!extras.records.empty()) {
        std::filesystem::create_directories(extras.records);
        if (extras.media)
            extras.media();
        articles.insert(articles.end(), {"--media", extras.records});
    }
    RunContentTool(OV_OVARTICLES, articles, scratch);
    std::vector<std::string> keywords{"--disc", disc};
    if (!extras.dates.empty())
        keywords.insert(keywords.end(), {"--dates", extras.dates});
    RunContentTool(OV_OVKEYWORD, keywords, scratch);
    RunContentTool(OV_OVSUBJECT, {"--disc", disc}, scratch);
}
inline void BuildSampleDisc(const std::string& disc, const std::string& scratch,
                            const std::string& records, const std::function<void()>& media) {
    SampleDiscExtras extras;
    extras.records = records;
    extras.media = media;
    BuildSampleDisc(disc, scratch, extras);
}
inline void BuildSampleDisc(const std::string& disc, const std::string& scratch) {
    BuildSampleDisc(disc, scratch, "", nullptr);
}

#if defined(OV_OVSIMS)
// The sample simulations: their modules, narration and sounds on the disc,
// their graphic records (the articles' links to them) into records.
inline void AddSampleSimulations(const std::string& disc, const std::string& records,
                                 const std::string& scratch) {
    RunContentTool(OV_OVSIMS,
                   {"--records", records, "--disc", disc, "--modules", OV_SIM_MODULES_1,
                    "--modules", OV_SIM_MODULES_2, "--modules", OV_SIM_MODULES_3, "--modules",
                    OV_SIM_MODULES_4},
                   scratch);
}
#endif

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
// bubble views made from them (and the simulations where the road has them).
inline void BuildMediaSampleDisc(const std::string& disc, const std::string& scratch) {
    const std::string records = scratch + "/records";
    BuildSampleDisc(disc, scratch, records, [&] {
        RunContentTool(OV_OVMEDIA,
                       {"--earth", kRoadEarth, "--wallpapers", kRoadWallpapers, "--out", records},
                       scratch);
#if defined(OV_OVSIMS)
        // As make-sample-disc.sh adds them: the articles that list the
        // simulations link to their own pictures.
        AddSampleSimulations(disc, records, scratch);
#endif
    });
    RunContentTool(OV_OVMOVIES,
                   {"--disc", disc, "--earth", kRoadEarth, "--wallpapers", kRoadWallpapers},
                   scratch);
}
#endif
#endif

} // namespace ov::testing
