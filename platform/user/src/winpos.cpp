// Window placement: SetWindowPos, ShowWindow, frames, and finding windows at points.
#include "platform/user/src/winpos.h"
#include "platform/user/src/xproc.h"

#include "platform/base/errors.h"
#include "platform/user/src/menu.h"
#include "platform/user/src/screen_link.h"

#include <algorithm>
#include <vector>

namespace pl::user {

namespace {
// Places, shows and restacks windows, works out their frames, and finds the window under a point.
// SetWindowPos, MoveWindow, BringWindowToTop and the local path of ShowWindow end in SetPos, which
// consults the window by message, updates its rectangles, z-order and style bits, then repaints
// and reports the result. Those messages run window procedures that may destroy the window, so
// SetPos and ShowWindow look the handle up again before going on. ShowWindow and the two placement
// calls share a table of normal rectangles, kept for windows that are maximised or minimised. Hit
// testing walks the same child lists that Relink orders, front to back.
RECT Insets(DWORD style, DWORD exStyle, bool withScroll, const Window* w) {
    RECT r{0, 0, 0, 0};
    int adjust = 0;
    // adjust is one width for all four sides. A captioned WS_THICKFRAME window gets 2 here, 1 more
    // for kFrame - kDlgFrame and 1 for the border: 4 on each side, and 4 + 19 = 23 on top once the
    // caption is added.
    if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
        adjust = 1;
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
        adjust = 2;
    if (style & WS_THICKFRAME)
        adjust += kFrame - kDlgFrame;
    if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        adjust++;
    r = RECT{adjust, adjust, adjust, adjust};
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present; a plain
    // border gives no title bar.
    if ((style & WS_CAPTION) == WS_CAPTION)
        r.top += (exStyle & WS_EX_TOOLWINDOW) ? kSmCaption : kCaption;
    if (exStyle & WS_EX_CLIENTEDGE) {
        r.left += kEdge;
        r.top += kEdge;
        r.right += kEdge;
        r.bottom += kEdge;
    }
    // With a window at hand, a bar that its style asks for but that is currently hidden takes no
    // room. Without one, the style alone decides.
    if (withScroll) {
        if ((style & WS_VSCROLL) && (!w || w->vscroll.shown))
            r.right += kScrollWidth;
        if ((style & WS_HSCROLL) && (!w || w->hscroll.shown))
            r.bottom += kScrollHeight;
    }
    return r;
}

// Takes w out of its parent's list and puts it back at the place that after names. w must have a
// parent. The topmost bit only changes for children of the desktop, and it changes before the
// insertion because the place depends on it.
void Relink(Window* w, HWND after) {
    Window* p = w->parent;
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
    bool top = p == Desktop();
    if (after == HWND_TOPMOST && top)
        w->exStyle |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST && top)
        w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    // The place just behind the leading topmost windows: in a desktop list of two topmost windows
    // and then two plain ones, index 2. In any other parent it is simply the front.
    auto firstPlain = [&] {
        auto it = c.begin();
        if (top)
            while (it != c.end() && ((*it)->exStyle & WS_EX_TOPMOST))
                ++it;
        return it;
    };
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        // HWND_TOPMOST has set the bit by now, so the window goes to the very front;
        // HWND_NOTOPMOST has cleared it, so the window lands at the head of the plain ones.
        c.insert((w->exStyle & WS_EX_TOPMOST) || !top ? c.begin() : firstPlain(), w);
    } else if (after == HWND_BOTTOM) {
        c.push_back(w);
    } else {
        // A handle that is not a sibling, or no longer valid, is not found, and the window then
        // goes to the front of the plain ones. Otherwise it lands directly behind the named
        // window.
        auto it = std::find(c.begin(), c.end(), Get(after));
        if (it == c.end())
            c.insert(firstPlain(), w);
        else
            c.insert(it + 1, w);
    }
}
} // namespace

