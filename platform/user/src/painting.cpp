// Painting: update regions and the order of WM_NCPAINT, WM_ERASEBKGND and WM_PAINT.
#include "platform/font/wintext.h"
#include "platform/gdi/device.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/src/caret.h"
#include "platform/user/src/paint.h"
#include "platform/user/src/queue.h"
#include "platform/user/src/screen_link.h"

#include <functional>

namespace pl::user {

using pl::Region;

// The position comes from ScreenOrigin and only the size from rcWindow, so the result is in screen
// coordinates whatever rcWindow is relative to.
RECT ScreenWindowRect(const Window* w) {
    POINT o = ScreenOrigin(w);
    return RECT{o.x, o.y, o.x + (w->rcWindow.right - w->rcWindow.left),
                o.y + (w->rcWindow.bottom - w->rcWindow.top)};
}

RECT ScreenClientRect(const Window* w) {
    POINT o = ClientScreenOrigin(w);
    return RECT{o.x, o.y, o.x + (w->rcClient.right - w->rcClient.left),
                o.y + (w->rcClient.bottom - w->rcClient.top)};
}

// windowShape is kept relative to the window's top left corner, so it is shifted to the screen
// here. The intersection keeps a shape larger than the window from reaching past its rectangle.
static Region ShapeOnScreen(const Window* w) {
    Region r(ScreenWindowRect(w));
    if (w->hasWindowRgn) {
        Region s = w->windowShape;
        POINT o = ScreenOrigin(w);
        s.Offset(o.x, o.y);
        r = r.Intersect(s);
    }
    return r;
}

namespace {
// vis less what the windows above w and above each of its ancestors cover
// (for w by clipSiblings, for an ancestor by its own style), within each
// ancestor's client area.
Region ClipToAncestors(const Window* w, Region vis, bool clipSiblings) {
    // The walk goes from w up to the desktop, narrowing vis at each level. Child lists run from
    // front to back: the siblings before cur lie above it, so the inner loop stops on reaching
    // cur.
    const Window* cur = w;
    bool first = true;
    while (cur && cur != Desktop()) {
        Window* p = cur->parent;
        // Direct children of the desktop are clipped by the windows above them whatever the caller
        // or their style says. Below that level, clipSiblings decides for w and WS_CLIPSIBLINGS
        // for each ancestor.
        bool sib = p == Desktop() || (first ? clipSiblings : (cur->style & WS_CLIPSIBLINGS) != 0);
        if (sib)
            for (Window* s : p->children) {
                if (s == cur)
                    break;
                // A transparent window lets what is under it show and be drawn.
                if ((s->style & WS_VISIBLE) && !(s->exStyle & WS_EX_TRANSPARENT))
                    vis = vis.Subtract(ShapeOnScreen(s));
            }
        vis = vis.Intersect(Region(p == Desktop() ? p->rcWindow : ScreenClientRect(p)));
        cur = p;
        first = false;
    }
    return vis;
}
} // namespace

// Returns a region in screen coordinates, empty when the window is not visible on screen. Children
// are cut out by their shape, so a child with a window region hides only what that region covers.
Region VisibleRegion(const Window* w, bool client, bool clipChildren, bool clipSiblings) {
    if (!IsVisibleOnScreen(w))
        return Region();
    Region vis(client ? ScreenClientRect(w) : ScreenWindowRect(w));
    if (w != Desktop() && w->hasWindowRgn)
        vis = vis.Intersect(ShapeOnScreen(w));
    if (clipChildren)
        for (Window* c : w->children)
            if (c->style & WS_VISIBLE)
                vis = vis.Subtract(ShapeOnScreen(c));
    return ClipToAncestors(w, vis, clipSiblings);
}

// Empty for a top-level window, which has no parent client area to borrow. The climb starts at w
// and not at its parent, so that the siblings above w can be taken out.
Region ParentClipRegion(const Window* w, bool clipSiblings) {
    if (!IsVisibleOnScreen(w) || !w->parent || w->parent == Desktop())
        return Region();
    // The parent's client area, its other children included, but never what
    // lies above the window itself when it clips its siblings.
    Region vis(ScreenClientRect(w->parent));
    if (w->parent->hasWindowRgn)
        vis = vis.Intersect(ShapeOnScreen(w->parent));
    return ClipToAncestors(w, vis, clipSiblings);
}

namespace {
// Screen coordinates; AddDamage gathers it and FlushDamage empties it.
Region g_damage;
// When the oldest drawing not yet on the screen was made.
uint64_t g_damageSince = 0;
constexpr uint64_t kFrameMs = 16;

// Adds area (screen coordinates) to w's update region and to its children's.
void Invalidate(Window* w, const Region& area, UINT flags, bool root) {
    // Hidden windows collect no update region, so showing one has to invalidate it afresh, as
    // InvalidateAfterMove does.
    if (!IsVisibleOnScreen(w) && w != Desktop())
        return;
    RECT wr = ScreenWindowRect(w);
    Region a = area.Intersect(Region(wr));
    if (a.Empty())
        return;
    Region client(ScreenClientRect(w));
    // Without RDW_FRAME the window the call was made for is marked in its client area only.
    // Children are reached with RDW_FRAME set and root false, so their frames are included.
    Region mine = (root && !(flags & RDW_FRAME)) ? a.Intersect(client) : a;
    if (flags & RDW_INVALIDATE) {
        if (!mine.Empty()) {
            // The update region is stored relative to the window's corner, so it stays right when
            // the window moves. With the window at (100, 50), a screen rectangle starting at (110,
            // 60) is stored starting at (10, 10).
            Region local = mine;
            local.Offset(-wr.left, -wr.top);
            w->update = w->update.Union(local);
            // Anything left outside the client area touches the frame, which is repainted as a
            // whole through one flag.
            if (!mine.Subtract(client).Empty())
                w->ncPaint = true;
            if (flags & RDW_ERASE)
                w->erase = true;
        }
    }
    if (flags & RDW_VALIDATE) {
        Region local = mine;
        local.Offset(-wr.left, -wr.top);
        w->update = w->update.Subtract(local);
        if (!(flags & RDW_NOFRAME) && !mine.Subtract(client).Empty())
            w->ncPaint = false;
        if (flags & RDW_NOERASE)
            w->erase = false;
        if (w->update.Empty())
            w->erase = false;
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT)
        w->internalPaint = false;
    // RDW_ALLCHILDREN wins over both RDW_NOCHILDREN and WS_CLIPCHILDREN. With neither RDW flag,
    // children are included unless the parent clips them, since its drawing would then run over
    // them. The desktop passes the area on only with RDW_ALLCHILDREN.
    bool children =
        (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (w == Desktop())
        children = (flags & RDW_ALLCHILDREN) != 0;
    if (children) {
        Region inner = a.Intersect(client);
        for (Window* c : w->children)
            Invalidate(c, inner, flags | RDW_FRAME, false);
    }
}

bool NeedsPaint(const Window* w) {
    return (!w->update.Empty() || w->ncPaint || w->internalPaint) && IsVisibleOnScreen(w);
}

// The desktop is filled directly instead of through WM_PAINT. Its update region is used as screen
// coordinates without a shift, which relies on the desktop's corner being at (0, 0). Covered parts
// are dropped too; InvalidateScreen marks them again when a window uncovers them.
void PaintDesktop() {
    Window* d = Desktop();
    if (d->update.Empty())
        return;
    Region area = d->update.Intersect(VisibleRegion(d, true, true, false));
    d->update = Region();
    d->erase = false;
    d->ncPaint = false;
    if (area.Empty())
        return;
    HDC dc = pl::CreateDeviceDC(ScreenSurface(), POINT{0, 0}, area);
    RECT all = d->rcWindow;
    FillRect(dc, &all, GetSysColorBrush(COLOR_BACKGROUND));
    pl::DeleteDeviceDC(dc);
    AddDamage(area);
}

// A parent is found before its children, so its background is down before they draw on it. A
// hidden window ends the search of its whole branch, while one that merely fails the filter is
// still searched, because the filter window may lie below it.
Window* FindPainted(Window* w, HWND filter) {
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE))
            continue;
        if (NeedsPaint(c) && (!filter || c->hwnd == filter || IsChild(filter, c->hwnd)))
            return c;
        if (Window* d = FindPainted(c, filter))
            return d;
    }
    return nullptr;
}

