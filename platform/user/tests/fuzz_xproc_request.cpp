// Requests from other programs are outside input: any bytes, answered or
// refused, never a crash.
#include "platform/kernel/src/session.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/src/xproc.h"
#include "platform/user/winuser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        return true;
    }();
    (void)ready;
    static HWND top = nullptr;
    if (!IsWindow(top))
        top = CreateWindow("STATIC", "Fuzzed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                           nullptr, nullptr, nullptr, nullptr);
    pl::user::ServeOtherProcesses(); // installs the answers
    pl::session::Bytes reply;
    pl::session::AnswerPacket(data, size, reply);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
    return 0;
}