// The frame as it stands now: scroll bars count only while shown, and the menu bar only while the
// window is not minimised.
RECT NonClientInsets(const Window* w) {
    RECT r = Insets(w->style, w->exStyle, true, w);
    if (!(w->style & WS_MINIMIZE))
        r.top += MenuBarHeight(w);
    return r;
}

// The values a window starts from before WM_GETMINMAXINFO lets it change them. With a 4 pixel
// frame on an 800 by 600 screen, the maximised size is 808 by 608 at (-4, -4).
MINMAXINFO DefaultMinMaxInfo(const Window* w) {
    MINMAXINFO m{};
    SIZE s = ScreenSize();
    // The left inset serves both axes below, since the top one also holds the caption height.
    RECT in = Insets(w->style, w->exStyle, false, nullptr);
    // A maximised window's frame hangs just outside the screen.
    m.ptMaxSize = POINT{s.cx + 2 * in.left, s.cy + 2 * in.left};
    m.ptMaxPosition = POINT{-in.left, -in.left};
    m.ptMinTrackSize = POINT{(w->style & WS_CAPTION) == WS_CAPTION ? 112 : 0,
                             (w->style & WS_CAPTION) == WS_CAPTION ? 27 : 0};
    m.ptMaxTrackSize = POINT{s.cx + 2 * kFrame + 12, s.cy + 2 * kFrame + 12};
    return m;
}

