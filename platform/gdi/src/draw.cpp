// Raster operations, brushes and the drawing primitives: lines, rectangles,
// ellipses, round rectangles, polygons, pixels.
#include "platform/gdi/dc_state.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace pl::gdi {

// Paints lines, filled figures and single pixels for a device context, on a pixel surface or
// through a sink. The public calls look up the DC, map logical points with ToSurface, then build
// either a region to fill or a run of plotted points. On a surface, both routes are cut to the
// DC's clip and mix the new colour with the old one under a raster mode. When the DC has a sink,
// solid areas and lines go to it as whole shapes, in a colour worked out beforehand by OnPaper.
// Pen, brush, modes and current point are read from the DC state at each call.
uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
    unsigned t = static_cast<unsigned>(mode - 1) & 15;
    uint32_t r = 0;
    if (t & 1)
        r |= ~p & ~d;
    if (t & 2)
        r |= ~p & d;
    if (t & 4)
        r |= p & ~d;
    if (t & 8)
        r |= p & d;
    return r & 0xFFFFFF;
}

// The byte is a truth table: bit (p<<2 | s<<1 | d) holds the result for that mix of pattern,
// source and destination bits. For 0x5A, bits 1, 3, 4 and 6 are set, which are the cases where p
// and d differ, so the result is p ^ d. The switch only shortcuts common codes; the terms below
// would give the same 24-bit colours.
uint32_t Rop3(BYTE op, uint32_t p, uint32_t s, uint32_t d) {
    switch (op) {
    case 0xCC:
        return s;
    case 0xF0:
        return p;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFF;
    default:
        break;
    }
    uint32_t r = 0;
    if (op & 0x01)
        r |= ~p & ~s & ~d;
    if (op & 0x02)
        r |= ~p & ~s & d;
    if (op & 0x04)
        r |= ~p & s & ~d;
    if (op & 0x08)
        r |= ~p & s & d;
    if (op & 0x10)
        r |= p & ~s & ~d;
    if (op & 0x20)
        r |= p & ~s & d;
    if (op & 0x40)
        r |= p & s & ~d;
    if (op & 0x80)
        r |= p & s & d;
    // The complements set the top byte too, so the mask brings the result back to 24 bits.
    return r & 0xFFFFFF;
}

// A sink gets no destination pixels to mix with, so the mode is tried on black and on white. If
// both come back unchanged, there is nothing to draw and the result is empty, as for R2_XORPEN
// with colour 0. Otherwise the paper is taken as white: R2_XORPEN with 0xFF0000 gives 0x00FFFF.
std::optional<uint32_t> OnPaper(int rop2, uint32_t c) {
    uint32_t onBlack = Rop2(rop2, c, 0), onWhite = Rop2(rop2, c, 0xFFFFFF);
    if (onBlack == 0 && onWhite == 0xFFFFFF)
        return std::nullopt;
    return onWhite;
}

void PutPixel(Dc& dc, int x, int y, uint32_t c, int rop2) {
    if (dc.sink) {
        // One pixel is a 1x1 rectangle here, because right and bottom are exclusive.
        FillSolid(dc, RECT{x, y, x + 1, y + 1}, c, rop2);
        return;
    }
    Surface* s = dc.Target();
    if (!s || !dc.Clip().Contains(x, y))
        return;
    uint32_t& px = s->Row(y)[x];
    px = rop2 == R2_COPYPEN ? c : Rop2(rop2, c, px);
}

// Takes surface coordinates with exclusive right and bottom edges; an empty or inverted rectangle
// paints nothing. Rows are limited to the surface height, while columns are limited by the clip
// spans.
void FillSolid(Dc& dc, const RECT& r, uint32_t c, int rop2) {
    if (dc.sink) {
        // FillRegionSolid calls back into this function only when there is no sink, so the two
        // cannot recurse endlessly.
        FillRegionSolid(dc, Region(r), c, rop2);
        return;
    }
    Surface* s = dc.Target();
    if (!s || r.left >= r.right || r.top >= r.bottom)
        return;
    const Region& clip = dc.Clip();
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, s->Height()); ++y) {
        uint32_t* row = s->Row(y);
        clip.ForEachSpan(y, r.left, r.right, [&](int l, int rr) {
            if (rop2 == R2_COPYPEN)
                std::fill(row + l, row + rr, c);
            else
                for (int x = l; x < rr; ++x)
                    row[x] = Rop2(rop2, c, row[x]);
        });
    }
}

