// Device contexts of windows: GetDC, GetWindowDC, paint DCs, their visible
// regions as the window tree changes, scrolling and window shapes.
#include "platform/gdi/device.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/paint.h"
#include "platform/user/src/screen_link.h"

#include <algorithm>
#include <optional>

namespace pl::user {

using pl::Region;

namespace {
// One record per live device context. The visible region is not stored here: Visible works it out
// again from these flags and the current window tree each time it is needed, so a record stays
// right while windows move.
struct DcRecord {
    HDC hdc;
    HWND hwnd;
    bool window; // the whole window, not only the client area
    bool clipChildren;
    bool clipSiblings;
    bool parentClip;
    bool own;                   // CS_OWNDC: lives as long as the window
    bool used = true;           // drawn with since the last flush
    std::optional<Region> clip; // screen coordinates
};
std::vector<DcRecord> g_dcs;
HWND g_locked = nullptr;

// The pointer is into g_dcs, so it is good only until the next Make or erase, which can move the
// records.
DcRecord* Find(HDC h) {
    for (auto& r : g_dcs)
        if (r.hdc == h)
            return &r;
    return nullptr;
}

// What the DC may draw on, in screen coordinates. A handle that is no longer a window gives an
// empty region, so a DC that outlives its window draws nothing.
Region Visible(const DcRecord& r) {
    Window* w = Get(r.hwnd);
    if (!w)
        return Region();
    if (g_locked && (r.hwnd == g_locked || IsChild(g_locked, r.hwnd)))
        return Region();
    Region vis;
    // Parent clipping applies only to a real child. A window whose parent is the desktop falls
    // through to its own visible region.
    if (r.parentClip && w->parent && w->parent != Desktop())
        vis = ParentClipRegion(w, r.clipSiblings);
    else
        vis = VisibleRegion(w, !r.window, r.clipChildren, r.clipSiblings);
    if (r.clip)
        vis = vis.Intersect(*r.clip);
    return vis;
}

// The screen point that the DC's (0, 0) stands for: the window's corner for a whole-window DC, the
// client area's corner otherwise.
POINT Origin(const DcRecord& r) {
    Window* w = Get(r.hwnd);
    if (!w)
        return POINT{0, 0};
    return r.window ? ScreenOrigin(w) : ClientScreenOrigin(w);
}

HDC Make(Window* w, bool window, bool clipChildren, bool clipSiblings, bool parentClip, bool own,
         std::optional<Region> clip) {
    // The handle is filled in afterwards because Origin and Visible need the rest of the record to
    // give the new DC its geometry.
    DcRecord r{nullptr,    w->hwnd, window, clipChildren,   clipSiblings,
               parentClip, own,     true,   std::move(clip)};
    r.hdc = pl::CreateDeviceDC(ScreenSurface(), Origin(r), Visible(r));
    g_dcs.push_back(std::move(r));
    return g_dcs.back().hdc;
}
} // namespace

// The update region goes in as the record's clip, so it must be in screen coordinates, and it
// keeps limiting the DC through later calls to RefreshDCs.
HDC PaintDC(Window* w, const Region& upd) {
    bool parentDc = (w->cls->style & CS_PARENTDC) != 0;
    return Make(w, false, (w->style & WS_CLIPCHILDREN) != 0, (w->style & WS_CLIPSIBLINGS) != 0,
                parentDc, false, upd);
}

// Has to run after a change to window positions, order or shapes: DCs already handed out otherwise
// keep the origin and clipping they had before.
void RefreshDCs() {
    for (auto& r : g_dcs)
        pl::SetDeviceDCGeometry(r.hdc, Origin(r), Visible(r));
}

// An own DC is not released after drawing, so its damage is reported here, and only if GetDCEx
// handed it out since the last flush.
void FlushOwnDCs() {
    for (auto& r : g_dcs)
        if (r.own && r.used) {
            AddDamage(Visible(r));
            r.used = false;
        }
}

// A DC still held may have been drawn with at any moment, so its whole visible region counts as
// damage on every flush, until ReleaseDC reports it one last time.
void FlushHeldDCs() {
    for (auto& r : g_dcs)
        if (!r.own)
            AddDamage(Visible(r));
}

void ForgetDCsOf(Window* w) {
    for (auto it = g_dcs.begin(); it != g_dcs.end();) {
        if (it->hwnd == w->hwnd) {
            pl::DeleteDeviceDC(it->hdc);
            it = g_dcs.erase(it);
        } else {
            ++it;
        }
    }
    if (g_locked == w->hwnd)
        g_locked = nullptr;
}

void ResetDCs() {
    for (auto& r : g_dcs)
        pl::DeleteDeviceDC(r.hdc);
    g_dcs.clear();
    g_locked = nullptr;
}

} // namespace pl::user

