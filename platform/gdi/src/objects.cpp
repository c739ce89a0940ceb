// GDI objects: the handle table, stock objects, pens and brushes, GetObject
// and DeleteObject.
#include "platform/base/errors.h"
#include "platform/gdi/dc_state.h"

#include <cstring>
#include <unordered_map>

namespace pl::gdi {

namespace {
// Keeps pens, brushes, fonts, palettes and bitmaps behind opaque handles, and creates, describes
// and deletes them. A handle is a number: a low range maps straight to slots of a fixed stock
// array, and higher values are keys in a map. The create calls check their input and store a value
// through NewObject; FindObject turns the handle back into a pointer for drawing, GetObject and
// DeleteObject. Stock slots are filled on first use, so code reaching them must go through
// FindObject or call MakeStock first.
constexpr uintptr_t kStockBase = 0x0800;
// Lies well above the last stock handle, 0x084C, so the two ranges cannot meet.
constexpr uintptr_t kFirstHandle = 0x10000;

struct Table {
    std::unordered_map<uintptr_t, Object> objects;
    // Only moves forward, so a deleted object's handle is not given to the next one created.
    uintptr_t next = kFirstHandle;
    // A slot whose type is 0 is unused, and lookups treat it as missing.
    Object stock[20];
    bool stockReady = false;
};

Table& T() {
    // Built on the first call, so it is ready even if another static initialiser asks for it.
    static Table t;
    return t;
}

LOGFONT MakeLogFont(LONG height, LONG weight, const char* face, BYTE pitch) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitch;
    // Copies at most LF_FACESIZE - 1 characters into a zeroed struct, so the name always ends in a
    // zero.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Fills the stock slots once; later calls return at the flag. Slots not assigned here keep type 0.
void MakeStock() {
    Table& t = T();
    if (t.stockReady)
        return;
    t.stockReady = true;
    auto brush = [&](int i, int style, COLORREF c) {
        Brush b;
        b.style = style;
        b.color = c;
        t.stock[i] = Object{OBJ_BRUSH, true, b};
    };
    auto pen = [&](int i, int style, COLORREF c) {
        t.stock[i] = Object{OBJ_PEN, true, Pen{style, 1, c}};
    };
    auto font = [&](int i, LOGFONT lf) { t.stock[i] = Object{OBJ_FONT, true, Font{lf}}; };
    brush(WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255));
    brush(LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192));
    brush(GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128));
    brush(DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64));
    brush(BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0));
    brush(NULL_BRUSH, BS_NULL, 0);
    brush(DC_BRUSH, BS_SOLID, RGB(255, 255, 255));
    pen(WHITE_PEN, PS_SOLID, RGB(255, 255, 255));
    pen(BLACK_PEN, PS_SOLID, RGB(0, 0, 0));
    pen(NULL_PEN, PS_NULL, 0);
    pen(DC_PEN, PS_SOLID, 0);
    font(OEM_FIXED_FONT, MakeLogFont(12, 400, "Courier New", 0x31));
    font(ANSI_FIXED_FONT, MakeLogFont(12, 400, "Courier New", 0x31));
    font(ANSI_VAR_FONT, MakeLogFont(13, 400, "MS Sans Serif", 0x22));
    font(SYSTEM_FONT, MakeLogFont(16, 700, "System", 0x22));
    font(DEVICE_DEFAULT_FONT, MakeLogFont(16, 700, "System", 0x22));
    font(SYSTEM_FIXED_FONT, MakeLogFont(15, 400, "Courier New", 0x31));
    // A negative height asks for the character height, while the positive ones above give the cell
    // height.
    font(DEFAULT_GUI_FONT, MakeLogFont(-11, 400, "MS Sans Serif", 0x22));
    t.stock[DEFAULT_PALETTE] = Object{OBJ_PAL, true, Palette{DefaultPaletteEntries()}};
    auto bm = std::make_shared<Bitmap>();
    bm->pixels = Surface(1, 1);
    bm->bitsPixel = 1;
    t.stock[9] = Object{OBJ_BITMAP, true, bm}; // the 1x1 monochrome bitmap of a new memory DC
}
} // namespace