// Each message sent here can run program code that destroys the window. That is why the handle is
// kept and looked up again after a send, and w is not used until then.
void UpdateNow(Window* w, bool erasesOnly, bool allChildren) {
    HWND h = w->hwnd;
    if (NeedsPaint(w)) {
        if (erasesOnly) {
            // Only the frame and background are done here. The update region stays, so WM_PAINT
            // still follows. Each flag is cleared before its message, so that a nested update does
            // not send it twice.
            if (w->ncPaint) {
                w->ncPaint = false;
                SendMessage(h, WM_NCPAINT, 1, 0);
            }
            if ((w = Get(h)) && w->erase) {
                w->erase = false;
                HDC dc = GetDCEx(h, nullptr,
                                 DCX_CACHE | ((w->style & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0));
                SendMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
                ReleaseDC(h, dc);
            }
        } else {
            // A handler that never calls BeginPaint would leave the window marked and be asked to
            // paint forever, so the marks are cleared afterwards if the window still exists.
            SendMessage(h, WM_PAINT, 0, 0);
            if (Get(h))
                ValidateAfterPaint(h);
        }
    }
    if (!(w = Get(h)) || !allChildren)
        return;
    // Handles are copied first because painting one child may create, destroy or reorder others,
    // which would upset a loop over the live list.
    std::vector<HWND> kids;
    for (Window* c : w->children)
        kids.push_back(c->hwnd);
    for (HWND k : kids)
        if (Window* c = Get(k))
            UpdateNow(c, erasesOnly, true);
}
} // namespace

