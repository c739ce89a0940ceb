// Rectangle helpers: FillRect, FrameRect, InvertRect, DrawEdge and
// DrawFocusRect. Brushes may be system-colour indexes plus one, as Windows
// allows.
#include "platform/gdi/dc_state.h"

namespace pl::gdi {
namespace {
// The one added to the index keeps colour 0 apart from a null handle. COLOR_BTNFACE + 1 is 16 and
// gives the brush of index 15. The limit of 29 has to match the size of kSysColors; other values
// pass through as handles.
HGDIOBJ BrushOf(HBRUSH hbr) {
    uintptr_t v = reinterpret_cast<uintptr_t>(hbr);
    if (v >= 1 && v <= 29)
        return GetSysColorBrush(static_cast<int>(v - 1));
    return hbr;
}
} // namespace
} // namespace pl::gdi

using namespace pl::gdi;
using pl::Region;

// An empty or reversed rectangle makes an empty Region, so nothing is painted and the call still
// succeeds.
int FillRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
    Dc* dc = FindDc(hdc);
    HGDIOBJ b = BrushOf(hbr);
    if (!dc || !rc || !Find<Brush>(b))
        return FALSE;
    FillRegionBrush(*dc, Region(dc->ToSurface(*rc)), b, R2_COPYPEN);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH hbr) {
    Dc* dc = FindDc(hdc);
    HGDIOBJ b = BrushOf(hbr);
    if (!dc || !rc || !Find<Brush>(b))
        return FALSE;
    RECT r = dc->ToSurface(*rc);
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    Region outer(r);
    // The frame is the rectangle less itself shrunk by one pixel a side: 10x10 leaves 100 - 64 =
    // 36 pixels. At a width or height of 2 or less the inner part is empty and the whole rectangle
    // is painted.
    Region frame = outer.Subtract(Region(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
    FillRegionBrush(*dc, frame, b, R2_COPYPEN);
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
    Dc* dc = FindDc(hdc);
    if (!dc || !rc)
        return FALSE;
    // R2_NOT ignores the colour, hence the 0. A second call restores the pixels.
    FillSolid(*dc, dc->ToSurface(*rc), 0, R2_NOT);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
    Dc* dc = FindDc(hdc);
    if (!dc || !rc)
        return FALSE;
    RECT r = dc->ToSurface(*rc);
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // Every other pixel of the frame inverted, so a second call removes it.
    auto dot = [&](int x, int y) {
        // Parity is counted from the DC origin, so the dots keep their phase within the DC
        // wherever the rectangle starts.
        if (((x - dc->origin.x) + (y - dc->origin.y)) % 2 == 0)
            PutPixel(*dc, x, y, 0xFFFFFF, R2_XORPEN);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // A frame one pixel high has the same top and bottom row; drawing it twice would cancel
        // the XOR.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // The corner rows are already done, so the sides leave them out for the same reason.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}

// One ring of a 3-D edge: the top and left lines in tl, the bottom and right
// lines in br; the bottom-right colour owns the top-right and bottom-left corners.
static void EdgeRing(Dc& dc, const RECT& r, UINT flags, uint32_t tl, uint32_t br) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (flags & BF_TOP)
        FillSolid(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, tl);
    if (flags & BF_LEFT)
        FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, tl);
    if (flags & BF_BOTTOM)
        FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    if (flags & BF_RIGHT)
        FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
}

// Draws up to two rings, the inner one inside the outer, then optionally fills what remains and
// hands that rectangle back. The colours are settled first: BF_MONO wins over BF_FLAT, and both
// win over the raised and sunken bits.
BOOL DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags) {
    Dc* dc = FindDc(hdc);
    if (!dc || !rc)
        return FALSE;
    auto sys = [&](int i) { return Resolve(*dc, GetSysColor(i)); };
    RECT r = dc->ToSurface(*rc);
    UINT outer = edge & BDR_OUTER, inner = edge & BDR_INNER;
    uint32_t otl = 0, obr = 0, itl = 0, ibr = 0;
    if (flags & BF_MONO) {
        otl = obr = itl = ibr = sys(COLOR_WINDOWFRAME);
    } else if (flags & BF_FLAT) {
        otl = obr = sys(COLOR_BTNSHADOW);
        itl = ibr = sys(COLOR_BTNFACE);
    } else {
        if (outer & BDR_RAISEDOUTER) {
            otl = sys((flags & BF_SOFT) ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
            obr = sys(COLOR_3DDKSHADOW);
        }
        if (outer & BDR_SUNKENOUTER) {
            otl = sys(COLOR_BTNSHADOW);
            obr = sys(COLOR_BTNHIGHLIGHT);
        }
        if (inner & BDR_RAISEDINNER) {
            itl = sys((flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT);
            ibr = sys(COLOR_BTNSHADOW);
        }
        if (inner & BDR_SUNKENINNER) {
            itl = sys(COLOR_3DDKSHADOW);
            ibr = sys(COLOR_3DLIGHT);
        }
    }
    RECT cur = r;
    // Only sides that are drawn move inwards, so a side without its flag stays flush and the next
    // ring or the middle reaches it.
    auto shrink = [&](RECT& x) {
        if (flags & BF_LEFT)
            ++x.left;
        if (flags & BF_TOP)
            ++x.top;
        if (flags & BF_RIGHT)
            --x.right;
        if (flags & BF_BOTTOM)
            --x.bottom;
    };
    if (outer) {
        EdgeRing(*dc, cur, flags, otl, obr);
        shrink(cur);
    }
    if (inner) {
        EdgeRing(*dc, cur, flags, itl, ibr);
        shrink(cur);
    }
    if (flags & BF_MIDDLE)
        FillSolid(*dc, cur, sys(COLOR_BTNFACE));
    // The shift between logical and surface coordinates is taken from the untouched r. If left 10
    // lies at 110 on the surface, dx is 100, and after two rings cur.left 112 goes back as 12.
    if (flags & BF_ADJUST) {
        // Back to logical coordinates.
        int dx = r.left - rc->left, dy = r.top - rc->top;
        *rc = RECT{cur.left - dx, cur.top - dy, cur.right - dx, cur.bottom - dy};
    }
    return TRUE;
}
