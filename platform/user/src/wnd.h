#pragma once
// The window manager's own records of classes and windows.
#include "platform/gdi/region.h"
#include "platform/kernel/muldiv.h"
#include "platform/user/winuser.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace pl::user {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSm = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    std::vector<BYTE> extra;
    bool system = false;
};

struct ScrollState {
    int min = 0, max = 100;
    UINT page = 0;
    int pos = 0, trackPos = 0;
    UINT disabledArrows = 0;
    bool shown = true;
};

struct Window {
    HWND hwnd = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    Window* parent = nullptr; // the desktop for top-level windows
    Window* owner = nullptr;
    std::vector<Window*> children; // z-order, topmost first
    RECT rcWindow{};               // in the parent's client coordinates
    RECT rcClient{};               // in the parent's client coordinates
    UINT_PTR id = 0;               // control id, or the menu of a top-level window
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    // What a standard control keeps of its own (controls.h): it goes with the window.
    std::shared_ptr<void> controlState;
    const std::type_info* controlType = nullptr;
    HWND lastActivePopup = nullptr;
    HFONT font = nullptr;
    HRGN windowRgn = nullptr;
    ScrollState hscroll, vscroll;
    bool created = false;    // WM_NCCREATE accepted
    bool destroying = false; // WM_DESTROY sent
    bool sentSizeMove = false;
    bool redrawOff = false; // WM_SETREDRAW FALSE
    int paintLock = 0;
    // Painting: what needs drawing, in window coordinates.
    pl::Region update;
    bool erase = false;
    bool ncPaint = false;
    bool internalPaint = false;
    HDC ownDC = nullptr;
    bool hasWindowRgn = false;
    pl::Region windowShape; // window coordinates
};

// Valid windows only: nullptr once a window has had WM_NCDESTROY.
Window* Get(HWND hwnd);
Window* Desktop();
HWND Handle(const Window* w);
// Every window, in creation order.
std::vector<Window*> AllWindows();
bool IsTopLevel(const Window* w);
// The window's origin and client origin on the desktop.
POINT ScreenOrigin(const Window* w);
POINT ClientScreenOrigin(const Window* w);
bool IsVisibleOnScreen(const Window* w);
const WindowClass* FindClass(LPCSTR name, HINSTANCE inst);
void FreeClassesOfDestroyed();

LRESULT Call(Window* w, UINT msg, WPARAM wp, LPARAM lp);

// a * b / c rounded half away from zero: the kernel's MulDiv.
inline int MulDivRound(int a, int b, int c) {
    return MulDiv(a, b, c);
}

// Frame and client geometry: the non-client border widths a style gives.
RECT NonClientInsets(const Window* w);
void RecalcClient(Window* w);

// Hooks between the parts of the window manager.
void OnWindowDestroyed(Window* w); // timers, capture, focus, queue clean-up
void TimersForget(HWND hwnd);
void QueueForget(HWND hwnd);
void FocusForget(Window* w);
void PaintForget(Window* w);
void ActivateAfterHide(Window* w);
void InvalidateAfterMove(Window* w, const RECT& oldScreenRect, bool wasVisible, bool sizeChanged);
void RefreshDCs();
void ResetAll(); // test support: drop every window and queue entry

} // namespace pl::user