// With FALSE, WM_NCCALCSIZE carries a single RECT: the window rectangle goes in and the procedure
// turns it into the client rectangle in place. A frame larger than the window would invert it, so
// it is clamped to empty.
void RecalcClient(Window* w) {
    RECT r = w->rcWindow;
    Call(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    w->rcClient = r;
}

// The core of SetWindowPos, with the messages Windows sends and in its order.
BOOL SetPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Get(hwnd);
    if (!w || w == Desktop()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A request to show a visible window, or hide a hidden one, is dropped here, so that it does
    // not count as a change further down.
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (visible)
        flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
    else
        flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
    if (w->style & WS_CHILD)
        flags |= SWP_NOACTIVATE;
    // Relink removes the window before it searches for after, so a window placed behind itself
    // would not be found and would jump forward.
    if (after == hwnd)
        flags |= SWP_NOZORDER;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    // The kept position and size are filled in, so the window sees real numbers in
    // WM_WINDOWPOSCHANGING and not the caller's ignored arguments.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rcWindow.left;
        wp.y = w->rcWindow.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rcWindow.right - w->rcWindow.left;
        wp.cy = w->rcWindow.bottom - w->rcWindow.top;
    }
    if (wp.cx < 0)
        wp.cx = 0;
    if (wp.cy < 0)
        wp.cy = 0;
    // The window may edit both the rectangle and the flags here, so the flags are read back.
    // SWP_NOMOVE and SWP_NOSIZE are then applied again: while they are set, edits to those
    // coordinates have no effect.
    if (!(flags & SWP_NOSENDCHANGING)) {
        Call(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = Get(hwnd)))
            return FALSE;
        flags = wp.flags;
        if (flags & SWP_NOMOVE) {
            wp.x = w->rcWindow.left;
            wp.y = w->rcWindow.top;
        }
        if (flags & SWP_NOSIZE) {
            wp.cx = w->rcWindow.right - w->rcWindow.left;
            wp.cy = w->rcWindow.bottom - w->rcWindow.top;
        }
    }
    // Taken after WM_WINDOWPOSCHANGING, whose handler may itself have moved the window, and before
    // rcWindow or the style changes, as the repaint and the client comparison need the old state.
    RECT oldWindow = w->rcWindow, oldClient = w->rcClient;
    RECT oldScreen;
    GetWindowRect(hwnd, &oldScreen);
    bool wasVisible = IsVisibleOnScreen(w);
    // Clamped a second time because the handler may have stored a negative size.
    RECT newWindow{wp.x, wp.y, wp.x + std::max(0, wp.cx), wp.y + std::max(0, wp.cy)};
    bool sized = (newWindow.right - newWindow.left) != (oldWindow.right - oldWindow.left) ||
                 (newWindow.bottom - newWindow.top) != (oldWindow.bottom - oldWindow.top);
    bool moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;
    w->rcWindow = newWindow;
    if (sized || moved || (flags & SWP_FRAMECHANGED)) {
        // rgrc[0] goes in as the new window rectangle and comes back as the new client rectangle;
        // the other two tell the procedure where the window and its client were.
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = newWindow;
        p.rgrc[1] = oldWindow;
        p.rgrc[2] = oldClient;
        p.lppos = &wp;
        if (sized || (flags & SWP_FRAMECHANGED)) {
            Call(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
            if (!(w = Get(hwnd)))
                return FALSE;
            RECT& r = p.rgrc[0];
            if (r.right < r.left)
                r.right = r.left;
            if (r.bottom < r.top)
                r.bottom = r.top;
            w->rcClient = r;
        } else {
            // A pure move leaves the frame alone, so the client shifts by the same distance
            // without a message: from (10, 10) to (30, 15) it moves by 20 and 5.
            OffsetRect(&w->rcClient, newWindow.left - oldWindow.left,
                       newWindow.top - oldWindow.top);
        }
    }
    // A window already where it is asked to go uncovers nothing: it is not
    // drawn again for that.
    bool restacked = false;
    if (!(flags & SWP_NOZORDER) && w->parent) {
        // Relink removes and reinserts even when the place stays the same, so only a comparison
        // with the old order shows a real change. The extended style is compared too, since a lone
        // window can become topmost without moving in the list.
        const std::vector<Window*> before = w->parent->children;
        const DWORD exStyle = w->exStyle;
        Relink(w, wp.hwndInsertAfter);
        restacked = w->parent->children != before || w->exStyle != exStyle;
    }
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    else if (flags & SWP_HIDEWINDOW)
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);

    bool changedLook = sized || moved ||
                       (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) || restacked;
    if (changedLook && !(flags & SWP_NOREDRAW))
        InvalidateAfterMove(w, oldScreen, wasVisible, sized || (flags & SWP_FRAMECHANGED));
    RefreshDCs();

    // Comes after the style change, so activation is decided with the window's new visibility in
    // place.
    if (flags & SWP_HIDEWINDOW)
        ActivateAfterHide(w);
    else if (!(flags & SWP_NOACTIVATE) && IsTopLevel(w))
        SetActiveWindow(hwnd);
    // The change has already been made, so a window destroyed during activation still counts as
    // success, unlike in the earlier checks.
    if (!(w = Get(hwnd)))
        return TRUE;

    // The frame and background are drawn at once; the client waits for WM_PAINT.
    if (changedLook && !(flags & (SWP_NOREDRAW | SWP_DEFERERASE | SWP_HIDEWINDOW)) &&
        IsVisibleOnScreen(w)) {
        RedrawWindow(hwnd, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
        if (!(w = Get(hwnd)))
            return TRUE;
    }
    wp.flags = flags;
    // The client counts as unmoved only if its offset inside the window is the same and the window
    // itself stayed where it was.
    if (w->rcClient.left - w->rcWindow.left == oldClient.left - oldWindow.left &&
        w->rcClient.top - w->rcWindow.top == oldClient.top - oldWindow.top && !moved)
        wp.flags |= SWP_NOCLIENTMOVE;
    if (w->rcClient.right - w->rcClient.left == oldClient.right - oldClient.left &&
        w->rcClient.bottom - w->rcClient.top == oldClient.bottom - oldClient.top)
        wp.flags |= SWP_NOCLIENTSIZE;
    // The message is left out only when size, position and z-order were all excluded, nothing was
    // shown, hidden or reframed, and the client is unchanged. BringWindowToTop lacks SWP_NOZORDER,
    // so it gets the message even if the window was already in front.
    if ((flags & (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW |
                  SWP_FRAMECHANGED)) != (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER) ||
        !(wp.flags & SWP_NOCLIENTMOVE) || !(wp.flags & SWP_NOCLIENTSIZE)) {
        Call(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    }
    return TRUE;
}

} // namespace pl::user

