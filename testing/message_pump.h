#pragma once
// Runs the thread's message loop on the real clock until a condition holds
// or a limit passes, blocking in the loop's wait between messages.
#include "platform/user/winuser.h"

#include <chrono>
#include <functional>

namespace ov::testing {

inline bool PumpMessagesUntil(const std::function<bool()>& done, int limitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    MSG m;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0)
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&m);
    }
    return true;
}

} // namespace ov::testing
