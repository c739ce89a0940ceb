// Window scroll bars: their range, page and position (the SCROLLBAR control keeps its own).
#include "platform/base/errors.h"
#include "platform/user/src/controls.h"
#include "platform/user/src/paint.h"
#include "platform/user/src/wnd.h"

#include <algorithm>

namespace pl::user {

// Holds the values behind a window's horizontal and vertical scroll bars and the calls that read
// and change them. Changes go through SetInfo, which stores the masked fields and then lets
// Normalise pull page and position back into range. The position and range calls are thin wrappers
// that fill a SCROLLINFO for SetScrollInfo or GetScrollInfo. With SB_CTL the window is itself a
// scroll bar control, and the request is sent to it as a message. ShowScrollBar keeps the window's
// style bit and the bar's shown flag in step.
ScrollState* ScrollOf(Window* w, int bar) {
    if (bar == SB_HORZ)
        return &w->hscroll;
    if (bar == SB_VERT)
        return &w->vscroll;
    return nullptr;
}

// Clamps the position into the range the page leaves.
void Normalise(ScrollState& s) {
    if (s.max < s.min)
        s.max = s.min;
    UINT range = static_cast<UINT>(s.max - s.min + 1);
    if (s.page > range)
        s.page = range;
    // The last position still shows a full page: for 0 to 99 with a page of 10 it is 99 - 9 = 90.
    // A page of 0 or 1 lets the position reach max, and a page as large as the range pins it to
    // min.
    int top = s.max - std::max(0, static_cast<int>(s.page) - 1);
    s.pos = std::clamp(s.pos, s.min, std::max(s.min, top));
}

// Normalises once, after all the masked fields are in, so a new position is judged against the new
// range and page. A change of range or page alone can also move the position; the result is the
// position after clamping.
int SetInfo(ScrollState& s, const SCROLLINFO& si) {
    if (si.fMask & SIF_RANGE) {
        s.min = si.nMin;
        s.max = si.nMax;
    }
    if (si.fMask & SIF_PAGE)
        s.page = si.nPage;
    if (si.fMask & SIF_POS)
        s.pos = si.nPos;
    Normalise(s);
    return s.pos;
}

// Writes only the fields the mask asks for and leaves the others as the caller set them.
void GetInfo(const ScrollState& s, SCROLLINFO& si) {
    if (si.fMask & SIF_RANGE) {
        si.nMin = s.min;
        si.nMax = s.max;
    }
    if (si.fMask & SIF_PAGE)
        si.nPage = s.page;
    if (si.fMask & SIF_POS)
        si.nPos = s.pos;
    if (si.fMask & SIF_TRACKPOS)
        si.nTrackPos = s.trackPos;
}

std::optional<int> ScrolledTopLine(WPARAM wp, int top, int page, int bottom) {
    switch (LOWORD(wp)) {
    case SB_LINEUP:
        return top - 1;
    case SB_LINEDOWN:
        return top + 1;
    case SB_PAGEUP:
        return top - page;
    case SB_PAGEDOWN:
        return top + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The message carries 16 bits of position, read here as signed, so positions above 32767
        // come back negative.
        return static_cast<short>(HIWORD(wp));
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return bottom;
    default:
        return std::nullopt;
    }
}

} // namespace pl::user

using namespace pl::user;

static bool IsControl(Window* w, int bar) {
    return bar == SB_CTL && w;
}

// Returns the position after clamping. The values are stored even when the window lacks the bar's
// style, while GetScrollInfo then fails.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO si, BOOL redraw) {
    Window* w = Get(hwnd);
    if (!w || !si)
        return 0;
    if (IsControl(w, bar))
        return static_cast<int>(
            SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(si)));
    ScrollState* s = ScrollOf(w, bar);
    if (!s)
        return 0;
    int pos = SetInfo(*s, *si);
    if (redraw)
        RedrawFrame(w);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO si) {
    Window* w = Get(hwnd);
    if (!w || !si)
        return FALSE;
    if (IsControl(w, bar))
        return static_cast<BOOL>(
            SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(si)));
    ScrollState* s = ScrollOf(w, bar);
    // SB_BOTH has no single state and fails on the first test, so the style test sees only SB_HORZ
    // or SB_VERT.
    if (!s || !(w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
        return FALSE;
    GetInfo(*s, *si);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    // The old position has to be read before the new one is stored, as it is the return value.
    int old = GetScrollPos(hwnd, bar);
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

// Returns 0 on failure, which can't be told from a bar standing at 0.
int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int lo, int hi, BOOL redraw) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, lo, hi, 0, 0, 0};
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    // A window scroll bar with an empty range hides, as it does on the system.
    if (bar != SB_CTL && lo == hi)
        ShowScrollBar(hwnd, bar, FALSE);
    else if (bar != SB_CTL && (w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) &&
             !(bar == SB_VERT ? w->vscroll.shown : w->hscroll.shown))
        ShowScrollBar(hwnd, bar, TRUE);
    // Page and position are kept but clamped to the new range.
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT lo, LPINT hi) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    // On failure both ends are set to 0, so the caller doesn't read stale values. Either pointer
    // may be null.
    BOOL ok = GetScrollInfo(hwnd, bar, &si);
    if (lo)
        *lo = ok ? si.nMin : 0;
    if (hi)
        *hi = ok ? si.nMax : 0;
    return ok;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    // ShowWindow reports the earlier visibility, not success, so its result is overridden with
    // TRUE.
    if (bar == SB_CTL)
        return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE) || TRUE;
    bool changed = false;
    auto apply = [&](ScrollState& s, DWORD styleBit) {
        bool want = show != FALSE;
        // A bar counts as visible only with both its style bit and its flag set. If that already
        // matches the request nothing changes, and the frame is not laid out again.
        bool has = (w->style & styleBit) && s.shown;
        if (want == has)
            return;
        s.shown = want;
        if (want)
            w->style |= styleBit;
        else
            w->style &= ~styleBit;
        changed = true;
    };
    if (bar == SB_HORZ || bar == SB_BOTH)
        apply(w->hscroll, WS_HSCROLL);
    if (bar == SB_VERT || bar == SB_BOTH)
        apply(w->vscroll, WS_VSCROLL);
    // A bar takes room from the client area, so the frame must be recalculated. One call covers
    // both bars.
    if (changed)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0);
        return TRUE;
    }
    // The mask replaces the old one. TrackScrollBar reads it when the mouse goes down and ignores
    // a press on a disabled arrow.
    if (bar == SB_HORZ || bar == SB_BOTH)
        w->hscroll.disabledArrows = arrows;
    if (bar == SB_VERT || bar == SB_BOTH)
        w->vscroll.disabledArrows = arrows;
    RedrawFrame(w);
    return TRUE;
}