void FillRegionSolid(Dc& dc, const Region& rgn, uint32_t c, int rop2) {
    Region r = rgn.Intersect(dc.Clip());
    if (dc.sink) {
        // The sink is called once for the whole clipped region, and not at all when the mode
        // changes nothing or the region is empty.
        if (auto paper = OnPaper(rop2, c); paper && !r.Empty())
            dc.sink->Fill(r, *paper);
        return;
    }
    for (const RECT& rc : r.Rects())
        FillSolid(dc, rc, c, rop2);
}

namespace {
// Expects px and py already reduced to 0..7, the cell of an 8x8 tile. The rising diagonal is where
// they add up to 7, for example (2, 5).
bool HatchBit(int hatch, int px, int py) {
    switch (hatch) {
    case HS_HORIZONTAL:
        return py == 0;
    case HS_VERTICAL:
        return px == 0;
    case HS_FDIAGONAL:
        return px == py;
    case HS_BDIAGONAL:
        return px + py == 7;
    case HS_CROSS:
        return px == 0 || py == 0;
    default:
        return px == py || px + py == 7;
    }
}
} // namespace

// The brush's colour at surface pixel (x, y); false where a hatch leaves the
// background alone (transparent mode).
static bool BrushPixel(Dc& dc, const Brush& b, int x, int y, uint32_t& out) {
    // Offsets count from the DC origin plus the brush origin, so neighbouring fills on one DC line
    // up in the same tiling.
    int dx = x - dc.origin.x - dc.st.brushOrg.x, dy = y - dc.origin.y - dc.st.brushOrg.y;
    switch (b.style) {
    case BS_SOLID:
        out = Resolve(dc, b.color);
        return true;
    case BS_HATCHED:
        // Masking with 7 also wraps negative offsets the right way: -1 & 7 is 7, the last column
        // of the tile.
        if (HatchBit(b.hatch, dx & 7, dy & 7)) {
            out = Resolve(dc, b.color);
            return true;
        }
        if (dc.st.bkMode == TRANSPARENT)
            return false;
        out = Resolve(dc, dc.st.bkColor);
        return true;
    case BS_PATTERN: {
        const Surface& p = b.pattern->pixels;
        int w = p.Width(), h = p.Height();
        // The % operator keeps the sign of dx, so w is added before the second %. With w = 8, dx =
        // -3 gives -3, then 5. CreatePatternBrush refuses empty bitmaps, which keeps w and h from
        // being zero.
        uint32_t v = p.Pixel(((dx % w) + w) % w, ((dy % h) + h) % h);
        // A monochrome pattern carries no colours of its own: nonzero pixels take the DC's
        // background colour and zero pixels its text colour. A colour pattern is reduced by MonoOf
        // only when the DC itself is monochrome.
        if (b.pattern->Mono())
            v = v ? Resolve(dc, dc.st.bkColor) : Resolve(dc, dc.st.textColor);
        else if (dc.Mono())
            v = MonoOf(v);
        out = v;
        return true;
    }
    default:
        return false;
    }
}

uint32_t PatternAt(Dc& dc, HGDIOBJ brush, int x, int y, bool& ok);
// Gives the brush operand for one pixel. ok turns false for a handle that is no brush and for
// hatch gaps in transparent mode; v is then not a colour to use.
uint32_t PatternAt(Dc& dc, HGDIOBJ brush, int x, int y, bool& ok) {
    uint32_t v = 0;
    Brush* b = Find<Brush>(brush);
    ok = b && BrushPixel(dc, *b, x, y, v);
    if (b && b->style == BS_NULL) {
        ok = true;
        v = 0; // a null brush reads as black in raster operations
    }
    return v;
}