using namespace pl::user;
using pl::Region;

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    Window* w = hwnd ? Get(hwnd) : Desktop();
    if (!w)
        return nullptr;
    bool window = (flags & DCX_WINDOW) != 0;
    std::optional<Region> c;
    if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        Region r = RegionFromHrgn(clip);
        RECT base = window ? ScreenWindowRect(w) : ScreenClientRect(w);
        r.Offset(base.left, base.top);
        // An excluded region is stored as what remains of the base rectangle, so Visible only ever
        // has to intersect.
        if (flags & DCX_INTERSECTRGN)
            c = r;
        else
            c = Region(base).Subtract(r);
    }
    // The window's own DC serves only plain client requests. One for the whole window or with a
    // clip region gets a separate DC, which ReleaseDC frees.
    if ((w->cls->style & CS_OWNDC) && !window && !c) {
        if (!w->ownDC)
            w->ownDC = Make(w, false, (w->style & WS_CLIPCHILDREN) != 0,
                            (w->style & WS_CLIPSIBLINGS) != 0, false, true, std::nullopt);
        for (auto& r : g_dcs)
            if (r.hdc == w->ownDC)
                r.used = true;
        return w->ownDC;
    }
    // With DCX_CACHE the window's styles are ignored and only the explicit flags decide the
    // clipping.
    bool clipChildren =
        (flags & DCX_CLIPCHILDREN) || (!(flags & DCX_CACHE) && (w->style & WS_CLIPCHILDREN));
    bool clipSiblings =
        (flags & DCX_CLIPSIBLINGS) || (!(flags & DCX_CACHE) && (w->style & WS_CLIPSIBLINGS));
    bool parentClip = (flags & DCX_PARENTCLIP) || (!window && (w->cls->style & CS_PARENTDC));
    return Make(w, window, clipChildren, clipSiblings, parentClip, false, c);
}

HDC GetDC(HWND hwnd) {
    return GetDCEx(hwnd, nullptr, 0);
}
HDC GetWindowDC(HWND hwnd) {
    return GetDCEx(hwnd, nullptr, DCX_WINDOW);
}

int ReleaseDC(HWND, HDC hdc) {
    DcRecord* r = Find(hdc);
    if (!r)
        return 0;
    if (r->own)
        return 1;
    // The damage must be taken while the record and the window's region are still there; the erase
    // below ends r.
    AddDamage(Visible(*r));
    pl::DeleteDeviceDC(hdc);
    g_dcs.erase(g_dcs.begin() + (r - g_dcs.data()));
    return 1;
}