using namespace pl::user;

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    return SetPos(hwnd, after, x, y, cx, cy, flags);
}

// The null after is ignored because of SWP_NOZORDER. The coordinates are in the parent's client
// area, as rcWindow is.
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, cx, cy,
                        SWP_NOZORDER | SWP_NOACTIVATE |
                            (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

// SWP_NOACTIVATE is not passed, so a top-level window is activated as well; SetPos adds that flag
// for a child.
BOOL BringWindowToTop(HWND hwnd) {
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {
// Where a window goes back to when it is restored, found by its handle.
struct Placement {
    HWND hwnd;
    RECT normal;
};
std::vector<Placement>& Normals() {
    static std::vector<Placement> v;
    return v;
}
// The pointer leads into the vector, so it must be used before RememberNormal can add another
// entry and move the storage.
RECT* NormalOf(HWND h) {
    for (auto& p : Normals())
        if (p.hwnd == h)
            return &p.normal;
    return nullptr;
}
// Must run before the style bits change. A window already maximised or minimised is skipped, so
// one that is maximised and then minimised still remembers its normal rectangle and not the
// maximised one.
void RememberNormal(Window* w) {
    if (w->style & (WS_MAXIMIZE | WS_MINIMIZE))
        return;
    if (RECT* r = NormalOf(w->hwnd))
        *r = w->rcWindow;
    else
        Normals().push_back({w->hwnd, w->rcWindow});
}
} // namespace

// The result says whether the window was visible before, not whether the call worked. Remote
// handles are passed on before the local lookup.
BOOL ShowWindow(HWND hwnd, int cmd) {
    if (IsRemote(hwnd))
        return RemoteShowWindow(hwnd, cmd);
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    // The default is to change neither size nor position. Cases that choose a new target assign
    // swp afresh, which drops these two flags; the others only add to them.
    UINT swp = SWP_NOSIZE | SWP_NOMOVE;
    bool show = true;
    RECT target = w->rcWindow;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        show = false;
        swp |= SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
    case SW_SHOWMINNOACTIVE:
        swp |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWMAXIMIZED: {
        // Only a window that is neither a child nor owned passes its minimised state on to the
        // attached screen.
        if ((w->style & WS_MINIMIZE) && !(w->style & WS_CHILD) && !w->owner)
            if (pl::Screen* screen = AttachedScreen())
                screen->ShowMinimized(false);
        RememberNormal(w);
        MINMAXINFO mmi = DefaultMinMaxInfo(w);
        Call(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(w = Get(hwnd)))
            return FALSE;
        // Set after WM_GETMINMAXINFO, so the handler still sees the window in its former state.
        w->style = (w->style | WS_MAXIMIZE) & ~static_cast<DWORD>(WS_MINIMIZE);
        target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y,
                      mmi.ptMaxPosition.x + mmi.ptMaxSize.x, mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        // SWP_FRAMECHANGED has the client worked out again even if the size happens to be the
        // same, because the frame depends on the style bits just changed.
        swp = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        break;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: {
        RememberNormal(w);
        w->style = (w->style | WS_MINIMIZE) & ~static_cast<DWORD>(WS_MAXIMIZE);
        // An icon lies off the desktop, as on a system with a task bar; the
        // screen's own window goes to the host's task bar in its place.
        target = RECT{-32000, -32000, -32000 + 160, -32000 + 31};
        if (!(w->style & WS_CHILD) && !w->owner)
            if (pl::Screen* screen = AttachedScreen())
                screen->ShowMinimized(true);
        // SW_MINIMIZE differs from SW_SHOWMINIMIZED only in that it does not ask for activation.
        swp = SWP_SHOWWINDOW | SWP_FRAMECHANGED |
              (cmd == SW_MINIMIZE ? static_cast<UINT>(SWP_NOACTIVATE) : 0u);
        break;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        if (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) {
            if ((w->style & WS_MINIMIZE) && !(w->style & WS_CHILD) && !w->owner)
                if (pl::Screen* screen = AttachedScreen())
                    screen->ShowMinimized(false);
            w->style &= ~static_cast<DWORD>(WS_MAXIMIZE | WS_MINIMIZE);
            // Without a remembered rectangle, as for a window that had the maximised style from
            // the start, the window keeps its present one.
            if (RECT* n = NormalOf(hwnd))
                target = *n;
            swp = SWP_SHOWWINDOW | SWP_FRAMECHANGED;
        } else {
            swp |= SWP_SHOWWINDOW;
        }
        break;
    case SW_SHOW:
    default:
        swp |= SWP_SHOWWINDOW;
        break;
    }
    // A child keeps its place among its siblings, so the HWND_TOP passed below has no effect on
    // it.
    if (w->style & WS_CHILD)
        swp |= SWP_NOACTIVATE | SWP_NOZORDER;
    // Sent only when visibility really changes, and before SetPos, while WS_VISIBLE still has its
    // old value.
    if ((show ? 1 : 0) != (wasVisible ? 1 : 0)) {
        Call(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = Get(hwnd)))
            return wasVisible;
    }
    if (!show) {
        // Read before hiding, which may move the focus. If the hidden child or one of its
        // descendants had it, the parent takes it over.
        HWND focus = GetFocus();
        SetPos(hwnd, nullptr, 0, 0, 0, 0, swp);
        if ((w = Get(hwnd)) && (w->style & WS_CHILD) && focus &&
            (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(GetParent(hwnd));
    } else {
        SetPos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
               target.bottom - target.top, swp);
    }
    return wasVisible;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* p) {
    Window* w = Get(hwnd);
    if (!w || !p)
        return FALSE;
    p->length = sizeof(WINDOWPLACEMENT);
    p->flags = 0;
    // Minimised is tested first, then maximised; WS_VISIBLE only decides between normal and
    // hidden.
    p->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                 : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                 : (w->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                            : SW_HIDE;
    p->ptMinPosition = POINT{-1, -1};
    p->ptMaxPosition = POINT{-1, -1};
    RECT* n = NormalOf(hwnd);
    // The remembered rectangle is used only while minimised or maximised. Ordinary moves do not
    // update the table, so for a normal window the entry may be out of date.
    p->rcNormalPosition = (n && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) ? *n : w->rcWindow;
    return TRUE;
}

// The rectangle is stored before ShowWindow runs. A normal window moves there now, so maximising
// next remembers it; a minimised or maximised one has only its table entry changed and goes there
// when restored.
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* p) {
    Window* w = Get(hwnd);
    if (!w || !p)
        return FALSE;
    const RECT& r = p->rcNormalPosition;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    else if (RECT* n = NormalOf(hwnd))
        *n = r;
    ShowWindow(hwnd, static_cast<int>(p->showCmd));
    return TRUE;
}

// Grows a client rectangle to the window around it. With a caption and WS_THICKFRAME, (0, 0, 200,
// 100) becomes (-4, -23, 204, 104). Scroll bars are not counted.
BOOL AdjustWindowRectEx(LPRECT r, DWORD style, BOOL menu, DWORD exStyle) {
    if (!r)
        return FALSE;
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_THICKFRAME)))
        exStyle |= WS_EX_WINDOWEDGE;
    RECT in = Insets(style, exStyle, false, nullptr);
    r->left -= in.left;
    r->top -= in.top;
    r->right += in.right;
    r->bottom += in.bottom;
    // A fixed height, whatever the menu holds: the top of -23 above would become -42.
    if (menu)
        r->top -= 19;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT r, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(r, style, menu, 0);
}

