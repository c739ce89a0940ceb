// ov01k7ms: until start-up is built, the program opens the desktop with its
// empty frame window and ends when the frame is closed.
//   OV_SCREENSHOT=path.png  saves the desktop once the program is first idle
//   OV_EXIT_AFTER_MS=n      closes the frame after n milliseconds
#include "platform/afx/win/afxwin.h"
#include "platform/kernel/environment.h"
#include "platform/screen/png.h"
#include "platform/screen/screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT_PTR kExitTimer = 1;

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

class CMainFrame : public CFrameWnd {
public:
    CMainFrame() = default;

protected:
    void OnTimer(UINT_PTR nIDEvent) {
        if (nIDEvent == kExitTimer) {
            KillTimer(kExitTimer);
            PostMessage(WM_CLOSE);
            return;
        }
        CFrameWnd::OnTimer(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class COvApp : public CWinApp {
public:
    COvApp() : CWinApp("Orvalen 2001") {}

    BOOL InitInstance() override {
        auto* frame = new CMainFrame;
        if (!frame->Create(nullptr, "Orvalen 2001")) {
            delete frame;
            return FALSE;
        }
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        frame->UpdateWindow();
        if (std::string ms = Setting("OV_EXIT_AFTER_MS"); !ms.empty())
            frame->SetTimer(kExitTimer, static_cast<UINT>(std::strtoul(ms.c_str(), nullptr, 10)),
                            nullptr);
        m_screenshot = Setting("OV_SCREENSHOT");
        return TRUE;
    }

    BOOL OnIdle(LONG lCount) override {
        BOOL more = CWinApp::OnIdle(lCount);
        if (!m_screenshot.empty() && !more) {
            pl::Surface& desktop = pl::GetScreen().Desktop();
            if (!pl::SavePng(desktop, desktop.Bounds(), m_screenshot))
                std::fprintf(stderr, "ov01k7ms: could not save %s\n", m_screenshot.c_str());
            m_screenshot.clear();
        }
        return more;
    }

private:
    std::string m_screenshot;
};

COvApp theApp;

} // namespace

int main(int argc, char** argv) {
    std::string cmdLine;
    for (int i = 1; i < argc; ++i)
        cmdLine += (i > 1 ? " " : "") + std::string(argv[i]);
    return AfxWinMain(nullptr, nullptr, cmdLine.data(), SW_SHOWNORMAL);
}