void InvalidateScreen(const Region& area) {
    Invalidate(Desktop(), area, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN, false);
}

void AddDamage(const Region& area) {
    if (area.Empty())
        return;
    // The time is taken only when the damage goes from empty to not empty, so it gives the age of
    // the oldest drawing. Later additions do not postpone the flush.
    if (g_damage.Empty())
        g_damageSince = pl::clock::NowMs();
    g_damage = g_damage.Union(area);
}

// With the first damage at 1000 ms, a call at 1015 does nothing and a call at 1016 flushes.
void FlushLateDamage() {
    if (!g_damage.Empty() && pl::clock::NowMs() - g_damageSince >= kFrameMs)
        FlushDamage();
}

void FlushDamage() {
    // This comes before the test for empty damage, so that anything it adds goes out in the same
    // flush.
    FlushOwnDCs();
    if (g_damage.Empty())
        return;
    std::vector<RECT> rects = g_damage.Rects();
    g_damage = Region();
    // Above 32 rectangles one bounding rectangle is presented instead: fewer calls, at the price
    // of sending some unchanged pixels.
    if (rects.size() > 32) {
        Region all;
        for (auto& r : rects)
            all = all.Union(Region(r));
        rects = {all.Bounds()};
    }
    for (auto& r : rects)
        PresentScreen(r);
}

// The desktop is brought up to date first, whatever the filter. The window found keeps its marks;
// they are cleared only when it paints.
HWND NextPaintWindow(HWND filter) {
    PaintDesktop();
    if (Window* w = FindPainted(Desktop(), filter))
        return w->hwnd;
    return nullptr;
}

void ValidateAfterPaint(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w)
        return;
    // A frame still pending is drawn before the rest is cleared. The handler may destroy the
    // window, hence the second lookup.
    if (w->ncPaint) {
        w->ncPaint = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = Get(hwnd)))
            return;
    }
    w->update = Region();
    w->erase = false;
    w->internalPaint = false;
}

// Nothing is drawn here. The flag makes NeedsPaint true, and WM_NCPAINT goes out with the next
// paint. A window without a frame is left alone.
void RedrawFrame(Window* w) {
    if (!IsVisibleOnScreen(w))
        return;
    Region frame = Region(ScreenWindowRect(w)).Subtract(Region(ScreenClientRect(w)));
    if (frame.Empty())
        return;
    w->ncPaint = true;
}

