// Region objects (HRGN) over pl::Region, and drawing through regions.
#include "platform/gdi/dc_state.h"

using namespace pl::gdi;
using pl::Region;

static HRGN NewRgn(Region r) {
    return static_cast<HRGN>(NewObject(OBJ_REGION, Rgn{std::move(r)}));
}

// Corners may come in any order. Region would treat a reversed rectangle as empty, so (10,0,2,5)
// is turned into {2,0,10,5} first.
static RECT Norm(int l, int t, int r, int b) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return RECT{l, t, r, b};
}

HRGN CreateRectRgn(int l, int t, int r, int b) {
    return NewRgn(Region(Norm(l, t, r, b)));
}
HRGN CreateRectRgnIndirect(const RECT* rc) {
    return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    return NewRgn(Region::Ellipse(Norm(l, t, r, b)));
}
HRGN CreateEllipticRgnIndirect(const RECT* rc) {
    return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int ew, int eh) {
    return NewRgn(Region::RoundRect(Norm(l, t, r, b), ew, eh));
}
HRGN CreatePolygonRgn(const POINT* pts, int n, int mode) {
    // Fewer than three points is no error here: Polygon returns an empty region, and an object is
    // still made for it.
    if (!pts || n < 0)
        return nullptr;
    return NewRgn(Region::Polygon(pts, n, mode));
}

// dst must already be a region object and may also be one of the sources, because each result is
// complete before it is assigned. On ERROR dst keeps its old contents.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    Rgn* d = Find<Rgn>(dst);
    Rgn* ra = Find<Rgn>(a);
    if (!d || !ra)
        return ERROR;
    // Handled before b is looked up, so a copy needs no second source.
    if (mode == RGN_COPY) {
        d->region = ra->region;
        return d->region.Complexity();
    }
    Rgn* rb = Find<Rgn>(b);
    if (!rb)
        return ERROR;
    switch (mode) {
    case RGN_AND:
        d->region = ra->region.Intersect(rb->region);
        break;
    case RGN_OR:
        d->region = ra->region.Union(rb->region);
        break;
    case RGN_XOR:
        d->region = ra->region.Xor(rb->region);
        break;
    case RGN_DIFF:
        d->region = ra->region.Subtract(rb->region);
        break;
    default:
        return ERROR;
    }
    return d->region.Complexity();
}

BOOL SetRectRgn(HRGN h, int l, int t, int r, int b) {
    Rgn* g = Find<Rgn>(h);
    if (!g)
        return FALSE;
    // Replaces the contents only; the handle stays the same.
    g->region = Region(Norm(l, t, r, b));
    return TRUE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Rgn* ra = Find<Rgn>(a);
    Rgn* rb = Find<Rgn>(b);
    if (!ra || !rb)
        return ERROR;
    return ra->region == rb->region ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN h, int x, int y) {
    Rgn* g = Find<Rgn>(h);
    return g && g->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN h, const RECT* rc) {
    Rgn* g = Find<Rgn>(h);
    // The rectangle is put in order first; one without area touches nothing.
    return g && rc && g->region.Intersects(Norm(rc->left, rc->top, rc->right, rc->bottom)) ? TRUE
                                                                                           : FALSE;
}

int GetRgnBox(HRGN h, LPRECT rc) {
    Rgn* g = Find<Rgn>(h);
    if (!g)
        return ERROR;
    // rc may be null when only the kind of region is wanted. An empty region gives a rectangle of
    // zeros.
    if (rc)
        *rc = g->region.Bounds();
    return g->region.Complexity();
}

int OffsetRgn(HRGN h, int dx, int dy) {
    Rgn* g = Find<Rgn>(h);
    if (!g)
        return ERROR;
    g->region.Offset(dx, dy);
    return g->region.Complexity();
}

// A region in logical coordinates moved to the DC's surface.
static bool OnSurface(HDC hdc, HRGN h, Dc*& dc, Region& out) {
    // Works on a copy, so the HRGN keeps its logical coordinates. The shift is the place where
    // logical (0,0) falls on the surface. Callers use dc and out only after a true result.
    dc = FindDc(hdc);
    Rgn* g = Find<Rgn>(h);
    if (!dc || !g)
        return false;
    out = g->region;
    POINT o = dc->ToSurface(0, 0);
    out.Offset(o.x, o.y);
    return true;
}

// The handle must be a brush object; system-colour indexes are not translated here as they are in
// FillRect.
BOOL FillRgn(HDC hdc, HRGN h, HBRUSH hbr) {
    Dc* dc;
    Region r;
    if (!OnSurface(hdc, h, dc, r) || !Find<Brush>(hbr))
        return FALSE;
    FillRegionBrush(*dc, r, hbr, R2_COPYPEN);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN h) {
    Dc* dc;
    Region r;
    if (!OnSurface(hdc, h, dc, r))
        return FALSE;
    // Takes both the brush and the raster operation from the DC, where FillRgn copies with a given
    // brush.
    FillRegionBrush(*dc, r, dc->st.brush, dc->st.rop2);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN h) {
    Dc* dc;
    Region r;
    if (!OnSurface(hdc, h, dc, r))
        return FALSE;
    FillRegionSolid(*dc, r, 0, R2_NOT);
    return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN h, HBRUSH hbr, int w, int ht) {
    Dc* dc;
    Region r;
    if (!OnSurface(hdc, h, dc, r) || !Find<Brush>(hbr) || w < 1 || ht < 1)
        return FALSE;
    // The inside is what remains when the region is moved by w and h in all
    // four directions.
    Region in = r;
    // Each move cuts the opposite border off. For a span 0..10 and w = 1, the moves give 1..11 and
    // -1..9, which meet in 1..9; taking that from the region leaves one pixel at each end.
    for (auto [dx, dy] : {std::pair{w, 0}, std::pair{-w, 0}, std::pair{0, ht}, std::pair{0, -ht}}) {
        Region m = r;
        m.Offset(dx, dy);
        in = in.Intersect(m);
    }
    FillRegionBrush(*dc, r.Subtract(in), hbr, R2_COPYPEN);
    return TRUE;
}
