// Device contexts: the window manager's device DCs, memory DCs, attributes,
// saved states, object selection and clipping.
#include "platform/base/errors.h"
#include "platform/gdi/dc_pixels.h"
#include "platform/gdi/dc_state.h"
#include "platform/gdi/device.h"

#include <unordered_map>

namespace pl::gdi {

namespace {
// Keeps the table of device contexts behind HDC handles and carries out the calls that create,
// change, save and delete them. Handles are looked up through FindDc, and the drawing attributes
// live in a DcState that SaveDC copies and RestoreDC puts back. Memory DCs draw into their
// selected bitmap, whose selection count must match the current and saved states that hold it.
// Clipping is kept in two steps: the state's own clip, relative to the DC's origin, and a cached
// region in surface coordinates that Dc::Clip builds on demand. Code that changes an input of that
// cache has to call Invalidate.
constexpr uintptr_t kFirstDc = 0x40000000;
struct DcTable {
    std::unordered_map<uintptr_t, std::unique_ptr<Dc>> dcs;
    uintptr_t next = kFirstDc;
};
DcTable& DT() {
    static DcTable t;
    return t;
}

// Only names the stock bitmap for a memory DC; its selection count is raised later, in NewDc.
DcState DefaultState(bool memory) {
    DcState s;
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = GetStockObject(SYSTEM_FONT);
    s.palette = GetStockObject(DEFAULT_PALETTE);
    s.bitmap = memory ? StockHandle(kStockMonoBitmap) : nullptr;
    return s;
}

// Takes ownership of the DC and gives it the next handle: 0x40000000, then 0x40000004 and so on.
// The counter isn't wound back on deletion, so a handle just deleted doesn't pass to the next DC.
// The state must be filled in before this call, because the bitmap it names is counted here.
HDC NewDc(std::unique_ptr<Dc> dc) {
    DcTable& t = DT();
    uintptr_t v = t.next;
    t.next += 4;
    if (dc->memory)
        if (Bitmap* bm = FindBitmap(dc->st.bitmap))
            ++bm->selected;
    t.dcs.emplace(v, std::move(dc));
    return reinterpret_cast<HDC>(v);
}

// Gives back one count for the current state and one for each saved level, mirroring NewDc,
// SelectObject and SaveDC. A bitmap held by three levels loses three counts.
void ReleaseBitmapsOf(Dc& dc) {
    if (!dc.memory)
        return;
    if (Bitmap* bm = FindBitmap(dc.st.bitmap))
        --bm->selected;
    for (auto& s : dc.saved)
        if (Bitmap* bm = FindBitmap(s.bitmap))
            --bm->selected;
}
} // namespace

// Null and unknown handles both give nullptr. The table owns the DC, so the pointer is good only
// until DeleteDC.
Dc* FindDc(HDC h) {
    auto& m = DT().dcs;
    auto it = m.find(reinterpret_cast<uintptr_t>(h));
    return it == m.end() ? nullptr : it->second.get();
}

// A memory DC looks its bitmap up by handle on each call, so the result can be null and changes
// with the selection.
Surface* Dc::Target() {
    if (!memory)
        return target;
    Bitmap* bm = FindBitmap(st.bitmap);
    return bm ? &bm->pixels : nullptr;
}

bool Dc::Mono() {
    if (!memory)
        return false;
    Bitmap* bm = FindBitmap(st.bitmap);
    return bm && bm->Mono();
}

// Returns the drawable area in surface coordinates. The reference is to the cached member, so its
// contents change when the clip is next rebuilt.
const Region& Dc::Clip() {
    Surface* s = Target();
    RECT b = s ? s->Bounds() : RECT{0, 0, 0, 0};
    if (!s && sink)
        b = RECT{0, 0, sink->Size().cx, sink->Size().cy};
    // Selecting a bitmap, moving the DC or changing its clip invalidates this.
    if (clipValid_)
        return clip_;
    // A memory DC has no window above or beside it, so its whole bitmap is visible; other DCs are
    // limited to their visible region too.
    Region r = memory ? Region(b) : visible.Intersect(b);
    if (st.hasClip) {
        Region c = st.clip;
        // The state's clip is relative to the DC's origin while the rest is in surface
        // coordinates. With the origin at (100, 50), a clip of (0, 0, 20, 20) becomes (100, 50,
        // 120, 70). A copy is shifted so that the stored clip stays as it was.
        c.Offset(origin.x, origin.y);
        r = r.Intersect(c);
    }
    clip_ = std::move(r);
    clipValid_ = true;
    return clip_;
}

RECT Dc::ToSurface(const RECT& r) const {
    POINT a = ToSurface(r.left, r.top), b = ToSurface(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

// Hands out a direct pointer to the pixels of r, only if the caller could write the whole
// rectangle without any clipping. Sink DCs, monochrome bitmaps and surfaces without a positive
// stride get nullopt.
std::optional<DcPixels> VisiblePixels(HDC hdc, const RECT& r) {
    Dc* dc = FindDc(hdc);
    Surface* target = dc ? dc->Target() : nullptr;
    if (!target || dc->sink || dc->Mono() || target->Stride() <= 0)
        return std::nullopt;
    const RECT s = dc->ToSurface(r);
    // Right and bottom are exclusive, so they may equal the width and height. Empty and inverted
    // rectangles are turned down here.
    if (s.left >= s.right || s.top >= s.bottom || s.left < 0 || s.top < 0 ||
        s.right > target->Width() || s.bottom > target->Height())
        return std::nullopt;
    // Whatever is left after taking the clip away would be hidden, so a single clipped pixel is
    // enough to refuse.
    if (!Region(s).Subtract(dc->Clip()).Empty())
        return std::nullopt;
    return DcPixels{target->Row(s.top) + s.left, target->Stride()};
}

const std::vector<PALETTEENTRY>& DefaultPaletteEntries() {
    static const std::vector<PALETTEENTRY> e = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
        {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};
    return e;
}

const std::vector<PALETTEENTRY>& SelectedPalette(Dc& dc) {
    if (auto* p = Find<Palette>(dc.st.palette))
        return p->entries;
    return DefaultPaletteEntries();
}

// A top byte of 0x01 marks a palette index in the low 16 bits; other values are treated as a plain
// colour with the top byte dropped. With the default palette, 0x01000005 picks entry 5, {128, 0,
// 128}, and gives 0x800080. A null dc uses the default palette.
uint32_t ResolveRgb(Dc* dc, COLORREF c) {
    switch (c >> 24) {
    case 0x01: {
        const auto& pal = dc ? SelectedPalette(*dc) : DefaultPaletteEntries();
        size_t i = c & 0xFFFF;
        // An index past the end falls back to entry 0, which an empty palette lacks as well, hence
        // the second test.
        if (i >= pal.size())
            i = 0;
        if (pal.empty())
            return 0;
        const PALETTEENTRY& e = pal[i];
        return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
    }
    default:
        return ColorrefToXrgb(c & 0xFFFFFF);
    }
}

uint32_t Resolve(Dc& dc, COLORREF c) {
    uint32_t x = ResolveRgb(&dc, c);
    return dc.Mono() ? MonoOf(x) : x;
}

} // namespace pl::gdi

using namespace pl::gdi;

namespace pl {

// The surface is kept by address and not owned, so it must outlive the DC.
HDC CreateDeviceDC(Surface& target, POINT origin, const Region& visible) {
    auto dc = std::make_unique<Dc>();
    dc->target = &target;
    dc->origin = origin;
    dc->visible = visible;
    dc->st = DefaultState(false);
    return NewDc(std::move(dc));
}

void SetDeviceDCGeometry(HDC hdc, POINT origin, const Region& visible) {
    Dc* dc = FindDc(hdc);
    if (!dc || dc->memory)
        return;
    dc->origin = origin;
    dc->visible = visible;
    // The cached clip was built from the old origin and visible region.
    dc->Invalidate();
}

HDC CreateSinkDC(std::shared_ptr<gdi::DeviceSink> sink) {
    if (!sink)
        return nullptr;
    auto dc = std::make_unique<Dc>();
    // The size has to be read before the sink is moved into the DC below.
    SIZE size = sink->Size();
    dc->visible = Region(RECT{0, 0, size.cx, size.cy});
    dc->sink = std::move(sink);
    dc->st = DefaultState(false);
    return NewDc(std::move(dc));
}

// The pointer is borrowed from the DC, which holds a share of the sink.
gdi::DeviceSink* SinkOf(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->sink.get() : nullptr;
}

void DeleteDeviceDC(HDC hdc) {
    DeleteDC(hdc);
}

Surface* DeviceDCSurface(HDC hdc, POINT* origin) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    if (origin)
        *origin = dc->origin;
    return dc->Target();
}

} // namespace pl

// The given DC is only checked for validity; null is accepted. The new DC starts with the stock
// monochrome bitmap whatever hdc is.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !FindDc(hdc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    auto dc = std::make_unique<Dc>();
    dc->memory = true;
    dc->st = DefaultState(true);
    return NewDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // Must come before the erase, which destroys the states that name the bitmaps.
    ReleaseBitmapsOf(*dc);
    DT().dcs.erase(reinterpret_cast<uintptr_t>(hdc));
    return TRUE;
}