// Stock handles are checked first: they must be in range and a multiple of 4, so 0x0810 gives slot
// 4, the black brush. Anything else, null included, is looked up in the map. The pointer survives
// later insertions but not deletion of that object.
Object* FindObject(HGDIOBJ h) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v >= kStockBase && v < kStockBase + 20 * 4 && (v & 3) == 0) {
        MakeStock();
        Object& o = T().stock[(v - kStockBase) / 4];
        return o.type ? &o : nullptr;
    }
    auto& m = T().objects;
    auto it = m.find(v);
    return it == m.end() ? nullptr : &it->second;
}

// The result is borrowed; the table's shared_ptr keeps the bitmap alive.
Bitmap* FindBitmap(HGDIOBJ h) {
    auto* p = Find<std::shared_ptr<Bitmap>>(h);
    return p ? p->get() : nullptr;
}

// Takes over the data and marks it as not stock, so DeleteObject may remove it. Steps of 4 leave
// the low two bits of a handle clear.
HGDIOBJ NewObject(DWORD type, ObjectData data) {
    Table& t = T();
    uintptr_t v = t.next;
    t.next += 4;
    t.objects.emplace(v, Object{type, false, std::move(data)});
    return reinterpret_cast<HGDIOBJ>(v);
}

// The reverse of the sum in FindObject. It checks no range and fills no slots.
HGDIOBJ StockHandle(int index) {
    return reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<uintptr_t>(index) * 4);
}

} // namespace pl::gdi

using namespace pl::gdi;

HGDIOBJ GetStockObject(int index) {
    // Slot 9 holds the memory DC's initial bitmap, which FindObject can resolve but callers cannot
    // request here.
    if (index < 0 || index >= 20 || index == 9)
        return nullptr;
    MakeStock();
    if (!T().stock[index].type)
        return nullptr;
    return StockHandle(index);
}

