// Stands in for the programs the frame starts (notepad, the word processor,
// the wizards): one top-level window titled with the program's own name, open
// until it is closed.
#include "platform/screen/headless_screen.h"
#include "platform/user/winuser.h"

#include <cstdlib>
#include <fstream>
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

int main(int argc, char** argv) {
    // Its arguments, one a line, for the test that started it.
    if (const char* to = std::getenv("OV_STANDIN_ARGUMENTS")) {
        std::ofstream out(to);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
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