// Returns the new depth, which is also the level number RestoreDC accepts for this state.
int SaveDC(HDC hdc) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->st);
    // The saved copy holds the bitmap as well, so it gets a count of its own.
    if (Bitmap* bm = FindBitmap(dc->st.bitmap); bm && dc->memory)
        ++bm->selected;
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int n) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    int count = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest level. With three levels saved, -1 gives 3 and
    // undoes one, while 1 undoes all three; 0 and -4 fall outside 1 to 3 and fail.
    int target = n < 0 ? count + n + 1 : n; // the level to restore
    if (target < 1 || target > count)
        return FALSE;
    // Each pass drops the count of the state being discarded. The restored state's count was taken
    // when it was saved and simply passes to the current state, so nothing is added.
    while (static_cast<int>(dc->saved.size()) >= target) {
        if (dc->memory)
            if (Bitmap* bm = FindBitmap(dc->st.bitmap))
                --bm->selected;
        dc->st = dc->saved.back();
        dc->saved.pop_back();
    }
    dc->Invalidate();
    return TRUE;
}

// Declares `dc` in the calling function and returns `ret` if the handle is unknown. It relies on a
// parameter called hdc.
#define DC_OR(ret)                                                                                 \
    Dc* dc = FindDc(hdc);                                                                          \
    if (!dc)                                                                                       \
        return ret;

int SetMapMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode != MM_TEXT)
        return 0; // only MM_TEXT is offered
    int old = dc->st.mapMode;
    dc->st.mapMode = mode;
    return old;
}
int GetMapMode(HDC hdc) {
    DC_OR(0);
    return dc->st.mapMode;
}

// Shared by the origin setters. The cached clip stays valid, because Clip uses neither the
// viewport nor the window origin.
static BOOL SetOrg(HDC hdc, bool viewport, int x, int y, LPPOINT old, bool offset) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    POINT& p = viewport ? dc->st.viewportOrg : dc->st.windowOrg;
    if (old)
        *old = p;
    if (offset) {
        p.x += x;
        p.y += y;
    } else {
        p = POINT{x, y};
    }
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetOrg(hdc, true, x, y, old, false);
}
BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetOrg(hdc, true, x, y, old, true);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetOrg(hdc, false, x, y, old, false);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT p) {
    DC_OR(FALSE);
    if (p)
        *p = dc->st.viewportOrg;
    return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT p) {
    DC_OR(FALSE);
    if (p)
        *p = dc->st.windowOrg;
    return TRUE;
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC_OR(FALSE);
    if (old)
        *old = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}
// Adds viewport minus window origin: with (10, 20) and (3, 5), the point (0, 0) becomes (7, 15).
// The DC's place on its surface is left out. A null array changes nothing and still returns TRUE.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int n) {
    DC_OR(FALSE);
    for (int i = 0; pts && i < n; ++i) {
        pts[i].x += dc->st.viewportOrg.x - dc->st.windowOrg.x;
        pts[i].y += dc->st.viewportOrg.y - dc->st.windowOrg.y;
    }
    return TRUE;
}
BOOL DPtoLP(HDC hdc, LPPOINT pts, int n) {
    DC_OR(FALSE);
    for (int i = 0; pts && i < n; ++i) {
        pts[i].x -= dc->st.viewportOrg.x - dc->st.windowOrg.x;
        pts[i].y -= dc->st.viewportOrg.y - dc->st.windowOrg.y;
    }
    return TRUE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DC_OR(nullptr);
    switch (type) {
    case OBJ_PEN:
        return dc->st.pen;
    case OBJ_BRUSH:
        return dc->st.brush;
    case OBJ_FONT:
        return dc->st.font;
    case OBJ_PAL:
        return dc->st.palette;
    case OBJ_BITMAP:
        return dc->memory ? dc->st.bitmap : nullptr;
    default:
        return nullptr;
    }
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    DC_OR(CLR_INVALID);
    COLORREF o = dc->st.textColor;
    dc->st.textColor = c;
    return o;
}
COLORREF GetTextColor(HDC hdc) {
    DC_OR(CLR_INVALID);
    return dc->st.textColor;
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    DC_OR(CLR_INVALID);
    COLORREF o = dc->st.bkColor;
    dc->st.bkColor = c;
    return o;
}
COLORREF GetBkColor(HDC hdc) {
    DC_OR(CLR_INVALID);
    return dc->st.bkColor;
}
int SetBkMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    int o = dc->st.bkMode;
    dc->st.bkMode = mode;
    return o;
}
int GetBkMode(HDC hdc) {
    DC_OR(0);
    return dc->st.bkMode;
}
int SetROP2(HDC hdc, int mode) {
    DC_OR(0);
    // R2 modes start at 1, so a return of 0 can't be confused with an earlier mode.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    int o = dc->st.rop2;
    dc->st.rop2 = mode;
    return o;
}
int GetROP2(HDC hdc) {
    DC_OR(0);
    return dc->st.rop2;
}
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT p) {
    DC_OR(FALSE);
    if (p)
        *p = dc->st.current;
    return TRUE;
}