// Picks the cheapest route for the brush style. An unknown or null brush paints nothing, unlike in
// PatternAt, where a null brush counts as black.
void FillRegionBrush(Dc& dc, const Region& rgn, HGDIOBJ brush, int rop2) {
    Brush* b = Find<Brush>(brush);
    if (!b || b->style == BS_NULL)
        return;
    // Solid brushes leave before the sink test because FillRegionSolid handles sinks and clipping
    // itself.
    if (b->style == BS_SOLID) {
        FillRegionSolid(dc, rgn, Resolve(dc, b->color), rop2);
        return;
    }
    if (dc.sink) {
        SinkBrushFill(dc, rgn, brush, rop2);
        return;
    }
    Surface* s = dc.Target();
    if (!s)
        return;
    Region r = rgn.Intersect(dc.Clip());
    if (b->style == BS_PATTERN && !b->pattern->pixels.Empty()) {
        // As BrushPixel gives it, with the colours resolved once and the
        // pattern walked along the row instead of found again at each pixel.
        const Surface& p = b->pattern->pixels;
        const int w = p.Width(), h = p.Height();
        const bool mono = b->pattern->Mono(), monoDc = dc.Mono();
        const uint32_t set = mono ? Resolve(dc, dc.st.bkColor) : 0;
        const uint32_t clear = mono ? Resolve(dc, dc.st.textColor) : 0;
        const int ox = dc.origin.x + dc.st.brushOrg.x, oy = dc.origin.y + dc.st.brushOrg.y;
        for (const RECT& rc : r.Rects())
            for (int y = rc.top; y < rc.bottom; ++y) {
                uint32_t* row = s->Row(y);
                const uint32_t* pattern = p.Row((((y - oy) % h) + h) % h);
                // Only the start of each run needs the full wrap; after that px steps by one and
                // returns to 0 at w. With rc.left = 3, ox = 5 and w = 8 it starts at 6, then goes
                // 7, 0, 1.
                int px = (((rc.left - ox) % w) + w) % w;
                for (int x = rc.left; x < rc.right; ++x) {
                    uint32_t v = pattern[px];
                    if (mono)
                        v = v ? set : clear;
                    else if (monoDc)
                        v = MonoOf(v);
                    row[x] = rop2 == R2_COPYPEN ? v : Rop2(rop2, v, row[x]);
                    if (++px == w)
                        px = 0;
                }
            }
        return;
    }
    for (const RECT& rc : r.Rects())
        for (int y = rc.top; y < rc.bottom; ++y) {
            uint32_t* row = s->Row(y);
            for (int x = rc.left; x < rc.right; ++x) {
                uint32_t c;
                // Hatch gaps in transparent mode return false, so the pixel below stays as it is.
                if (BrushPixel(dc, *b, x, y, c))
                    row[x] = Rop2(rop2, c, row[x]);
            }
        }
}

// ---- Pens ----

