#pragma once
// The inside of device contexts and drawing objects, shared by the drawing
// code and the text renderer. Not for the program's own code.
#include "platform/gdi/device_sink.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/wingdi.h"

#include <memory>
#include <variant>
#include <vector>

namespace pl::gdi {

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Bitmap {
    Surface pixels;                // 0x000000 / 0xFFFFFF only when monochrome
    int bitsPixel = 32;            // 1, 8, 16, 24 or 32 as created; drawing always uses pixels
    int selected = 0;              // DCs holding it
    std::vector<uint32_t> dibBits; // storage of a DIB section
    BITMAPINFOHEADER dibHeader{};
    bool Mono() const { return bitsPixel == 1; }
};

struct Brush {
    int style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    std::shared_ptr<Bitmap> pattern; // a copy, as Windows takes one
};

struct Font {
    LOGFONT lf{};
};

struct Palette {
    std::vector<PALETTEENTRY> entries;
};

struct Rgn {
    Region region;
};

using ObjectData = std::variant<Pen, Brush, Font, std::shared_ptr<Bitmap>, Palette, Rgn>;

struct Object {
    DWORD type = 0; // OBJ_PEN, OBJ_BRUSH, ...
    bool stock = false;
    ObjectData data;
};

Object* FindObject(HGDIOBJ h);
template <typename T> T* Find(HGDIOBJ h) {
    Object* o = FindObject(h);
    return o ? std::get_if<T>(&o->data) : nullptr;
}
Bitmap* FindBitmap(HGDIOBJ h);
HGDIOBJ NewObject(DWORD type, ObjectData data);
HGDIOBJ StockHandle(int index);
// The 1x1 monochrome bitmap a new memory DC holds.
constexpr int kStockMonoBitmap = 9;

struct DcState {
    HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr, bitmap = nullptr, palette = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    UINT textAlign = 0;
    int charExtra = 0;
    POINT viewportOrg{0, 0}, windowOrg{0, 0}, current{0, 0}, brushOrg{0, 0};
    bool hasClip = false;
    Region clip; // device coordinates
};

struct Dc {
    bool memory = false;
    Surface* target = nullptr; // device DCs
    POINT origin{0, 0};        // device (0,0) on the surface
    Region visible;            // surface coordinates (device DCs)
    DcState st;
    std::vector<DcState> saved;
    std::shared_ptr<DeviceSink> sink; // printer DCs: drawing is kept, not rasterised

    Surface* Target();    // the surface drawn into, or null
    bool Mono();          // a monochrome bitmap is selected
    const Region& Clip(); // everything drawing may touch, surface coordinates
    void Invalidate() { clipValid_ = false; }
    // Logical to surface coordinates.
    POINT ToSurface(int x, int y) const {
        return POINT{x - st.windowOrg.x + st.viewportOrg.x + origin.x,
                     y - st.windowOrg.y + st.viewportOrg.y + origin.y};
    }
    RECT ToSurface(const RECT& r) const;
    // Surface to device coordinates.
    POINT DeviceOffset() const { return origin; }

private:
    Region clip_;
    bool clipValid_ = false;
};

Dc* FindDc(HDC h);

// A COLORREF resolved through the DC's palette, as an XRGB pixel; reduced to
// black or white on a monochrome DC.
uint32_t Resolve(Dc& dc, COLORREF c);
uint32_t ResolveRgb(Dc* dc, COLORREF c); // no mono reduction
inline uint32_t MonoOf(uint32_t xrgb) {
    int sum = ((xrgb >> 16) & 0xFF) + ((xrgb >> 8) & 0xFF) + (xrgb & 0xFF);
    return sum >= 384 ? 0xFFFFFF : 0;
}
uint32_t Rop2(int mode, uint32_t pen, uint32_t dst);
uint32_t Rop3(BYTE op, uint32_t p, uint32_t s, uint32_t d);

// Solid filling and single pixels in surface coordinates, clipped, with the
// DC's ROP2 mode.
void FillSolid(Dc& dc, const RECT& surfaceRect, uint32_t xrgb, int rop2 = R2_COPYPEN);
void FillRegionSolid(Dc& dc, const Region& surfaceRegion, uint32_t xrgb, int rop2 = R2_COPYPEN);
void FillRegionBrush(Dc& dc, const Region& surfaceRegion, HGDIOBJ brush, int rop2);
void PutPixel(Dc& dc, int x, int y, uint32_t xrgb, int rop2 = R2_COPYPEN);
// What a pen of the ROP2 mode leaves on white paper; nothing where it
// leaves the page as it was (a sink cannot read the page back).
std::optional<uint32_t> OnPaper(int rop2, uint32_t xrgb);

const std::vector<PALETTEENTRY>& DefaultPaletteEntries(); // the 20 static colours
const std::vector<PALETTEENTRY>& SelectedPalette(Dc& dc);

} // namespace pl::gdi

namespace pl::gdi {

// A picture to copy from: pixels, whether they are monochrome, the colour
// that becomes white when they are reduced to monochrome, and an optional
// mask of the pixels that exist (run-length pictures may skip some).
struct BlitSource {
    const Surface* pixels = nullptr;
    bool mono = false;
    uint32_t background = 0xFFFFFF;
    const std::vector<uint8_t>* mask = nullptr;
};

// The ternary raster operation rop over the destination rectangle (surface
// coordinates), the source rectangle stretched onto it when sizes differ.
BOOL Blit(Dc& dst, int dx, int dy, int dw, int dh, const BlitSource* src, int sx, int sy, int sw,
          int sh, DWORD rop);

uint32_t PatternAt(Dc& dc, HGDIOBJ brush, int x, int y, bool& ok);

// Blit onto a sink DC: the source part becomes a picture of its own size.
BOOL SinkBlit(Dc& dst, int dx, int dy, int dw, int dh, const BlitSource* src, int sx, int sy,
              int sw, int sh, DWORD rop, bool mirrorX, bool mirrorY);
// A region filled with a patterned or hatched brush, as a picture.
void SinkBrushFill(Dc& dc, const Region& area, HGDIOBJ brush, int rop2);

} // namespace pl::gdi
