// Stands in for the programs the frame starts (notepad, the word processor,
// the wizards): one top-level window titled with the program's own name, open
// until it is closed.
#include "platform/screen/headless_screen.h"
#include "platform/user/winuser.h"

#include <string>

namespace {

LRESULT CALLBACK StandInProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_CLOSE:
        DestroyWindow(h);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(h, m, w, l);
    }
}

} // namespace

int main(int, char** argv) {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
    std::string name = argv[0];
    name = name.substr(name.find_last_of('/') + 1);
    WNDCLASS wc{};
    wc.lpfnWndProc = StandInProc;
    wc.lpszClassName = "StandIn";
    RegisterClass(&wc);
    CreateWindowEx(0, "StandIn", name.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                   nullptr, nullptr, nullptr, nullptr);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return 0;
}