// Returns the object that was replaced, or null if nothing was changed. Regions are the exception:
// they go to SelectClipRgn and its result code comes back cast to a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    Dc* dc = FindDc(hdc);
    Object* o = FindObject(obj);
    if (!dc || !o)
        return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->type) {
    case OBJ_PEN:
        old = dc->st.pen;
        dc->st.pen = obj;
        break;
    case OBJ_BRUSH:
        old = dc->st.brush;
        dc->st.brush = obj;
        break;
    case OBJ_FONT:
        old = dc->st.font;
        dc->st.font = obj;
        break;
    case OBJ_PAL:
        return nullptr; // SelectPalette selects palettes
    case OBJ_BITMAP: {
        if (!dc->memory)
            return nullptr;
        Bitmap* bm = FindBitmap(obj);
        Bitmap* cur = FindBitmap(dc->st.bitmap);
        // Must precede the next test, since the bitmap already selected here has a count above
        // zero and would be refused.
        if (bm == cur)
            return dc->st.bitmap;
        // A bitmap lives in one memory DC at a time (the stock one anywhere).
        if (bm->selected > 0 && !o->stock)
            return nullptr;
        ++bm->selected;
        if (cur)
            --cur->selected;
        old = dc->st.bitmap;
        dc->st.bitmap = obj;
        // The new bitmap may differ in size, and the cached clip was cut to the old one's bounds.
        dc->Invalidate();
        break;
    }
    case OBJ_REGION: {
        int r = SelectClipRgn(hdc, static_cast<HRGN>(obj));
        return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(r));
    }
    default:
        return nullptr;
    }
    return old;
}

// ---- Clipping ----

static int ClipResult(Dc& dc) {
    const pl::Region& r = dc.Clip();
    return r.Complexity();
}

// The current clip region in device coordinates, unlimited when none is set.
static pl::Region CurrentClip(Dc& dc) {
    if (dc.st.hasClip)
        return dc.st.clip;
    // Large enough to act as no limit, yet far from the int range, which leaves room for Clip to
    // shift it by the origin.
    return pl::Region(RECT{-0x3FFFFFF, -0x3FFFFFF, 0x3FFFFFF, 0x3FFFFFF});
}