HPEN CreatePen(int style, int width, COLORREF color) {
    int s = style & PS_STYLE_MASK;
    if (s > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Width 0 or less becomes the thinnest pen, so drawing code can rely on at least 1.
    if (width < 1)
        width = 1;
    // This leaves dash patterns to pens of width 1: PS_DOT with width 3 is stored as PS_SOLID.
    if (width > 1 && s >= PS_DASH && s <= PS_DASHDOTDOT)
        s = PS_SOLID; // wide cosmetic styles are drawn solid
    return static_cast<HPEN>(NewObject(OBJ_PEN, Pen{s, width, color}));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp)
        return nullptr;
    // Only the x part of the width counts, and the style gets the same checks as in CreatePen.
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    Brush b;
    b.style = BS_SOLID;
    b.color = color;
    return static_cast<HBRUSH>(NewObject(OBJ_BRUSH, b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    // HatchBit treats any unlisted value as crossed diagonals, so bad values have to be stopped
    // here.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Brush b;
    b.style = BS_HATCHED;
    b.color = color;
    b.hatch = hatch;
    return static_cast<HBRUSH>(NewObject(OBJ_BRUSH, b));
}

HBRUSH CreatePatternBrush(HBITMAP hbm) {
    Bitmap* bm = FindBitmap(hbm);
    if (!bm || bm->pixels.Empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Brush b;
    b.style = BS_PATTERN;
    // The brush gets its own copy of the pixels, so hbm can be redrawn or deleted afterwards
    // without changing the brush.
    b.pattern = std::make_shared<Bitmap>();
    b.pattern->pixels = pl::Surface(bm->pixels.Width(), bm->pixels.Height());
    b.pattern->pixels.Copy(0, 0, bm->pixels, bm->pixels.Bounds());
    b.pattern->bitsPixel = bm->bitsPixel;
    return static_cast<HBRUSH>(NewObject(OBJ_BRUSH, b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb)
        return nullptr;
    // The style decides how lbHatch is read: as a hatch number, as a bitmap handle, or not at all.
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL: {
        Brush b;
        b.style = BS_NULL;
        return static_cast<HBRUSH>(NewObject(OBJ_BRUSH, b));
    }
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

// Changes nothing in the object; the result tells whether the handle resolves.
BOOL UnrealizeObject(HGDIOBJ obj) {
    return FindObject(obj) ? TRUE : FALSE;
}

DWORD GetObjectType(HGDIOBJ obj) {
    // DCs are looked up separately from this table, so they are tried first. An unknown handle
    // gives 0.
    if (FindDc(static_cast<HDC>(obj)))
        return FindDc(static_cast<HDC>(obj))->memory ? OBJ_MEMDC : OBJ_DC;
    Object* o = FindObject(obj);
    return o ? o->type : 0;
}

// Only bitmaps are held back while selected. If a pen's handle is gone, PenPaint falls back to a
// default pen, and FillRegionBrush paints nothing for a missing brush.
BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = FindObject(obj);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE; // stock objects stay
    if (auto* bm = std::get_if<std::shared_ptr<Bitmap>>(&o->data)) {
        if ((*bm)->selected > 0)
            return FALSE; // Windows refuses while a DC holds it
    }
    T().objects.erase(reinterpret_cast<uintptr_t>(obj));
    return TRUE;
}

int GetObject(HGDIOBJ obj, int size, LPVOID out) {
    Object* o = FindObject(obj);
    if (!o)
        return 0;
    // With no buffer the answer is the size needed. A short buffer gets the leading bytes that
    // fit, and the count copied is returned.
    auto give = [&](const void* p, int n) -> int {
        if (!out)
            return n;
        int m = size < n ? size : n;
        if (m <= 0)
            return 0;
        std::memcpy(out, p, static_cast<size_t>(m));
        return m;
    };
    if (auto* p = std::get_if<Pen>(&o->data)) {
        LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
        return give(&lp, sizeof lp);
    }
    if (auto* b = std::get_if<Brush>(&o->data)) {
        LOGBRUSH lb{static_cast<UINT>(b->style), b->color, static_cast<ULONG_PTR>(b->hatch)};
        return give(&lb, sizeof lb);
    }
    if (auto* f = std::get_if<Font>(&o->data))
        return give(&f->lf, sizeof f->lf);
    if (auto* p = std::get_if<Palette>(&o->data)) {
        // A palette reports just its number of entries, not the colours.
        WORD n = static_cast<WORD>(p->entries.size());
        return give(&n, sizeof n);
    }
    if (auto* pb = std::get_if<std::shared_ptr<Bitmap>>(&o->data)) {
        const Bitmap& b = **pb;
        BITMAP bm{};
        bm.bmWidth = b.pixels.Width();
        bm.bmHeight = b.pixels.Height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b.bitsPixel);
        if (!b.dibBits.empty()) {
            bm.bmWidthBytes = bm.bmWidth * 4;
            // Points into the bitmap's own storage, so the caller must not free it or use it after
            // the bitmap is deleted.
            bm.bmBits = const_cast<uint32_t*>(b.dibBits.data());
            // The longer struct is given only if the buffer can hold all of it; otherwise, or with
            // no buffer, the BITMAP part alone is reported.
            if (size >= static_cast<int>(sizeof(DIBSECTION)) && out) {
                DIBSECTION ds{};
                ds.dsBm = bm;
                ds.dsBmih = b.dibHeader;
                std::memcpy(out, &ds, sizeof ds);
                return sizeof ds;
            }
        } else {
            // Rows are rounded up to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 =
            // 2 words, or 4 bytes.
            bm.bmWidthBytes = ((bm.bmWidth * b.bitsPixel + 15) / 16) * 2;
        }
        return give(&bm, sizeof bm);
    }
    return 0;
}