bool EraseWithBrush(Window* w, HDC dc, HBRUSH brush) {
    if (!dc)
        return false;
    RECT r{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
    // A value of 6 gives colour 5, COLOR_WINDOW. A null brush is outside the range and reaches
    // FillRect unchanged.
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    // A class brush may be a system colour number plus one.
    if (v >= 1 && v <= 31)
        brush = GetSysColorBrush(static_cast<int>(v - 1));
    return FillRect(dc, &r, brush) != 0;
}

// Besides returning the brush, this sets the DC's background colour and, except for scroll bars,
// its text colour. The brushes belong to the system, so callers must not delete them.
HBRUSH DefaultControlColor(HDC dc, UINT msg) {
    if (!dc)
        return nullptr;
    if (msg == WM_CTLCOLORSCROLLBAR) {
        SetBkColor(dc, GetSysColor(COLOR_3DHILIGHT));
        return GetSysColorBrush(COLOR_SCROLLBAR);
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW);
    }
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    return GetSysColorBrush(COLOR_3DFACE);
}

// The pair is enough to finish a paint: BeginPaint sends the pending frame and erase messages and
// clears the update region, so WM_PAINT does not come back for the same area.
void DefaultPaint(Window* w) {
    PAINTSTRUCT ps;
    if (BeginPaint(w->hwnd, &ps))
        EndPaint(w->hwnd, &ps);
}

// The window owns windowRgn, so it is deleted here, and the pointers are cleared so that nothing
// uses them again.
void PaintForget(Window* w) {
    ForgetDCsOf(w);
    w->ownDC = nullptr;
    if (w->windowRgn) {
        DeleteObject(w->windowRgn);
        w->windowRgn = nullptr;
    }
    CaretForget(w->hwnd);
}

// Call this once the window has its new position, since only the old rectangle is passed in.
// Moving from {0, 0, 100, 100} to {10, 0, 110, 100} exposes the strip {0, 0, 10, 100}; a window
// now hidden exposes its whole old rectangle.
void InvalidateAfterMove(Window* w, const RECT& oldScreen, bool wasVisible, bool) {
    bool nowVisible = IsVisibleOnScreen(w);
    if (wasVisible) {
        Region exposed(oldScreen);
        if (nowVisible)
            exposed = exposed.Subtract(Region(ScreenWindowRect(w)));
        if (!exposed.Empty())
            InvalidateScreen(exposed);
    }
    // The window is repainted whole, children and frames included, even where old and new
    // positions overlap.
    if (nowVisible)
        Invalidate(w, Region(ScreenWindowRect(w)),
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN, true);
}

// g_damageSince needs no reset, as AddDamage sets it again when damage is empty.
void ResetPaint() {
    g_damage = Region();
    ResetDCs();
}

// A null handle or an error gives an empty region. A plain rectangle is taken from its box, which
// avoids the scan that tests each pixel of the box.
Region RegionFromHrgn(HRGN rgn) {
    Region out;
    RECT box;
    if (!rgn || GetRgnBox(rgn, &box) == ERROR)
        return out;
    if (GetRgnBox(rgn, &box) == SIMPLEREGION)
        return Region(box);
    // Read the region back row by row through the public calls.
    for (int y = box.top; y < box.bottom; ++y) {
        // Each run of inside pixels becomes a rectangle one row high. If pixels 2 to 4 and 7 to 8
        // of row y are inside, the runs are {2, y, 5, y + 1} and {7, y, 9, y + 1}.
        int x = box.left;
        while (x < box.right) {
            while (x < box.right && !PtInRegion(rgn, x, y))
                ++x;
            int start = x;
            while (x < box.right && PtInRegion(rgn, x, y))
                ++x;
            if (x > start)
                out = out.Union(Region(RECT{start, y, x, y + 1}));
        }
    }
    return out;
}

// The caller owns the returned handle. It starts as an empty region because CombineRgn needs an
// existing destination, and each part can be deleted once combined.
HRGN HrgnFromRegion(const Region& r) {
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& rc : r.Rects()) {
        HRGN part = CreateRectRgnIndirect(&rc);
        CombineRgn(h, h, part, RGN_OR);
        DeleteObject(part);
    }
    return h;
}

} // namespace pl::user

using namespace pl::user;
using pl::Region;

