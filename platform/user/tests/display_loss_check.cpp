// Under a virtual X server that the test script then kills: the program's
// window gets WM_CLOSE, the message loop ends and the program returns at
// once, rather than spinning on the dead connection.
#include "platform/screen/screen.h"
#include "platform/user/winuser.h"

#include <cstdio>

namespace {
LRESULT CALLBACK MainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) {
        std::printf("closed\n");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(h, m, w, l);
}
} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::printf("usage: %s   (under an X server; prints ready, then closed when it goes)\n",
                    argv[0]);
        return 0;
    }
    auto screen = pl::OpenScreen("sdl");
    if (!screen) {
        std::fprintf(stderr, "display_loss_check: no SDL screen\n");
        return 2;
    }
    pl::SetScreen(std::move(screen));
    WNDCLASS wc{};
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = "Main";
    RegisterClass(&wc);
    HWND main = CreateWindowEx(0, "Main", "Orvalen 2001", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               320, 200, nullptr, nullptr, nullptr, nullptr);
    if (!main)
        return 2;
    UpdateWindow(main);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    std::fflush(stdout);
    return 0;
}