// A null region with RGN_COPY removes the clip; with other modes it is an error. Otherwise the
// region is combined with the current clip. Failures return before the state is touched, so the
// old clip survives.
int ExtSelectClipRgn(HDC hdc, HRGN hrgn, int mode) {
    DC_OR(ERROR);
    Rgn* rg = Find<Rgn>(hrgn);
    if (!hrgn) {
        if (mode != RGN_COPY)
            return ERROR;
        dc->st.hasClip = false;
        dc->st.clip = pl::Region();
    } else {
        if (!rg)
            return ERROR;
        pl::Region cur;
        // With no clip set, the modes that combine start from the near-unlimited rectangle, so
        // RGN_DIFF leaves everything but the region.
        cur = CurrentClip(*dc);
        switch (mode) {
        case RGN_COPY:
            cur = rg->region;
            break;
        case RGN_AND:
            cur = cur.Intersect(rg->region);
            break;
        case RGN_OR:
            cur = cur.Union(rg->region);
            break;
        case RGN_XOR:
            cur = cur.Xor(rg->region);
            break;
        case RGN_DIFF:
            cur = cur.Subtract(rg->region);
            break;
        default:
            return ERROR;
        }
        dc->st.hasClip = true;
        dc->st.clip = std::move(cur);
    }
    dc->Invalidate();
    return ClipResult(*dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    return ExtSelectClipRgn(hdc, hrgn, RGN_COPY);
}

// Orders the edges, then shifts them by viewport minus window origin: l = 30 and r = 10 with dx =
// 5 give 15 to 35. The DC's origin is not added, because Clip adds it when it uses the stored
// clip.
static RECT LogicalToDevice(Dc& dc, int l, int t, int r, int b) {
    int dx = dc.st.viewportOrg.x - dc.st.windowOrg.x, dy = dc.st.viewportOrg.y - dc.st.windowOrg.y;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return RECT{l + dx, t + dy, r + dx, b + dy};
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    DC_OR(ERROR);
    dc->st.clip = CurrentClip(*dc).Intersect(pl::Region(LogicalToDevice(*dc, l, t, r, b)));
    dc->st.hasClip = true;
    dc->Invalidate();
    return ClipResult(*dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    DC_OR(ERROR);
    // Without an earlier clip this cuts a hole in the near-unlimited rectangle, and Clip later
    // trims the result to the surface.
    dc->st.clip = CurrentClip(*dc).Subtract(pl::Region(LogicalToDevice(*dc, l, t, r, b)));
    dc->st.hasClip = true;
    dc->Invalidate();
    return ClipResult(*dc);
}

int GetClipBox(HDC hdc, LPRECT rc) {
    DC_OR(ERROR);
    const pl::Region& c = dc->Clip();
    RECT b = c.Bounds();
    // Back to logical coordinates.
    int dx = dc->origin.x + dc->st.viewportOrg.x - dc->st.windowOrg.x;
    int dy = dc->origin.y + dc->st.viewportOrg.y - dc->st.windowOrg.y;
    // Undoes both the DC's origin and the logical shift, as the clip is in surface coordinates.
    // With the origin at 100, viewport 10 and window 0, a left edge of 115 becomes 5. The box of
    // an empty clip is passed on unshifted.
    if (!c.Empty()) {
        b.left -= dx;
        b.right -= dx;
        b.top -= dy;
        b.bottom -= dy;
    }
    if (rc)
        *rc = b;
    return c.Complexity();
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DC_OR(FALSE);
    // The clip is held in surface coordinates, so the point has to be converted before the test.
    POINT p = dc->ToSurface(x, y);
    return dc->Clip().Contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rc) {
    DC_OR(FALSE);
    if (!rc)
        return FALSE;
    RECT r = dc->ToSurface(*rc);
    // One overlapping part is enough; the rectangle need not be wholly visible, unlike in
    // VisiblePixels.
    return dc->Clip().Intersects(r) ? TRUE : FALSE;
}