// Turns a client rectangle into a screen region; null means the whole client area. The rectangle
// is copied because the caller's must not change.
static Region ClientArea(Window* w, const RECT* r) {
    RECT c = ScreenClientRect(w);
    if (!r)
        return Region(c);
    RECT s = *r;
    OffsetRect(&s, c.left, c.top);
    return Region(s);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
    Window* w = hwnd ? Get(hwnd) : Desktop();
    if (!w)
        return FALSE;
    // A null handle means the desktop, and without this flag Invalidate would stop there and reach
    // no window.
    if (!hwnd)
        flags |= RDW_ALLCHILDREN;
    Region area;
    // A region takes precedence over a rectangle, and both are in client coordinates. With
    // neither, RDW_FRAME decides whether the area is the whole window or its client area.
    if (rgn) {
        area = RegionFromHrgn(rgn);
        RECT c = ScreenClientRect(w);
        area.Offset(c.left, c.top);
    } else if (rect) {
        area = ClientArea(w, rect);
    } else {
        area = Region((flags & RDW_FRAME) ? ScreenWindowRect(w) : ScreenClientRect(w));
    }
    // Marking comes before updating, so an area invalidated with RDW_UPDATENOW is painted within
    // the same call. RDW_UPDATENOW wins over RDW_ERASENOW.
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT))
        pl::user::Invalidate(w, area, flags, true);
    if (flags & RDW_UPDATENOW)
        UpdateNow(w, false, (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN));
    else if (flags & RDW_ERASENOW)
        UpdateNow(w, true, (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN));
    return TRUE;
}

// A null handle is let through and reaches the desktop and all windows; a stale one fails.
BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
    if (hwnd && !IsWindow(hwnd))
        return FALSE;
    return RedrawWindow(hwnd, r, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    if (hwnd && !IsWindow(hwnd))
        return FALSE;
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

// Without RDW_FRAME only the client part is validated, so a pending frame paint stays. The erase
// mark goes only when no update region is left.
BOOL ValidateRect(HWND hwnd, const RECT* r) {
    return RedrawWindow(hwnd, r, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GdiFlush() {
    // What was drawn through a DC the program still holds (a fade keeps
    // its client DC for every step) goes to the screen too.
    FlushHeldDCs();
    FlushDamage();
    return TRUE;
}

// Nothing new is marked: windows already in need of paint get WM_PAINT sent directly, past the
// queue.
BOOL UpdateWindow(HWND hwnd) {
    if (!IsWindow(hwnd))
        return FALSE;
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT r, BOOL erase) {
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    Region u = w->update;
    POINT wo = ScreenOrigin(w), co = ClientScreenOrigin(w);
    // Shifts from window to client coordinates. With the window at (100, 50) and its client area
    // at (104, 73), the shift is (-4, -23), so the point (4, 23) becomes (0, 0). The intersection
    // then drops the frame.
    u.Offset(wo.x - co.x, wo.y - co.y);
    RECT cr{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
    u = u.Intersect(Region(cr));
    if (r)
        *r = u.Empty() ? RECT{0, 0, 0, 0} : u.Bounds();
    // The result is already computed, so it holds even if a handler changes or destroys the
    // window. Erasing does not validate, so the area remains to be painted.
    if (erase && !u.Empty())
        UpdateNow(w, true, false);
    return !u.Empty();
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window* w = Get(hwnd);
    if (!w || !ps)
        return nullptr;
    // EndPaint shows the caret again, so each successful BeginPaint needs its EndPaint.
    HideCaret(hwnd);
    if (w->ncPaint) {
        w->ncPaint = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = Get(hwnd)))
            return nullptr;
    }
    RECT wr = ScreenWindowRect(w);
    Region upd = w->update;
    upd.Offset(wr.left, wr.top);
    upd = upd.Intersect(Region(ScreenClientRect(w)));
    // The marks are read and cleared before WM_ERASEBKGND is sent, so an invalidation made by that
    // handler is not wiped by this call.
    bool erase = w->erase;
    w->update = Region();
    w->erase = false;
    w->internalPaint = false;
    HDC dc = PaintDC(w, upd);
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    // rcPaint is in client coordinates, and stays all zero when nothing in the client area needs
    // paint.
    POINT co = ClientScreenOrigin(w);
    if (!upd.Empty()) {
        RECT b = upd.Bounds();
        OffsetRect(&b, -co.x, -co.y);
        ps->rcPaint = b;
    }
    // TRUE tells the program to erase the background itself: an erase was due and its handler
    // returned zero.
    ps->fErase = FALSE;
    if (erase) {
        ps->fErase =
            SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps)
        return FALSE;
    ReleaseDC(hwnd, ps->hdc);
    ShowCaret(hwnd);
    return TRUE;
}