HWND WindowFromDC(HDC hdc) {
    DcRecord* r = Find(hdc);
    return r ? r->hwnd : nullptr;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                   HRGN hrgnUpdate, LPRECT prcUpdate, UINT flags) {
    Window* w = Get(hwnd);
    if (!w)
        return ERROR;
    RECT cr{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
    RECT scroll = cr, clip = cr;
    if (prcScroll)
        IntersectRect(&scroll, prcScroll, &cr);
    if (prcClip)
        IntersectRect(&clip, prcClip, &cr);
    POINT co = ClientScreenOrigin(w);
    auto toScreen = [&](RECT r) {
        OffsetRect(&r, co.x, co.y);
        return Region(r);
    };
    bool children = (flags & SW_SCROLLCHILDREN) != 0;
    // When children scroll too, they are not cut out of the region, so their pixels move along
    // with the parent's.
    Region vis = VisibleRegion(w, true, !children && (w->style & WS_CLIPCHILDREN),
                               (w->style & WS_CLIPSIBLINGS) != 0);
    Region src = toScreen(scroll).Intersect(vis);
    Region dst = src;
    dst.Offset(dx, dy);
    dst = dst.Intersect(toScreen(clip)).Intersect(vis);
    pl::Surface& s = ScreenSurface();
    if (!dst.Empty()) {
        const std::vector<RECT> rects = dst.Rects();
        if (rects.size() == 1 || dx == 0 || dy == 0) {
            // In place: taken in the order the move runs (bands top to bottom
            // and spans left to right, or the reverse), no rectangle's source
            // is written before it is read.
            const bool reverse = dy > 0 || (dy == 0 && dx > 0);
            for (size_t k = 0; k < rects.size(); ++k) {
                const RECT& r = rects[reverse ? rects.size() - 1 - k : k];
                s.Copy(r.left, r.top, s,
                       RECT{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy});
            }
        } else {
            // A diagonal move of several rectangles goes through a copy.
            RECT b = dst.Bounds();
            // The scratch surface holds the source of the destination's bounds, so a destination
            // rectangle is found in it by subtracting the bounds' corner.
            RECT sb = b;
            OffsetRect(&sb, -dx, -dy);
            pl::Surface scratch(b.right - b.left, b.bottom - b.top);
            scratch.Copy(0, 0, s, sb);
            for (const RECT& r : rects)
                s.Copy(r.left, r.top, scratch,
                       RECT{r.left - b.left, r.top - b.top, r.right - b.left, r.bottom - b.top});
        }
        AddDamage(dst);
    }
    // Whatever did not receive moved pixels needs painting, including places whose source was
    // covered. With a fully visible client 100 high and dy = -10, rows 0 to 90 are copied and rows
    // 90 to 100 become invalid.
    Region invalid = toScreen(scroll).Intersect(toScreen(clip)).Subtract(dst);
    // The pending update moves with the pixels.
    RECT wr = ScreenWindowRect(w);
    // The update region is kept relative to the window's corner, not the client's, hence the shift
    // to screen coordinates and back. With dy = -10, a pending strip at rows 50 to 60 moves to 40
    // to 50; what leaves the clip is dropped.
    Region upd = w->update;
    upd.Offset(wr.left, wr.top);
    Region inScroll = upd.Intersect(toScreen(scroll));
    Region moved = inScroll;
    moved.Offset(dx, dy);
    upd = upd.Subtract(inScroll).Union(moved.Intersect(toScreen(clip)));
    upd.Offset(-wr.left, -wr.top);
    w->update = upd;
    if (children) {
        // Handles are collected first and looked up again one by one, since moving a child can run
        // window procedures that change the list or destroy a sibling.
        std::vector<HWND> kids;
        for (Window* c : w->children)
            kids.push_back(c->hwnd);
        for (HWND k : kids) {
            Window* c = Get(k);
            if (!c)
                continue;
            RECT r = c->rcWindow;
            RECT i;
            if (!prcScroll || IntersectRect(&i, &r, &scroll))
                SetWindowPos(k, nullptr, r.left + dx, r.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    Region invalidClient = invalid;
    invalidClient.Offset(-co.x, -co.y);
    if (prcUpdate)
        *prcUpdate = invalidClient.Empty() ? RECT{0, 0, 0, 0} : invalidClient.Bounds();
    if (hrgnUpdate) {
        // The caller's region must already exist: it is overwritten with a copy, and the temporary
        // is deleted.
        HRGN tmp = HrgnFromRegion(invalidClient);
        CombineRgn(hrgnUpdate, tmp, nullptr, RGN_COPY);
        DeleteObject(tmp);
    }
    if ((flags & SW_INVALIDATE) && !invalidClient.Empty()) {
        HRGN tmp = HrgnFromRegion(invalidClient);
        RedrawWindow(hwnd, nullptr, tmp,
                     RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0u) |
                         (children ? RDW_ALLCHILDREN : 0u));
        DeleteObject(tmp);
    }
    return invalidClient.Complexity();
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* r, const RECT* clip) {
    return ScrollWindowEx(hwnd, dx, dy, r, clip, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE |
                              (r ? 0u : static_cast<UINT>(SW_SCROLLCHILDREN))) != ERROR;
}

// The window takes over the region handle, so the caller must not delete it. The previous handle
// is deleted here unless the same one is set again; null removes the shape.
BOOL SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    // Visibility is read before the shape changes, and the full rectangle is invalidated later, so
    // windows uncovered by a smaller shape are repainted as well.
    RECT old = ScreenWindowRect(w);
    bool visible = IsVisibleOnScreen(w);
    if (w->windowRgn && w->windowRgn != rgn)
        DeleteObject(w->windowRgn);
    w->windowRgn = rgn;
    w->hasWindowRgn = rgn != nullptr;
    w->windowShape = rgn ? RegionFromHrgn(rgn) : Region();
    RefreshDCs();
    if (redraw && visible) {
        InvalidateScreen(Region(old));
    }
    return TRUE;
}
