// The caret: one per thread, drawn by inverting the client area under it,
// blinking on a system timer (steady on the virtual clock, so tests see one picture).
#include "platform/user/src/caret.h"

#include "platform/gdi/wingdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/src/queue.h"

namespace pl::user {

namespace {
// Keeps a single caret record and draws it by inverting pixels, so drawing a second time restores
// what was there. The drawn flag therefore has to match the screen, and Draw flips it each time. A
// count of owed ShowCaret calls decides whether it is visible, and the blink timer is started only
// when that count is zero.
struct Caret {
    HWND hwnd = nullptr;
    int w = 0, h = 0;
    int x = 0, y = 0;
    int hidden = 1; // ShowCaret count still owed
    bool drawn = false;
    bool gray = false;
    UINT_PTR timer = 0;
} g_caret;
UINT g_blink = 530;

void Draw() {
    if (!IsWindow(g_caret.hwnd))
        return;
    HDC dc = GetDC(g_caret.hwnd);
    RECT r{g_caret.x, g_caret.y, g_caret.x + g_caret.w, g_caret.y + g_caret.h};
    PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
    ReleaseDC(g_caret.hwnd, dc);
    g_caret.drawn = !g_caret.drawn;
}

void Erase() {
    if (g_caret.drawn)
        Draw();
}

void CALLBACK Blink(HWND, UINT, UINT_PTR, DWORD) {
    if (g_caret.hwnd && g_caret.hidden == 0)
        Draw();
}

void StopBlink() {
    if (g_caret.timer)
        KillSystemTimer(g_caret.timer);
    g_caret.timer = 0;
}

void StartBlink() {
    StopBlink();
    // On the virtual clock no timer is made, so the caret stays as last drawn.
    if (!pl::clock::IsVirtual())
        g_caret.timer = SetSystemTimer(g_blink, Blink);
}
} // namespace

// Forgets the caret without erasing it, unlike DestroyCaret, and leaves another window's caret
// alone.
void CaretForget(HWND hwnd) {
    if (g_caret.hwnd == hwnd) {
        StopBlink();
        g_caret = Caret{};
    }
}

void ResetCaret() {
    StopBlink();
    g_caret = Caret{};
}

} // namespace pl::user

using namespace pl::user;

BOOL CreateCaret(HWND hwnd, HBITMAP bmp, int w, int h) {
    if (!IsWindow(hwnd))
        return FALSE;
    DestroyCaret();
    g_caret.hwnd = hwnd;
    g_caret.w = w > 0 ? w : 1;
    g_caret.h = h > 0 ? h : 16;
    g_caret.gray = bmp == reinterpret_cast<HBITMAP>(1);
    // A new caret starts hidden, so one ShowCaret call is needed before it appears.
    g_caret.hidden = 1;
    return TRUE;
}

BOOL DestroyCaret() {
    if (!g_caret.hwnd)
        return FALSE;
    Erase();
    StopBlink();
    g_caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    if (!g_caret.hwnd || (hwnd && hwnd != g_caret.hwnd) || g_caret.hidden == 0)
        return FALSE;
    if (--g_caret.hidden == 0) {
        Draw();
        StartBlink();
    }
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    if (!g_caret.hwnd || (hwnd && hwnd != g_caret.hwnd))
        return FALSE;
    // Hides add up: after two HideCaret calls the first ShowCaret only lowers the count from 2 to
    // 1.
    if (g_caret.hidden++ == 0) {
        Erase();
        StopBlink();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!g_caret.hwnd)
        return FALSE;
    if (x == g_caret.x && y == g_caret.y)
        return TRUE;
    bool was = g_caret.drawn;
    // Must run before x and y change, since inverting at the new place would leave the old mark
    // behind.
    Erase();
    g_caret.x = x;
    g_caret.y = y;
    if (was || g_caret.hidden == 0) {
        Draw();
        // Restarting the timer gives the caret a full period of being visible after each move, so
        // it does not vanish while someone types.
        StartBlink();
    }
    return TRUE;
}

BOOL GetCaretPos(LPPOINT p) {
    if (!p || !g_caret.hwnd)
        return FALSE;
    *p = POINT{g_caret.x, g_caret.y};
    return TRUE;
}
