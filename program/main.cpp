// ov01k7ms: the encyclopedia program. Settings for running it (see README):
//   OV_SCREENSHOT=path.png    saves the desktop once the program is first idle
//   OV_SCREENSHOTS=prefix     saves prefix-splash.png, prefix-start.png and
//                             prefix-frame.png as each comes up
//   OV_EXIT_AFTER_MS=n        ends the program after n milliseconds
//   OV_TRACE=1                reports the start screen's coming up on stderr
#include "platform/kernel/environment.h"
#include "platform/screen/png.h"
#include "platform/screen/screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/AtlasWindows.h"
#include "program/features/BrowseWindows.h"
#include "program/features/DictionaryWindows.h"
#include "program/features/ErascopeWindows.h"
#include "program/features/MediaWindows.h"
#include "program/features/PlusWindows.h"
#include "program/features/SearchWindows.h"
#include "program/features/TableWindows.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A variable of the environment through the layer; empty when unset.
std::string Setting(LPCSTR name) {
    const DWORD need = GetEnvironmentVariable(name, nullptr, 0);
    if (need == 0)
        return std::string();
    std::string value(need, '\0');
    const DWORD n = GetEnvironmentVariable(name, value.data(), need);
    value.resize(n < need ? n : 0);
    return value;
}

void SaveDesktop(const std::string& path) {
    if (path.empty())
        return;
    GdiFlush();
    pl::Surface& desktop = pl::GetScreen().Desktop();
    if (!pl::SavePng(desktop, desktop.Bounds(), path))
        std::fprintf(stderr, "ov01k7ms: could not save %s\n", path.c_str());
}

void CALLBACK OnExitTimer(HWND, UINT, UINT_PTR nId, DWORD) {
    ::KillTimer(nullptr, nId);
    // As SIGTERM: the windows close in order, and a box or prompt that waits
    // for the reader (now or later on the way out) ends at once.
    pl::user::RequestTermination();
}

class COVProgram : public COVApp {
public:
    BOOL InitInstance() override {
        if (std::string ms = Setting("OV_EXIT_AFTER_MS"); !ms.empty())
            ::SetTimer(nullptr, 0, static_cast<UINT>(std::strtoul(ms.c_str(), nullptr, 10)),
                       &OnExitTimer);
        m_shot = Setting("OV_SCREENSHOT");
        m_shots = Setting("OV_SCREENSHOTS");
        m_bTrace = !Setting("OV_TRACE").empty();
        return COVApp::InitInstance();
    }

    BOOL OnIdle(LONG lCount) override {
        const BOOL more = COVApp::OnIdle(lCount);
        if (!more && !m_shot.empty()) {
            SaveDesktop(m_shot);
            m_shot.clear();
        }
        return more;
    }

protected:
    // The frame's factory makes the feature windows the program has.
    CBaseWindow* MakeFrame() override {
        CBaseWindow* frame = COVApp::MakeFrame();
        RegisterArticleWindows(*frame);
        RegisterTableWindows(*frame);
        RegisterSearchWindows(*frame, GetSearchEngine());
        RegisterDictionaryWindows(*frame, GetDictionarySearch());
        RegisterMediaWindows(*frame);
        RegisterAtlasWindows(*frame);
        RegisterErascopeWindows(*frame, GetSearchEngine(), [this] { return ThumbnailFactory(); });
        RegisterBrowseWindows(*frame, [this] { return ThumbnailFactory(); });
        RegisterPlusWindows(
            *frame, [this] { return GetCloud(); },
            [this](CWnd* pHub, BOOL* pbNotice) { return RunUpdateNow(pHub, pbNotice); },
            GetArticleUpdateCache());
        return frame;
    }
    void OnSplashShown() override {
        if (!m_shots.empty() && MainMenuSplashShown())
            SaveDesktop(m_shots + "-splash.png");
    }
    void OnStartScreenWaiting() override {
        if (CWnd* menu = reinterpret_cast<CWnd*>(GetMainMenu()))
            menu->UpdateWindow();
        if (!m_shots.empty())
            SaveDesktop(m_shots + "-start.png");
        if (m_bTrace) {
            std::fprintf(stderr, "ov01k7ms: start screen up, %lu ms of fades\n",
                         static_cast<unsigned long>(MainMenuFadeMilliseconds()));
            std::fflush(stderr);
        }
    }
    void OnFrameShown() override {
        if (!m_shots.empty()) {
            RunPaints();
            SaveDesktop(m_shots + "-frame.png");
        }
    }

private:
    static void RunPaints() {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
    std::string m_shot, m_shots;
    bool m_bTrace = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(
            "usage: ov01k7ms\n"
            "Starts the encyclopedia on the disc the drives settings name. It takes no\n"
            "arguments; these environment settings change how it runs:\n"
            "  OV_SCREEN=headless|sdl     the display (default: SDL when a display exists)\n"
            "  OV_SCREEN_SIZE=WxH         640x480, 800x600 or 1024x768\n"
            "  OV_SCREENSHOT=path.png     save the desktop once the program is first idle\n"
            "  OV_SCREENSHOTS=prefix      save the splash, start screen and frame as they come up\n"
            "  OV_SCREEN_INPUT=fifo       read input lines from a FIFO (headless desktop)\n"
            "  OV_EXIT_AFTER_MS=n         end the program after n milliseconds\n"
            "  OV_TRACE=1                 report the start screen's coming up on stderr\n",
            stdout);
        return 0;
    }
    // Made here rather than as a global: the layer's own program-wide state
    // must exist before the application object reads the drives.
    static COVProgram theApp;
    std::string cmdLine;
    for (int i = 1; i < argc; ++i)
        cmdLine += (i > 1 ? " " : "") + std::string(argv[i]);
    return AfxWinMain(nullptr, nullptr, cmdLine.data(), SW_SHOWNORMAL);
}
