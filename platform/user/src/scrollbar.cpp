// Scroll bars: the SCROLLBAR control, and the mouse tracking that both it and
// the window scroll bars use (arrows, page areas, the thumb, auto-repeat).
#include "platform/gdi/wingdi.h"
#include "platform/user/src/controls.h"
#include "platform/user/src/nonclient.h"
#include "platform/user/src/queue.h"
#include "platform/user/src/winpos.h"
#include "platform/user/src/wnd.h"

#include <algorithm>
#include <functional>

namespace pl::user {

// Lays out and paints the scroll bar control, and runs the mouse loop that it shares with the
// window scroll bars. A press enters through ScrollBarProc or TrackWindowScrollBar, each of which
// hands TrackScrollBar two callbacks, one for the parts in screen coordinates and one for the
// state. TrackScrollBar then sends scroll codes to the target until the button is released. It
// records the drag position but does not move the bar; the target does that by setting a new
// position in reply. The control's values live in its own ScrollControl and change through the SBM
// messages.
ScrollState* ScrollOf(Window* w, int bar);
void Normalise(ScrollState& s);
int SetInfo(ScrollState& s, const SCROLLINFO& si);
void GetInfo(const ScrollState& s, SCROLLINFO& si);
HBRUSH CheckerBrush();

namespace {
// The control's own bar, apart from the window's scroll bars of the same kind.
struct ScrollControl {
    ScrollState bar;
};
ScrollState& StateOf(HWND h) {
    return ControlState<ScrollControl>(h).bar;
}

// An empty thumb means there is nothing to scroll, and a press between the arrows then does
// nothing.
struct Geometry {
    RECT bar, a1, a2, thumb; // screen coordinates
    bool vert;
};

// The parts of a scroll bar laid out in r (any coordinates).
void Layout(const ScrollState& s, RECT b, bool vert, RECT* a1, RECT* a2, RECT* thumb) {
    int len = vert ? b.bottom - b.top : b.right - b.left;
    int thick = vert ? b.right - b.left : b.bottom - b.top;
    // Arrows are square until the bar is too short for two of them; then they share its length.
    int arrowLen = std::min(thick, len / 2);
    if (vert) {
        *a1 = RECT{b.left, b.top, b.right, b.top + arrowLen};
        *a2 = RECT{b.left, b.bottom - arrowLen, b.right, b.bottom};
    } else {
        *a1 = RECT{b.left, b.top, b.left + arrowLen, b.bottom};
        *a2 = RECT{b.right - arrowLen, b.top, b.right, b.bottom};
    }
    int track = len - 2 * arrowLen;
    int range = s.max - s.min + 1;
    *thumb = RECT{0, 0, 0, 0};
    // No thumb when the track is under 8 pixels or the page covers the whole range.
    if (track < 8 || range <= 0 || (s.page && static_cast<int>(s.page) >= range))
        return;
    // The thumb's share of the track is the page's share of the range, but at least 8 pixels; with
    // no page it is square. A vertical bar 16 wide and 132 high has a track of 100, so 0 to 99
    // with a page of 10 gives a thumb of 10.
    int thumbLen = s.page ? std::max(8, MulDivRound(track, static_cast<int>(s.page), range))
                          : std::min(thick, track);
    // span is the number of steps from the first position to the last that still shows a full
    // page. In the same bar it is 90, and position 45 puts the thumb 90 * 45 / 90 = 45 pixels
    // below the arrow.
    int span = range - std::max(1, static_cast<int>(s.page));
    int pos = span > 0 ? MulDivRound(track - thumbLen, s.pos - s.min, span) : 0;
    if (vert)
        *thumb = RECT{b.left, a1->bottom + pos, b.right, a1->bottom + pos + thumbLen};
    else
        *thumb = RECT{a1->right + pos, b.top, a1->right + pos + thumbLen, b.bottom};
}

// The inverse of Layout: a thumb 45 pixels past the arrow, with 90 free pixels and a span of 90,
// gives min + 45. Dragging beyond either end is clamped to the first or last position, and with no
// room or nothing to scroll the result is min.
int PosFromThumb(const ScrollState& s, const Geometry& g, int thumbStart) {
    int track = g.vert ? g.a2.top - g.a1.bottom : g.a2.left - g.a1.right;
    int thumbLen = g.vert ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
    int range = s.max - s.min + 1;
    int span = range - std::max(1, static_cast<int>(s.page));
    int free = track - thumbLen;
    if (free <= 0 || span <= 0)
        return s.min;
    int off = std::clamp(thumbStart - (g.vert ? g.a1.bottom : g.a1.right), 0, free);
    return s.min + MulDivRound(off, span, free);
}

// Only the low 16 bits of the position fit in the message. A target with a larger range can read
// the full value through GetScrollInfo with SIF_TRACKPOS. For a window's own bar ctl is null.
void Send(HWND target, bool vert, WORD code, int pos, HWND ctl) {
    SendMessage(target, vert ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(ctl));
}

void PaintControl(HWND h, HDC dc) {
    ScrollState& s = StateOf(h);
    RECT r;
    GetClientRect(h, &r);
    bool vert = (GetWindowLong(h, GWL_STYLE) & SBS_VERT) != 0;
    RECT a1, a2, thumb;
    Layout(s, r, vert, &a1, &a2, &thumb);
    for (RECT* a : {&a1, &a2}) {
        FillRect(dc, a, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(dc, a, EDGE_RAISED, BF_RECT);
    }
    RECT track =
        vert ? RECT{r.left, a1.bottom, r.right, a2.top} : RECT{a1.right, r.top, a2.left, r.bottom};
    // Fills everything between the arrows, so the thumb has to be drawn afterwards.
    FillRect(dc, &track, CheckerBrush());
    if (!IsRectEmpty(&thumb)) {
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT);
    }
    // Arrow glyphs: small filled triangles.
    HPEN pen =
        CreatePen(PS_SOLID, 1, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int k = 0; k < 2; ++k) {
        RECT a = k ? a2 : a1;
        int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
        // Four lines of 1, 3, 5 and 7 pixels build each triangle. LineTo leaves out its end point,
        // hence the + 1. The first arrow widens away from the start of the bar and the second is
        // its mirror image.
        for (int i = 0; i < 4; ++i) {
            if (vert) {
                int y = k ? cy + 1 - i : cy - 2 + i;
                MoveToEx(dc, cx - i, y, nullptr);
                LineTo(dc, cx + i + 1, y);
            } else {
                int x = k ? cx + 1 - i : cx - 2 + i;
                MoveToEx(dc, x, cy - i, nullptr);
                LineTo(dc, x, cy + i + 1);
            }
        }
    }
    // The pen must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}
} // namespace

// Follows the mouse from a button press on a scroll bar until it is released,
// sending the scroll codes to target; parts are recomputed after every message
// because the owner moves the thumb in reply.
void TrackScrollBar(HWND captureWnd, HWND target, HWND ctl, bool vert,
                    std::function<Geometry()> geometry, std::function<ScrollState*()> state,
                    POINT start);

// Returns only when tracking is over, running its own message loop meanwhile. For a window's own
// bar captureWnd and target are the same window; for a control they are the control and its
// parent. Handlers run during the loop may destroy either, hence the IsWindow tests after it.
void TrackScrollBar(HWND captureWnd, HWND target, HWND ctl, bool vert,
                    std::function<Geometry()> geometry, std::function<ScrollState*()> state,
                    POINT start) {
    Geometry g = geometry();
    ScrollState* s = state();
    if (!s)
        return;
    enum { None, Up, Down, PageUp, PageDown, Thumb } part = None;
    if (PtInRect(&g.a1, start))
        part = Up;
    else if (PtInRect(&g.a2, start))
        part = Down;
    else if (!IsRectEmpty(&g.thumb) && PtInRect(&g.thumb, start))
        part = Thumb;
    else if (!IsRectEmpty(&g.thumb))
        part = (vert ? start.y < g.thumb.top : start.x < g.thumb.left) ? PageUp : PageDown;
    if (part == None)
        return;
    // A press on a disabled arrow sends nothing at all, not even SB_ENDSCROLL.
    if ((part == Up && (s->disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == Down && (s->disabledArrows & ESB_DISABLE_RTDN)))
        return;
    // Where on the thumb it was gripped, so that it doesn't jump to the pointer. Pressed at 65
    // with the thumb at 61, grab is 4, and a move to 75 puts the thumb's start at 71.
    int grab = vert ? start.y - g.thumb.top : start.x - g.thumb.left;
    auto fire = [&] {
        switch (part) {
        case Up:
            Send(target, vert, SB_LINEUP, 0, ctl);
            break;
        case Down:
            Send(target, vert, SB_LINEDOWN, 0, ctl);
            break;
        case PageUp:
            Send(target, vert, SB_PAGEUP, 0, ctl);
            break;
        case PageDown:
            Send(target, vert, SB_PAGEDOWN, 0, ctl);
            break;
        default:
            break;
        }
    };
    // The first step goes out at once, before any timer, so a quick click still scrolls. For the
    // thumb this sends nothing.
    fire();
    SetCapture(captureWnd);
    // The first repeat waits 400 ms; each tick then sets the same timer to 50 ms. A thumb drag
    // needs no timer.
    UINT_PTR timer = part != Thumb ? SetTimer(captureWnd, 0xFFF0, 400, nullptr) : 0;
    int trackPos = s->pos;
    POINT mouse = start;
    MSG m;
    // Also ends the loop when a handler releases the capture or gives it to another window.
    while (GetCapture() == captureWnd) {
        if (!GetMessage(&m, nullptr, 0, 0)) {
            // WM_QUIT has been taken from the queue here, so it is posted again for the program's
            // own loop to see.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (m.hwnd == captureWnd && (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP ||
                                     m.message == WM_NCMOUSEMOVE || m.message == WM_NCLBUTTONUP)) {
            // m.pt is in screen coordinates for client and non-client messages alike, as Geometry
            // is.
            mouse = m.pt;
            if (part == Thumb && (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)) {
                g = geometry();
                s = state();
                if (!s)
                    break;
                int pos = PosFromThumb(*s, g, (vert ? mouse.y : mouse.x) - grab);
                // Moves that stay within the same position send nothing.
                if (pos != trackPos) {
                    trackPos = pos;
                    // Stored before the message goes out, so the target can read it while handling
                    // SB_THUMBTRACK.
                    s->trackPos = pos;
                    Send(target, vert, SB_THUMBTRACK, pos, ctl);
                }
            }
            if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP)
                break;
            continue;
        }
        if (m.hwnd == captureWnd && m.message == WM_TIMER && m.wParam == 0xFFF0) {
            // Auto-repeat while the button stays down over the part it started on.
            SetTimer(captureWnd, 0xFFF0, 50, nullptr);
            g = geometry();
            // An arrow pauses while the pointer is off it and resumes when it returns. The page
            // areas compare along the bar's axis only, so paging stops once the thumb has come up
            // to the pointer.
            bool over = part == Up     ? PtInRect(&g.a1, mouse)
                        : part == Down ? PtInRect(&g.a2, mouse)
                        : part == PageUp
                            ? (vert ? mouse.y < g.thumb.top : mouse.x < g.thumb.left)
                            : (vert ? mouse.y >= g.thumb.bottom : mouse.x >= g.thumb.right);
            if (over)
                fire();
            continue;
        }
        // Everything else is dispatched as usual, so painting and other windows go on during the
        // drag.
        TranslateMessage(&m);
        DispatchMessage(&m);
        if (!IsWindow(captureWnd))
            return;
    }
    if (timer && IsWindow(captureWnd))
        KillTimer(captureWnd, 0xFFF0);
    if (GetCapture() == captureWnd)
        ReleaseCapture();
    if (!IsWindow(target))
        return;
    // A drag ends with the last tracked position, or the starting one if the thumb did not move.
    // SB_ENDSCROLL comes last, for every part.
    if (part == Thumb)
        Send(target, vert, SB_THUMBPOSITION, trackPos, ctl);
    Send(target, vert, SB_ENDSCROLL, 0, ctl);
}

// A press on a window's own scroll bar (from DefWindowProc's WM_NCLBUTTONDOWN).
void TrackWindowScrollBar(HWND hwnd, bool vert, POINT screenPt) {
    // Holds the handle, not the Window pointer, and looks it up at each call, because a scroll
    // handler may destroy the window. The geometry is then all zero and the state null, which ends
    // a drag.
    auto geometry = [hwnd, vert] {
        Geometry g{};
        g.vert = vert;
        Window* w = Get(hwnd);
        if (!w)
            return g;
        RECT bar, a1, a2, thumb;
        ScrollBarParts(w, vert, &bar, &a1, &a2, &thumb);
        POINT o = ScreenOrigin(w);
        // ScrollBarParts works relative to the window, so each part is moved to the screen; an
        // empty thumb is left as it is.
        for (RECT* r : {&bar, &a1, &a2, &thumb})
            if (!IsRectEmpty(r))
                OffsetRect(r, o.x, o.y);
        g.bar = bar;
        g.a1 = a1;
        g.a2 = a2;
        g.thumb = thumb;
        return g;
    };
    auto state = [hwnd, vert]() -> ScrollState* {
        Window* w = Get(hwnd);
        return w ? ScrollOf(w, vert ? SB_VERT : SB_HORZ) : nullptr;
    };
    TrackScrollBar(hwnd, hwnd, nullptr, vert, geometry, state, screenPt);
}

// Window procedure of the SCROLLBAR control. Messages that change the values go through Normalise
// or SetInfo, so the stored position stays within the range.
LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    bool vert = (GetWindowLong(h, GWL_STYLE) & SBS_VERT) != 0;
    switch (msg) {
    case WM_CREATE:
        StateOf(h) = ScrollState{0, 0, 0, 0, 0, 0, true};
        return 0;
    case WM_NCDESTROY:
        // This is the last message a window gets, so the state is dropped here and not earlier.
        DropControlState(h);
        return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
        // PaintControl covers the whole client area with arrows and track, so erasing first would
        // only flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        PaintControl(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as its own message; treated as a plain press, it
    // makes quick clicks on an arrow each scroll a step.
    case WM_LBUTTONDBLCLK: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // The tracking code compares points in screen coordinates, while the message carries
        // client ones.
        ClientToScreen(h, &p);
        auto geometry = [h, vert] {
            Geometry g{};
            g.vert = vert;
            RECT r;
            GetClientRect(h, &r);
            POINT o{0, 0};
            ClientToScreen(h, &o);
            OffsetRect(&r, o.x, o.y);
            g.bar = r;
            Layout(StateOf(h), r, vert, &g.a1, &g.a2, &g.thumb);
            return g;
        };
        // Null once the control's state is gone, which the tracking loop takes as the end of a
        // drag.
        auto state = [h]() -> ScrollState* {
            ScrollControl* c = FindControlState<ScrollControl>(h);
            return c ? &c->bar : nullptr;
        };
        TrackScrollBar(h, GetParent(h), h, vert, geometry, state, p);
        return 0;
    }
    // Returns the position before the change; the new one may differ from wp after clamping.
    case SBM_SETPOS: {
        ScrollState& s = StateOf(h);
        int old = s.pos;
        s.pos = static_cast<int>(wp);
        Normalise(s);
        if (lp)
            InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case SBM_GETPOS:
        return StateOf(h).pos;
    case SBM_SETRANGE:
    // The page is kept unless it exceeds the new range. Only the second message repaints, and the
    // result is the position after clamping.
    case SBM_SETRANGEREDRAW: {
        ScrollState& s = StateOf(h);
        s.min = static_cast<int>(wp);
        s.max = static_cast<int>(lp);
        Normalise(s);
        if (msg == SBM_SETRANGEREDRAW)
            InvalidateRect(h, nullptr, FALSE);
        return s.pos;
    }
    case SBM_GETRANGE:
        // Either pointer may be null; that end is then not reported.
        if (wp)
            *reinterpret_cast<int*>(wp) = StateOf(h).min;
        if (lp)
            *reinterpret_cast<int*>(lp) = StateOf(h).max;
        return 0;
    case SBM_SETSCROLLINFO: {
        auto* si = reinterpret_cast<const SCROLLINFO*>(lp);
        if (!si)
            return 0;
        int pos = SetInfo(StateOf(h), *si);
        // wp is the redraw flag, as SetScrollInfo passes it for SB_CTL.
        if (wp)
            InvalidateRect(h, nullptr, FALSE);
        return pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* si = reinterpret_cast<SCROLLINFO*>(lp);
        if (!si)
            return FALSE;
        GetInfo(StateOf(h), *si);
        return TRUE;
    }
    case SBM_ENABLE_ARROWS:
        StateOf(h).disabledArrows = static_cast<UINT>(wp);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    case WM_ENABLE:
        // The arrow glyphs are drawn in grey while the control is disabled, so a change needs a
        // repaint.
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace pl::user
