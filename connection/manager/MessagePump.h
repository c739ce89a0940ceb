#pragma once
// Waiting while the program's windows keep working: messages are dispatched
// as they come, and between them the thread blocks in the message loop's
// wait, never spinning.
#include "platform/kernel/clock.h"
#include "platform/user/winuser.h"

// Dispatches messages for ms milliseconds by the clock; a quit message is
// left for the program's own loop and ends the wait.
inline void PumpMessagesFor(DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        const DWORD spent = GetTickCount() - start;
        if (spent >= ms)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
    }
}
