/*
 * Sets up and takes down the headless desktop and carries a test's steps and time into it. Open
 * builds from the screen up to the main window, and Close starts with the window; a non-null app
 * means a desktop is open. In between, a test drives the message loop with Run, Advance or
 * RunModalSteps and checks pixels and the frame's records.
 */
#include "testing/ui_desktop.h"

#include "testing/golden.h"
#include "testing/idle_objects.h"

#include "platform/dll/dll.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/screen.h"
#include "platform/user/desktop.h"

#include <cstdlib>

namespace ov::testing {

BOOL UiFrame::Make(int cx, int cy) {
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "Orvalen 2001", WS_POPUP | WS_VISIBLE,
                    CRect(0, 0, cx, cy), nullptr, 0);
}

LRESULT UiFrame::ShowMainWin(UINT nId, BOOL) {
    shown.push_back(nId);
    return showAnswer;
}

LRESULT UiFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // This covers WM_USER up to 0x7FFF; messages from WM_APP (0x8000) on are not recorded.
    // Recording does not consume a message, which still goes on to CWnd.
    if (message >= WM_USER && message < 0x8000)
        userMessages.emplace_back(message, wParam, lParam);
    if (message == WM_COMMAND)
        commands.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

void UiDesktop::Open(int cx, int cy) {
    Close();
    width = cx;
    height = cy;
    // The system's metrics report the desktop's size too.
    pl::SetScreenSize(cx, cy);
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(cx, cy));
    pl::user::Reset();
    pl::clock::UseVirtual(true);
    pl::mm::SetAudioSink(pl::mm::MakeRecordingSink());
    app = std::make_unique<UiApp>();
    app->SetProfilePath();
    app->LoadPalette();
    app->SetScreenSize(cx, cy);
    // The library's name follows from the size class, so SetScreenSize has to come first.
    const std::string lib = std::string(OV_RESOURCE_DIR) + "/" +
                            COVAppServices::ResolutionLibraryName(app->GetScreenSizeClass());
    app->UseResolutionLibrary(pl::dll::LoadLibraryFromHostPath(lib));
    frame.Make(cx, cy);
    app->m_pMainWnd = &frame;
}

void UiDesktop::Close() {
    // A second Close, as when the destructor follows TearDown, does nothing.
    if (!app)
        return;
    frame.DestroyWindow();
    app->m_pMainWnd = nullptr;
    FreeIdleObjects();
    pl::user::Reset();
    app.reset();
    pl::mm::SetAudioSink(nullptr);
    pl::clock::UseVirtual(false);
}

pl::HeadlessScreen& UiDesktop::Screen() {
    return static_cast<pl::HeadlessScreen&>(pl::GetScreen());
}

COLORREF UiDesktop::Pixel(int x, int y) {
    // The screen's value has red above green above blue, a COLORREF the reverse: 0x123456 becomes
    // 0x563412.
    uint32_t p = Screen().Pixel(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void UiDesktop::Run() {
    pl::user::RunUntilIdle();
}

void UiDesktop::Advance(UINT ms) {
    pl::user::AdvanceTime(ms);
    pl::user::RunUntilIdle();
}

int RunModalSteps(const std::function<int()>& run, std::vector<std::function<void()>> steps) {
    size_t next = 0;
    pl::user::SetBlockHandler([&] {
        if (next >= steps.size())
            return false;
        // next moves on before the step runs, so a step that opens a modal loop of its own is
        // served the steps after it.
        steps[next++]();
        return true;
    });
    const int result = run();
    // The handler refers to this function's locals, so it must be gone before the return.
    pl::user::SetBlockHandler(nullptr);
    EXPECT_EQ(next, steps.size()) << "the loop ended before its last step";
    return result;
}

::testing::AssertionResult UiDesktop::MatchesGolden(const std::string& dir, const std::string& name,
                                                    const RECT& r) {
    return ScreenMatchesGolden(Screen(), dir + "/golden/" + name + ".png", name + "_actual.png", r);
}

} // namespace ov::testing