struct PenPaint {
    Dc& dc;
    int style = PS_SOLID, width = 1;
    uint32_t color = 0, bk = 0;
    bool null = false;
    // Counts plotted points, including those that fall in a gap, so the pattern carries on round
    // corners.
    int step = 0;
    explicit PenPaint(Dc& d) : dc(d) {
        Pen* p = Find<Pen>(d.st.pen);
        Pen def;
        // When the handle finds no pen, a default-constructed Pen stands in, so drawing still goes
        // ahead.
        if (!p)
            p = &def;
        style = p->style;
        width = p->width;
        null = style == PS_NULL;
        color = Resolve(d, p->color);
        bk = Resolve(d, d.st.bkColor);
    }
    // Advances the pattern by one point and tells whether that point is inked. Even entries are
    // dashes and odd ones gaps. For PS_DASH, step 20 of 24 passes the first 18, leaving pos 2
    // inside the gap of 6, so the result is false.
    bool DashOn() {
        static const int dash[] = {18, 6}, dot[] = {3, 3}, dashdot[] = {9, 6, 3, 6},
                         dashdotdot[] = {9, 3, 3, 3, 3, 3};
        const int* pat = nullptr;
        int n = 0;
        switch (style) {
        case PS_DASH:
            pat = dash;
            n = 2;
            break;
        case PS_DOT:
            pat = dot;
            n = 2;
            break;
        case PS_DASHDOT:
            pat = dashdot;
            n = 4;
            break;
        case PS_DASHDOTDOT:
            pat = dashdotdot;
            n = 6;
            break;
        default:
            ++step;
            return true;
        }
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += pat[i];
        int pos = step++ % total;
        for (int i = 0; i < n; ++i) {
            if (pos < pat[i])
                return (i % 2) == 0;
            pos -= pat[i];
        }
        return true;
    }
    void Plot(int x, int y) {
        if (null)
            return;
        bool on = DashOn();
        uint32_t c = color;
        if (!on) {
            // Gaps show the background colour only in opaque mode.
            if (dc.st.bkMode == TRANSPARENT)
                return;
            c = bk;
        }
        if (width <= 1) {
            PutPixel(dc, x, y, c, dc.st.rop2);
            return;
        }
        // The square is centred on the point, with the spare pixel of an even width going right
        // and down: width 4 at x = 10 covers 9 to 12.
        int x0 = x - (width - 1) / 2, y0 = y - (width - 1) / 2;
        // Squares of neighbouring points overlap, and XOR would flip the shared pixels repeatedly,
        // so XOR becomes a plain copy for wide pens.
        FillSolid(dc, RECT{x0, y0, x0 + width, y0 + width}, c,
                  dc.st.rop2 == R2_XORPEN ? R2_COPYPEN : dc.st.rop2);
    }
};

// Bresenham from a to b, the end point left out as Windows leaves it out.
static void Line(PenPaint& pen, POINT a, POINT b) {
    // A sink receives the line whole, with width, style and clip, so Plot and its dash counter are
    // not used.
    if (Dc& dc = pen.dc; dc.sink) {
        auto paper = OnPaper(dc.st.rop2, pen.color);
        if (!pen.null && paper)
            dc.sink->Line(a, b, pen.width, pen.style, *paper, dc.Clip());
        return;
    }
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    if (dx >= dy) {
        for (int i = 0; i < dx; ++i) {
            // Rounds i * dy / dx to the nearest integer, in 64 bits so the products do not
            // overflow. For dx = 4 and dy = 2 the offsets are 0, 1, 1, 2. Equal end points run
            // neither loop, so dx = 0 is never divided by.
            int minor = static_cast<int>((2LL * i * dy + dx) / (2LL * dx));
            pen.Plot(a.x + sx * i, a.y + sy * minor);
        }
    } else {
        for (int i = 0; i < dy; ++i) {
            int minor = static_cast<int>((2LL * i * dx + dy) / (2LL * dy));
            pen.Plot(a.x + sx * minor, a.y + sy * i);
        }
    }
}

static RECT Normalised(int l, int t, int r, int b) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return RECT{l, t, r, b};
}

static RECT Deflate(const RECT& r, int d) {
    return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d};
}

