// Activation, keyboard focus and mouse capture.
#include "platform/user/src/queue.h"
#include "platform/user/src/wnd.h"
#include "platform/user/src/xproc.h"

namespace pl::user {

namespace {
// Tracks which window is active, which has the keyboard focus and which holds the mouse capture,
// and sends the messages that announce each change. Activate and SetFocus call each other:
// activating a window pulls the focus into it, and focusing a window first activates its top-level
// ancestor. SendMessage runs program code that can destroy windows or change this state again, so
// much of the code checks its handles once more after a send.
HWND g_active = nullptr;
HWND g_focus = nullptr;
HWND g_capture = nullptr;
bool g_appActive = false;

HWND TopOf(HWND h) {
    return GetAncestor(h, GA_ROOT);
}
} // namespace

// Clears the stored handles without sending a message, so no window hears of the change.
void FocusForget(Window* w) {
    HWND h = w->hwnd;
    if (g_capture == h)
        g_capture = nullptr;
    if (g_focus == h)
        g_focus = nullptr;
    if (g_active == h)
        g_active = nullptr;
}

void ResetFocus() {
    g_active = g_focus = g_capture = nullptr;
    g_appActive = false;
}

// When the active window goes, its owner or the next visible top-level window takes over.
void ActivateAfterHide(Window* w) {
    HWND h = w->hwnd;
    // Only a window without WS_CHILD drops the focus here, for itself and its descendants, and it
    // does so even when it is not the active window.
    if (g_focus && (g_focus == h || IsChild(h, g_focus)) && !(w->style & WS_CHILD))
        SetFocus(nullptr);
    if (g_active != h)
        return;
    Window* next = nullptr;
    if (w->owner && (w->owner->style & WS_VISIBLE) && !(w->owner->style & WS_DISABLED))
        next = w->owner;
    if (!next)
        for (Window* c : Desktop()->children)
            if (c != w && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && !c->destroying) {
                next = c;
                break;
            }
    if (next)
        SetActiveWindow(next->hwnd);
    else {
        // With no successor the window is deactivated by hand. g_active still names it while its
        // handlers run, and g_appActive keeps its value.
        HWND old = g_active;
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
        g_active = nullptr;
        if (g_focus)
            SetFocus(nullptr);
    }
}

HWND Activate(HWND hwnd, WORD how) {
    HWND old = g_active;
    if (hwnd == old)
        return old;
    if (hwnd) {
        Window* w = Get(hwnd);
        if (!w || (w->style & WS_CHILD))
            return nullptr;
    }
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)),
                    reinterpret_cast<LPARAM>(hwnd));
    }
    g_active = hwnd;
    if (!hwnd) {
        if (g_appActive) {
            g_appActive = false;
            if (old && IsWindow(old))
                SendMessage(old, WM_ACTIVATEAPP, FALSE, 0);
        }
        SetFocus(nullptr);
        return old;
    }
    Window* w = Get(hwnd);
    if (w->owner)
        w->owner->lastActivePopup = hwnd;
    auto& tops = Desktop()->children;
    auto it = tops.begin();
    // Finds the foremost place w may take: a normal window goes right behind the topmost ones.
    // With children T, A, W and only T topmost, the search stops at A, so W is raised; with T, W,
    // A it is already in place and SetWindowPos is skipped.
    if (!(w->exStyle & WS_EX_TOPMOST))
        while (it != tops.end() && ((*it)->exStyle & WS_EX_TOPMOST))
            ++it;
    if (it == tops.end() || *it != w)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The handlers run so far may have destroyed the window or activated another, and then the
    // remaining messages would be untrue.
    if (!IsWindow(hwnd) || g_active != hwnd)
        return old;
    if (!g_appActive) {
        g_appActive = true;
        SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    }
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (!IsWindow(hwnd) || g_active != hwnd)
        return old;
    // The handler may put the focus on a child of its own; the test below then leaves it there.
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
    // The focus ends up inside the active window.
    if (IsWindow(hwnd) && g_active == hwnd && (!g_focus || TopOf(g_focus) != hwnd))
        SetFocus(hwnd);
    return old;
}

} // namespace pl::user

using namespace pl::user;

HWND SetActiveWindow(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    return Activate(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() {
    return IsWindow(g_active) ? g_active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (IsRemote(hwnd))
        return RemoteSetForegroundWindow(hwnd);
    HWND top = TopOf(hwnd);
    if (!top)
        return FALSE;
    SetActiveWindow(top);
    return TRUE;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

HWND SetFocus(HWND hwnd) {
    HWND old = g_focus;
    if (hwnd) {
        Window* w = Get(hwnd);
        if (!w)
            return nullptr;
        if (hwnd == old)
            return old;
        // The focus may only go to a window whose ancestors are all enabled... and not minimised.
        for (Window* a = w; a && a != Desktop(); a = a->parent)
            if (a->style & WS_MINIMIZE)
                return nullptr;
        HWND top = TopOf(hwnd);
        // Activation can move the focus itself, so the old focus is read again afterwards.
        // Focusing a child of inactive B makes Activate give the focus to B first; B then counts
        // as the old window and gets WM_KILLFOCUS before the child gets WM_SETFOCUS.
        if (top != g_active) {
            Activate(top, WA_ACTIVE);
            if (!IsWindow(hwnd))
                return nullptr;
            if (g_focus == hwnd)
                return old;
            old = g_focus;
        }
    } else if (!old) {
        return nullptr;
    }
    // Stored before WM_KILLFOCUS goes out, so GetFocus in that handler returns the new window. If
    // the handler moves the focus elsewhere, the test below drops the outdated WM_SETFOCUS.
    g_focus = hwnd;
    if (old && IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && g_focus == hwnd && IsWindow(hwnd))
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return IsWindow(old) ? old : nullptr;
}

HWND GetFocus() {
    return IsWindow(g_focus) ? g_focus : nullptr;
}

HWND SetCapture(HWND hwnd) {
    HWND old = g_capture;
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    g_capture = hwnd;
    if (old && old != hwnd && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return IsWindow(old) ? old : nullptr;
}

// The capture is cleared before the message, so a handler that releases it again finds nothing and
// sends nothing.
BOOL ReleaseCapture() {
    HWND old = g_capture;
    g_capture = nullptr;
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return IsWindow(g_capture) ? g_capture : nullptr;
}
