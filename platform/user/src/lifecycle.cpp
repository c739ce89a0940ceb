// The whole window manager at once: clean-up when a window goes, and a reset for tests.
#include "platform/kernel/clock.h"
#include "platform/user/desktop.h"
#include "platform/user/src/menu.h"
#include "platform/user/src/paint.h"
#include "platform/user/src/queue.h"

namespace pl::user {

void ResetFocus();
void ResetCursor();
void ResetIcons();
void DetachScreen();
void ResetCaret();
void ResetClipboard();

void OnWindowDestroyed(Window* w) {
    TimersForget(w->hwnd);
    QueueForget(w->hwnd);
    FocusForget(w);
    PaintForget(w);
    // A window's menu bar goes with it.
    if (Menu* bar = MenuBarOf(w)) {
        HMENU h = bar->handle;
        w->id = 0;
        DestroyMenu(h);
    }
}

namespace {
// The last RunUntilIdle stopped at a quit it left waiting.
bool g_stoppedAtQuit = false;
} // namespace

int RunUntilIdle() {
    int n = 0;
    MSG m;
    g_stoppedAtQuit = false;
    while (Peek(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            g_stoppedAtQuit = true;
            break;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
        ++n;
    }
    FlushDamage();
    return n;
}

void AdvanceTime(uint32_t ms) {
    uint64_t end = pl::clock::NowMs() + ms;
    RunUntilIdle();
    for (;;) {
        auto due = NextVirtualDue();
        uint64_t now = pl::clock::NowMs();
        if (!due || *due > end) {
            if (end > now)
                pl::clock::Advance(static_cast<uint32_t>(end - now));
            RunUntilIdle();
            return;
        }
        pl::clock::Advance(static_cast<uint32_t>(*due > now ? *due - now : 0));
        RunUntilIdle();
        if (g_stoppedAtQuit) {
            // Nothing is handled once the program is told to end: the timers
            // that fall due meanwhile would be waited for for ever.
            now = pl::clock::NowMs();
            if (end > now)
                pl::clock::Advance(static_cast<uint32_t>(end - now));
            return;
        }
    }
}

void Reset() {
    ResetAll();
    ResetQueue();
    ResetTimers();
    ResetHooks();
    ResetInput();
    ResetFocus();
    ResetCursor();
    ResetIcons();
    ResetPaint();
    ResetCaret();
    ClearMessageBoxLog();
    ClearFileDialogLog();
    ResetMenus();
    ResetAccelerators();
    ResetClipboard();
    DetachScreen();
    ResetTermination();
}

} // namespace pl::user