// Outline with the pen and interior with the brush; shape(rect, shrink) makes
// the figure for a rectangle.
template <typename Shape> static BOOL Figure(HDC hdc, int l, int t, int r, int b, Shape shape) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    RECT rc = dc->ToSurface(Normalised(l, t, r, b));
    if (rc.right - rc.left < 1 || rc.bottom - rc.top < 1)
        return TRUE;
    PenPaint pen(*dc);
    if (pen.null) {
        // Without a pen the interior is one pixel smaller to the right and bottom.
        FillRegionBrush(*dc, shape(RECT{rc.left, rc.top, rc.right - 1, rc.bottom - 1}, 0),
                        dc->st.brush, dc->st.rop2);
        return TRUE;
    }
    int w = pen.width;
    RECT outer = rc;
    // A wide outline straddles the edge, as Plot's squares do. For width 3 and edges 10 to 20,
    // outer is 9 to 21 and the interior 12 to 18. PS_INSIDEFRAME keeps the whole outline within
    // the given rectangle.
    if (w > 1 && pen.style != PS_INSIDEFRAME)
        outer =
            RECT{rc.left - (w - 1) / 2, rc.top - (w - 1) / 2, rc.right + w / 2, rc.bottom + w / 2};
    Region all = shape(outer, 0);
    Region inner = shape(Deflate(outer, w), w);
    FillRegionBrush(*dc, inner, dc->st.brush, dc->st.rop2);
    // Subtracting the interior leaves just the ring, so no pixel gets the raster mode from both
    // brush and pen.
    FillRegionSolid(*dc, all.Subtract(inner), pen.color, dc->st.rop2);
    return TRUE;
}

} // namespace pl::gdi

using namespace pl::gdi;
using pl::Region;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->st.current;
    // The current point is stored in logical coordinates and mapped only when a line is drawn.
    dc->st.current = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    PenPaint pen(*dc);
    Line(pen, dc->ToSurface(dc->st.current.x, dc->st.current.y), dc->ToSurface(x, y));
    dc->st.current = POINT{x, y};
    return TRUE;
}

// The end point missing from one segment is the start of the next, so joints are plotted once and
// only the final point stays undrawn. The current point is neither used nor moved.
BOOL Polyline(HDC hdc, const POINT* pts, int n) {
    Dc* dc = FindDc(hdc);
    if (!dc || !pts || n < 2)
        return FALSE;
    PenPaint pen(*dc);
    for (int i = 0; i + 1 < n; ++i)
        Line(pen, dc->ToSurface(pts[i].x, pts[i].y), dc->ToSurface(pts[i + 1].x, pts[i + 1].y));
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int n) {
    Dc* dc = FindDc(hdc);
    if (!dc || !pts || n < 2)
        return FALSE;
    std::vector<POINT> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[i] = dc->ToSurface(pts[i].x, pts[i].y);
    // The interior goes first so that the outline ends up on top of it.
    FillRegionBrush(*dc, Region::Polygon(s.data(), n, dc->st.polyFillMode), dc->st.brush,
                    dc->st.rop2);
    PenPaint pen(*dc);
    // The modulo joins the last point back to the first, which closes the outline and gets every
    // vertex plotted.
    for (int i = 0; i < n; ++i)
        Line(pen, s[i], s[(i + 1) % n]);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    return Figure(hdc, l, t, r, b, [](const RECT& rc, int) { return Region(rc); });
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
    return Figure(hdc, l, t, r, b, [](const RECT& rc, int) { return Region::Ellipse(rc); });
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int ew, int eh) {
    return Figure(hdc, l, t, r, b, [ew, eh](const RECT& rc, int shrink) {
        // The corner sizes are full widths, so the inner shape loses the pen width on both sides:
        // ew = 20 with a pen of 3 gives 14.
        return Region::RoundRect(rc, ew - 2 * shrink, eh - 2 * shrink);
    });
}

// Ignores the DC's raster mode and always copies. The result is the colour after Resolve, which
// can differ from the one asked for; a point outside the clip gives CLR_INVALID.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = dc->ToSurface(x, y);
    if (!dc->Clip().Contains(p.x, p.y))
        return CLR_INVALID;
    uint32_t c = Resolve(*dc, color);
    PutPixel(*dc, p.x, p.y, c, R2_COPYPEN);
    return pl::XrgbToColorref(c);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) {
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

// Reads need a target surface and obey the clip just as writes do.
COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = dc->ToSurface(x, y);
    pl::Surface* s = dc->Target();
    if (!s || !dc->Clip().Contains(p.x, p.y))
        return CLR_INVALID;
    return pl::XrgbToColorref(s->Pixel(p.x, p.y));
}