// Returns the frontmost child of p that contains the point, or null. The first match ends the
// search, so siblings behind it are not considered. With deep set, the search goes on inside that
// child.
static Window* ChildAt(Window* p, POINT screenPt, UINT skip, bool deep) {
    for (Window* c : p->children) {
        if (!(c->style & WS_VISIBLE) && (skip & CWP_SKIPINVISIBLE))
            continue;
        if ((c->style & WS_DISABLED) && (skip & CWP_SKIPDISABLED))
            continue;
        if ((c->exStyle & WS_EX_TRANSPARENT) && (skip & CWP_SKIPTRANSPARENT))
            continue;
        RECT r;
        GetWindowRect(c->hwnd, &r);
        if (!PtInRect(&r, screenPt))
            continue;
        if (!deep)
            return c;
        // A minimised window is taken whole; its children are not searched.
        if (c->style & WS_MINIMIZE)
            return c;
        // GetClientRect starts at (0, 0), so the rectangle is moved to the screen first. Only
        // points inside the client go on to the children; on the frame the window itself is the
        // answer.
        RECT cr;
        GetClientRect(c->hwnd, &cr);
        POINT o = ClientScreenOrigin(c);
        OffsetRect(&cr, o.x, o.y);
        if (PtInRect(&cr, screenPt))
            if (Window* d = ChildAt(c, screenPt, skip, true))
                return d;
        return c;
    }
    return nullptr;
}

