// The up-down control: two arrow buttons that step a position within a
// range, faster the longer an arrow is held, and tell the parent by scroll
// messages (the position while stepping, an end-scroll when let go).
#include "platform/gdi/wingdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/commctrl.h"
#include "platform/user/src/controls.h"

#include <algorithm>
#include <vector>

namespace pl::user {

namespace {

// UpDownProc checks this id, so a WM_TIMER carrying another id does not step the control.
constexpr UINT_PTR kRepeatTimer = 1;
// Both are in milliseconds. A held arrow steps at once, again after about 400 ms, then roughly
// every 100 ms.
constexpr UINT kFirstDelay = 400, kRepeatDelay = 100;

// State kept for each control. lo may be larger than hi, so code that clamps must sort the two
// first; pos stays between them, both ends included. With the starting 100 and 0 the up arrow
// makes the number smaller.
struct UpDown {
    int lo = 100, hi = 0, pos = 0;
    // Each entry pairs a hold time in seconds with a step size. Step reads them in order, so they
    // belong in ascending time.
    std::vector<UDACCEL> accels{{0, 1}};
    int held = 0; // +1 the up arrow, -1 the down arrow, 0 none
    DWORD heldSince = 0;
};

// The style is read from the window on each call, so a later style change reaches hit testing,
// drawing and messages together.
bool Horizontal(HWND h) {
    return (GetWindowLong(h, GWL_STYLE) & UDS_HORZ) != 0;
}

// +1 over the up (or right) arrow, -1 over the other.
int ArrowAt(HWND h, POINT p) {
    // The middle pixel goes to the second half: in a control 20 wide x = 10 is the right arrow, in
    // one 20 high y = 10 is the down arrow.
    RECT r;
    GetClientRect(h, &r);
    if (Horizontal(h))
        return p.x >= (r.left + r.right) / 2 ? 1 : -1;
    return p.y < (r.top + r.bottom) / 2 ? 1 : -1;
}

void Tell(HWND h, WORD code) {
    // The position travels in the high word, so the parent gets its low 16 bits: -1 arrives as
    // 65535.
    const UpDown& s = ControlState<UpDown>(h);
    SendMessage(GetParent(h), Horizontal(h) ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(code, static_cast<WORD>(s.pos)), reinterpret_cast<LPARAM>(h));
}

// One step of the held arrow, as large as the acceleration table says for
// how long it has been held. Up moves toward the range's second bound.
void Step(HWND h, int arrow) {
    UpDown& s = ControlState<UpDown>(h);
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps past zero
    // during a hold.
    const DWORD seconds = (GetTickCount() - s.heldSince) / 1000;
    // The last entry whose time has come wins. With {0,1}, {2,5}, {5,20} and three seconds held,
    // the step is 5; if no entry applies it stays 1.
    UINT inc = 1;
    for (const UDACCEL& a : s.accels)
        if (a.nSec <= seconds)
            inc = a.nInc;
    // For lo 100 and hi 0 the up arrow gives -1, so 50 becomes 49.
    const int dir = (s.hi >= s.lo ? 1 : -1) * arrow;
    const int lo = std::min(s.lo, s.hi), hi = std::max(s.lo, s.hi);
    int next = s.pos + dir * static_cast<int>(inc);
    // Wrapping lands on the opposite bound and drops the excess: in 0 to 10, 9 plus 5 gives 0, not
    // 3. Without the style the clamp below gives 10.
    if (GetWindowLong(h, GWL_STYLE) & UDS_WRAP) {
        if (next > hi)
            next = lo;
        else if (next < lo)
            next = hi;
    }
    s.pos = std::clamp(next, lo, hi);
    // Sent even when the position did not move, for example when already at a bound.
    Tell(h, SB_THUMBPOSITION);
}

void Paint(HWND h, HDC dc) {
    const UpDown& s = ControlState<UpDown>(h);
    RECT r;
    GetClientRect(h, &r);
    const bool horz = Horizontal(h);
    RECT halves[2] = {r, r};
    if (horz) {
        halves[0].right = halves[1].left = (r.left + r.right) / 2;
    } else {
        halves[0].bottom = halves[1].top = (r.top + r.bottom) / 2;
    }
    HPEN pen =
        CreatePen(PS_SOLID, 1, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int k = 0; k < 2; ++k) {
        RECT& a = halves[k];
        // Vertical: the top half steps up; horizontal: the right half does.
        const int arrow = horz ? (k ? 1 : -1) : (k ? -1 : 1);
        FillRect(dc, &a, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(dc, &a, s.held == arrow ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        const int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
        // Three lines of 1, 3 and 5 pixels form each arrowhead. LineTo leaves out its end point,
        // hence the + 1. The sign of arrow decides on which side the tip lies.
        for (int i = 0; i < 3; ++i) {
            if (horz) {
                const int x = arrow > 0 ? cx - 1 + i : cx + 1 - i;
                MoveToEx(dc, x, cy - (2 - i), nullptr);
                LineTo(dc, x, cy + (2 - i) + 1);
            } else {
                const int y = arrow > 0 ? cy - 1 + i : cy + 1 - i;
                MoveToEx(dc, cx - i, y, nullptr);
                LineTo(dc, cx + i + 1, y);
            }
        }
    }
    // The pen must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        ControlState<UpDown>(h);
        return 0;
    case WM_NCDESTROY:
        DropControlState(h);
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // A caller may pass its own device context in wp; BeginPaint and EndPaint are then both
        // skipped, as they must stay paired.
        HDC dc = wp ? reinterpret_cast<HDC>(wp) : BeginPaint(h, &ps);
        Paint(h, dc);
        if (!wp)
            EndPaint(h, &ps);
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click and has to step like any other.
    case WM_LBUTTONDBLCLK: {
        if (!IsWindowEnabled(h))
            return 0;
        UpDown& s = ControlState<UpDown>(h);
        // The SHORT casts keep coordinates left of or above the control negative.
        s.held = ArrowAt(h, POINT{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))});
        s.heldSince = GetTickCount();
        SetCapture(h);
        InvalidateRect(h, nullptr, FALSE);
        // The hold is fully set up before Step, because Step sends to the parent, whose handler
        // may take the capture and so end the hold through WM_CAPTURECHANGED.
        SetTimer(h, kRepeatTimer, kFirstDelay, nullptr);
        Step(h, s.held);
        return 0;
    }
    case WM_TIMER: {
        UpDown& s = ControlState<UpDown>(h);
        if (wp != kRepeatTimer || !s.held)
            return 0;
        // Setting the same timer id again replaces the long first delay with the short one.
        SetTimer(h, kRepeatTimer, kRepeatDelay, nullptr);
        Step(h, s.held);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        UpDown& s = ControlState<UpDown>(h);
        if (!s.held)
            return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here; that nested call
        // then returns early and the parent hears one SB_ENDSCROLL.
        s.held = 0;
        KillTimer(h, kRepeatTimer);
        if (msg == WM_LBUTTONUP && GetCapture() == h)
            ReleaseCapture();
        InvalidateRect(h, nullptr, FALSE);
        Tell(h, SB_ENDSCROLL);
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this answer a dialog would use the arrow keys to move the focus.
        return (GetWindowLong(h, GWL_STYLE) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_KEYDOWN: {
        if (!(GetWindowLong(h, GWL_STYLE) & UDS_ARROWKEYS) || !IsWindowEnabled(h))
            break;
        const bool horz = Horizontal(h);
        int arrow = 0;
        if (wp == (horz ? VK_RIGHT : VK_UP))
            arrow = 1;
        else if (wp == (horz ? VK_LEFT : VK_DOWN))
            arrow = -1;
        if (!arrow)
            break;
        // The hold time restarts with each key message, so auto-repeat does not climb the
        // acceleration table.
        ControlState<UpDown>(h).heldSince = GetTickCount();
        Step(h, arrow);
        Tell(h, SB_ENDSCROLL);
        return 0;
    }
    case UDM_SETRANGE: {
        UpDown& s = ControlState<UpDown>(h);
        // The upper bound is in the low word and the lower one in the high word, both signed:
        // MAKELONG(10, 0) means 0 to 10.
        s.hi = static_cast<SHORT>(LOWORD(lp));
        s.lo = static_cast<SHORT>(HIWORD(lp));
        s.pos = std::clamp(s.pos, std::min(s.lo, s.hi), std::max(s.lo, s.hi));
        return 0;
    }
    case UDM_SETRANGE32: {
        UpDown& s = ControlState<UpDown>(h);
        s.lo = static_cast<int>(wp);
        s.hi = static_cast<int>(lp);
        // The position is pulled into the new range without telling the parent.
        s.pos = std::clamp(s.pos, std::min(s.lo, s.hi), std::max(s.lo, s.hi));
        return 0;
    }
    case UDM_GETRANGE: {
        const UpDown& s = ControlState<UpDown>(h);
        return MAKELONG(static_cast<WORD>(s.hi), static_cast<WORD>(s.lo));
    }
    case UDM_GETRANGE32: {
        const UpDown& s = ControlState<UpDown>(h);
        if (wp)
            *reinterpret_cast<int*>(wp) = s.lo;
        if (lp)
            *reinterpret_cast<int*>(lp) = s.hi;
        return 0;
    }
    case UDM_SETPOS: {
        UpDown& s = ControlState<UpDown>(h);
        const int was = s.pos;
        s.pos = std::clamp(static_cast<int>(static_cast<SHORT>(LOWORD(lp))), std::min(s.lo, s.hi),
                           std::max(s.lo, s.hi));
        return was;
    }
    case UDM_GETPOS:
        // The cast leaves the high word zero, which in this message means success; -1 reads as
        // 65535.
        return static_cast<WORD>(ControlState<UpDown>(h).pos);
    case UDM_SETACCEL: {
        const auto* a = reinterpret_cast<const UDACCEL*>(lp);
        if (!a || wp == 0)
            return FALSE;
        // The entries are copied, so the caller's array need not outlive the call.
        ControlState<UpDown>(h).accels.assign(a, a + wp);
        return TRUE;
    }
    case UDM_GETACCEL: {
        const UpDown& s = ControlState<UpDown>(h);
        auto* a = reinterpret_cast<UDACCEL*>(lp);
        const size_t n = std::min<size_t>(wp, s.accels.size());
        for (size_t i = 0; a && i < n; ++i)
            a[i] = s.accels[i];
        // The full table size is returned, not the number copied, so a caller can pass a null
        // array to learn how much room it needs.
        return static_cast<LRESULT>(s.accels.size());
    }
    default:
        break;
    }
    return DefWindowProc(h, msg, wp, lp);
}

} // namespace pl::user
