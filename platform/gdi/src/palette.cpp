// Palettes as colour tables: the screen is true colour, so realising maps
// nothing, but PALETTEINDEX colours and DIB_PAL_COLORS pictures resolve
// through the palette selected in the DC.
#include "platform/base/errors.h"
#include "platform/gdi/dc_state.h"

#include <algorithm>
#include <cstring>

using namespace pl::gdi;

// The entries are copied into the new object, so the caller may free its LOGPALETTE afterwards. A
// null pointer or a count of zero is refused with a last error.
HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palNumEntries == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Palette p;
    p.entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return static_cast<HPALETTE>(NewObject(OBJ_PAL, p));
}

// Only the handle is stored in the DC state, and the previous one is returned so that the caller
// can put it back. The background flag is ignored. An unknown DC or palette leaves the selection
// as it was.
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    Dc* dc = FindDc(hdc);
    if (!dc || !Find<Palette>(hpal))
        return nullptr;
    HGDIOBJ old = dc->st.palette;
    dc->st.palette = hpal;
    return static_cast<HPALETTE>(old);
}

UINT RealizePalette(HDC hdc) {
    // No system palette to change on a true-colour display.
    return FindDc(hdc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT start, UINT count, LPPALETTEENTRY out) {
    Palette* p = Find<Palette>(hpal);
    if (!p)
        return 0;
    UINT n = static_cast<UINT>(p->entries.size());
    if (!out)
        return n;
    // This test must come before n - start, which is unsigned and would wrap. With 16 entries,
    // start 12 and count 10 the copy is cut to 4.
    if (start >= n)
        return 0;
    count = std::min(count, n - start);
    std::copy_n(p->entries.begin() + start, count, out);
    return count;
}

UINT SetPaletteEntries(HPALETTE hpal, UINT start, UINT count, const PALETTEENTRY* in) {
    Palette* p = Find<Palette>(hpal);
    Object* o = FindObject(hpal);
    // The stock flag is read only once p is known to be non-null; stock palettes stay unchanged.
    if (!p || !in || o->stock)
        return 0;
    UINT n = static_cast<UINT>(p->entries.size());
    if (start >= n)
        return 0;
    count = std::min(count, n - start);
    std::copy_n(in, count, p->entries.begin() + start);
    return count;
}

BOOL AnimatePalette(HPALETTE hpal, UINT start, UINT count, const PALETTEENTRY* in) {
    // Only reserved entries change, as on a palette display.
    Palette* p = Find<Palette>(hpal);
    if (!p || !in)
        return FALSE;
    // The old peFlags are kept, so a reserved entry stays reserved and can be animated again.
    for (UINT i = 0; i < count && start + i < p->entries.size(); ++i)
        if (p->entries[start + i].peFlags & PC_RESERVED)
            p->entries[start + i] = PALETTEENTRY{in[i].peRed, in[i].peGreen, in[i].peBlue,
                                                 p->entries[start + i].peFlags};
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE hpal, COLORREF c) {
    Palette* p = Find<Palette>(hpal);
    if (!p || p->entries.empty())
        return CLR_INVALID;
    // A top byte of 1 marks a PALETTEINDEX colour: its low word is the answer itself, or 0 when it
    // lies beyond the palette.
    if ((c >> 24) == 0x01) {
        UINT i = c & 0xFFFF;
        return i < p->entries.size() ? i : 0;
    }
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    UINT best = 0;
    // Larger than any possible distance (3 * 255 * 255 = 195075), so the first entry is taken at
    // once. The strict comparison then keeps the lowest index on a tie.
    int bestD = 1 << 30;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        int dr = r - e.peRed, dg = g - e.peGreen, db = b - e.peBlue;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY out) {
    if (!FindDc(hdc))
        return 0;
    // The 20 static colours at 0..9 and 246..255; black in between.
    PALETTEENTRY sys[256];
    std::memset(sys, 0, sizeof sys);
    const auto& d = DefaultPaletteEntries();
    // Entries 0..9 go to the bottom and 10..19 to the top, so d[19] lands on 255.
    for (int i = 0; i < 10; ++i) {
        sys[i] = d[i];
        sys[246 + i] = d[10 + i];
    }
    if (!out)
        return 256;
    if (start >= 256)
        return 0;
    count = std::min(count, 256 - start);
    std::copy_n(sys + start, count, out);
    return count;
}