namespace pl::user {
// The deepest visible window under a point, as hit testing finds it. A
// disabled child is passed over, so what lies below it (a sibling or its
// parent) gets the point; a disabled top-level window takes it as HTERROR.
Window* WindowAt(POINT pt, LRESULT* hitOut) {
    // The first search includes disabled windows, so that a disabled top-level window is found and
    // blocks the point from those behind it. Only if the top one is enabled does the second search
    // go down into its children.
    Window* top = ChildAt(Desktop(), pt, CWP_SKIPINVISIBLE, false);
    Window* w = top && !(top->style & WS_DISABLED)
                    ? ChildAt(Desktop(), pt, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED, true)
                    : top;
    while (w) {
        if (w->style & WS_DISABLED) {
            if (hitOut)
                *hitOut = HTERROR;
            return w;
        }
        LRESULT hit = SendMessage(w->hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        // The hit test runs the window's own procedure, which may have destroyed the window.
        if (!Get(w->hwnd))
            return nullptr;
        if (hit != HTTRANSPARENT) {
            if (hitOut)
                *hitOut = hit;
            return w;
        }
        // A transparent window lets the point through to its later siblings.
        Window* p = w->parent;
        auto& s = p->children;
        auto it = std::find(s.begin(), s.end(), w);
        Window* next = nullptr;
        for (++it; it != s.end(); ++it) {
            Window* c = *it;
            RECT r;
            GetWindowRect(c->hwnd, &r);
            if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && PtInRect(&r, pt)) {
                next = c;
                break;
            }
        }
        // With no later sibling under the point, the parent is asked next. Past the last top-level
        // window there is nobody left, and the result is HTNOWHERE.
        w = next ? next : (p == Desktop() ? nullptr : p);
    }
    if (hitOut)
        *hitOut = HTNOWHERE;
    return nullptr;
}
} // namespace pl::user

HWND WindowFromPoint(POINT pt) {
    Window* w = pl::user::WindowAt(pt, nullptr);
    return w ? w->hwnd : nullptr;
}

// Looks at direct children only and sends no hit test. A point outside the parent's client area
// gives null; one inside it that hits no child gives the parent itself.
HWND ChildWindowFromPointEx(HWND hParent, POINT pt, UINT flags) {
    Window* p = Get(hParent);
    if (!p)
        return nullptr;
    RECT cr;
    GetClientRect(hParent, &cr);
    if (!PtInRect(&cr, pt))
        return nullptr;
    // The point arrives in client coordinates, which the check above needs, while ChildAt compares
    // against screen rectangles.
    ClientToScreen(hParent, &pt);
    Window* c = ChildAt(p, pt, flags, false);
    return c ? c->hwnd : hParent;
}

// CWP_ALL skips nothing, so hidden, disabled and transparent children are found too.
HWND ChildWindowFromPoint(HWND hParent, POINT pt) {
    return ChildWindowFromPointEx(hParent, pt, CWP_ALL);
}
