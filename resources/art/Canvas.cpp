/*
 * Draws shapes and text with GDI on a 32-bit bitmap and turns the result into an 8-bit image in
 * the art palette. Callers give logical coordinates, which D multiplies by the canvas's scale, so
 * a scale above 1 draws larger than the final picture. Most shapes become regions that FillRegion
 * paints and frees; clips stay in the DC between calls. Indexed comes last: it averages the
 * samples of each pixel, adds the pattern if Dither was called before, and looks up the nearest
 * palette entry.
 */
#include "resources/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "resources/art/Palettes.h"

namespace ovart {

namespace {

// A brush or pen of one colour for the life of a drawing call.
class GdiObject {
public:
    explicit GdiObject(HGDIOBJ h) : m_h(h) {}
    ~GdiObject() {
        if (m_h)
            DeleteObject(m_h);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HGDIOBJ Get() const { return m_h; }

private:
    HGDIOBJ m_h;
};

// Selects an object into a DC and puts the old one back.
class Selected {
public:
    // Declare this after the GdiObject it selects. Locals are destroyed in reverse order, so the
    // old object is back in the DC before the new one is deleted; GDI does not properly delete an
    // object still selected.
    Selected(HDC dc, HGDIOBJ h) : m_dc(dc), m_old(SelectObject(dc, h)) {}
    ~Selected() { SelectObject(m_dc, m_old); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Cap heights of the faces, as a share of the em.
double CapShare(const char* face) {
    return std::strcmp(face, kSerif) == 0 ? 0.662 : 0.716;
}

HPALETTE ArtPalette() {
    // Built on the first call and kept for the life of the process, so its handle is not the
    // caller's to delete.
    static const HPALETTE palette = [] {
        const ovres::ColourTable& t = ArtColours();
        // LOGPALETTE declares one entry itself, so the block has room for one more than the table
        // needs.
        std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * t.size());
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(t.size());
        for (size_t i = 0; i < t.size(); ++i)
            lp->palPalEntry[i] = PALETTEENTRY{t[i].r, t[i].g, t[i].b, 0};
        return CreatePalette(lp);
    }();
    return palette;
}

} // namespace

std::vector<uint32_t> ReadPixels(HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> px(static_cast<size_t>(width) * height);
    HDC dc = CreateCompatibleDC(nullptr);
    const int rows =
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), px.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // A partial read counts as a failure: the empty result is what callers test for.
    if (rows != height)
        px.clear();
    return px;
}

COLORREF ColourOf(uint8_t index) {
    const ovres::Rgb& c = ArtColours()[index];
    return RGB(c.r, c.g, c.b);
}

uint8_t NearestIndex(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint8_t>(GetNearestPaletteIndex(ArtPalette(), RGB(r, g, b)));
}

// The bitmap measures width * scale by height * scale: a 32 by 32 canvas at scale 4 draws on 128
// by 128 pixels. Failure to get a DC or bitmap throws, so a constructed canvas has both.
Canvas::Canvas(int width, int height, uint8_t fill, int scale)
    : m_width(width), m_height(height), m_scale(scale) {
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateBitmap(width * scale, height * scale, 1, 32, nullptr);
    if (!m_dc || !m_bitmap)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " drawing surface");
    m_old = SelectObject(m_dc, m_bitmap);
    SetBkMode(m_dc, TRANSPARENT);
    FillRect(0, 0, width, height, fill);
}

Canvas::~Canvas() {
    if (m_dc) {
        // The bitmap must leave the DC before it can be deleted, hence this order.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

Canvas::Canvas(Canvas&& o) noexcept
    : m_width(o.m_width), m_height(o.m_height), m_scale(o.m_scale), m_dc(o.m_dc),
      m_bitmap(o.m_bitmap), m_old(o.m_old), m_dither(o.m_dither), m_ditherX(o.m_ditherX),
      m_ditherY(o.m_ditherY) {
    // Without handles the moved-from canvas has nothing to release, so the DC and bitmap are freed
    // once.
    o.m_dc = nullptr;
    o.m_bitmap = nullptr;
}

int Canvas::D(double v) const {
    return static_cast<int>(std::lround(v * m_scale));
}

// Takes over the region and deletes it, so a caller must not use or free it afterwards.
void Canvas::FillRegion(HRGN rgn, uint8_t c) {
    GdiObject brush(CreateSolidBrush(ColourOf(c)));
    FillRgn(m_dc, rgn, static_cast<HBRUSH>(brush.Get()));
    DeleteObject(rgn);
}

void Canvas::FillRect(double x, double y, double w, double h, uint8_t c) {
    // The far edges are rounded from x + w and y + h rather than from the sizes, so rectangles
    // that share a logical edge meet without a gap or overlap.
    const RECT r{D(x), D(y), D(x + w), D(y + h)};
    GdiObject brush(CreateSolidBrush(ColourOf(c)));
    ::FillRect(m_dc, &r, static_cast<HBRUSH>(brush.Get()));
}

void Canvas::Frame(double x, double y, double w, double h, uint8_t c, double t) {
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    // The side bars leave out the corners the top and bottom bars have painted: with h 10 and t 1
    // they start at y + 1 and are 8 high.
    FillRect(x, y + t, t, h - 2 * t, c);
    FillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void Canvas::RoundRect(double x, double y, double w, double h, double r, uint8_t (*ramp)(double),
                       double top, double bottom) {
    // CreateRoundRectRgn takes the corner ellipse's full width and height, so the radius is
    // doubled.
    const int d = 2 * D(r);
    HRGN clip = CreateRoundRectRgn(D(x), D(y), D(x + w), D(y + h), d, d);
    // GDI clips with a copy of the region, so the original can be deleted at once.
    SelectClipRgn(m_dc, clip);
    DeleteObject(clip);
    const int y0 = D(y), y1 = D(y + h);
    // Paints one device row at a time, the ramp running from top on the first row to bottom on the
    // last: five rows from 0 to 1 get 0, 0.25, 0.5, 0.75 and 1. A single row takes top, which
    // avoids dividing by zero.
    for (int row = y0; row < y1; ++row) {
        const double t =
            y1 - y0 > 1 ? top + (bottom - top) * (row - y0) / double(y1 - y0 - 1) : top;
        GdiObject brush(CreateSolidBrush(ColourOf(ramp(t))));
        const RECT band{D(x), row, D(x + w), row + 1};
        ::FillRect(m_dc, &band, static_cast<HBRUSH>(brush.Get()));
    }
    // This removes clipping altogether, so a ClipDisc set before RoundRect is no longer in force
    // after it.
    SelectClipRgn(m_dc, nullptr);
}

void Canvas::RoundFrame(double x, double y, double w, double h, double r, uint8_t c, double t) {
    // The inner corner's radius shrinks by the thickness to keep the frame even round the bend,
    // and stops at 0 when t exceeds r.
    const int d = 2 * D(r), di = 2 * std::max(0, D(r - t));
    HRGN outer = CreateRoundRectRgn(D(x), D(y), D(x + w), D(y + h), d, d);
    HRGN inner = CreateRoundRectRgn(D(x + t), D(y + t), D(x + w - t), D(y + h - t), di, di);
    CombineRgn(outer, outer, inner, RGN_DIFF);
    DeleteObject(inner);
    FillRegion(outer, c);
}

void Canvas::Disc(double cx, double cy, double r, uint8_t c) {
    Oval(cx, cy, r, r, c);
}

// Takes a plain colour instead of a palette index, so it may draw shades the palette lacks;
// Indexed maps them to entries later. An inner radius of 0 or less leaves the disc whole.
void Canvas::Shade(double cx, double cy, double r, COLORREF c, double inner) {
    HRGN rgn = CreateEllipticRgn(D(cx - r), D(cy - r), D(cx + r), D(cy + r));
    if (inner > 0) {
        HRGN hole = CreateEllipticRgn(D(cx - inner), D(cy - inner), D(cx + inner), D(cy + inner));
        CombineRgn(rgn, rgn, hole, RGN_DIFF);
        DeleteObject(hole);
    }
    GdiObject brush(CreateSolidBrush(c));
    FillRgn(m_dc, rgn, static_cast<HBRUSH>(brush.Get()));
    DeleteObject(rgn);
}

void Canvas::Oval(double cx, double cy, double rx, double ry, uint8_t c) {
    FillRegion(CreateEllipticRgn(D(cx - rx), D(cy - ry), D(cx + rx), D(cy + ry)), c);
}

void Canvas::Ring(double cx, double cy, double r, double t, uint8_t c) {
    OvalRing(cx, cy, r, r, t, c);
}

void Canvas::OvalRing(double cx, double cy, double rx, double ry, double t, uint8_t c) {
    HRGN outer = CreateEllipticRgn(D(cx - rx), D(cy - ry), D(cx + rx), D(cy + ry));
    // Once the thickness reaches either radius there is no room for a hole, and the oval is filled
    // solid.
    if (rx > t && ry > t) {
        HRGN inner =
            CreateEllipticRgn(D(cx - rx + t), D(cy - ry + t), D(cx + rx - t), D(cy + ry - t));
        CombineRgn(outer, outer, inner, RGN_DIFF);
        DeleteObject(inner);
    }
    FillRegion(outer, c);
}

void Canvas::Line(double x0, double y0, double x1, double y1, double t, uint8_t c) {
    if (D(t) <= 1) {
        // A hairline: the layer's pen, end point included.
        GdiObject pen(CreatePen(PS_SOLID, 1, ColourOf(c)));
        Selected use(m_dc, pen.Get());
        MoveToEx(m_dc, D(x0), D(y0), nullptr);
        LineTo(m_dc, D(x1), D(y1));
        SetPixelV(m_dc, D(x1), D(y1), ColourOf(c));
        return;
    }
    const double len = std::hypot(x1 - x0, y1 - y0);
    if (len > 0) {
        // Half the thickness along the line's normal. From (0, 0) to (3, 4) with t 2 the length is
        // 5 and the offset (-0.8, 0.6), added on one side and subtracted on the other.
        const double nx = -(y1 - y0) / len * t / 2, ny = (x1 - x0) / len * t / 2;
        Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}},
                c);
    }
    // Discs round off both ends; a line of no length comes out as a dot.
    Disc(x0, y0, t / 2, c);
    Disc(x1, y1, t / 2, c);
}

void Canvas::Triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint8_t c) {
    Polygon({{x0, y0}, {x1, y1}, {x2, y2}}, c);
}

void Canvas::Polygon(const std::vector<Point>& points, uint8_t c) {
    std::vector<POINT> p;
    for (const Point& q : points)
        p.push_back(POINT{D(q.x), D(q.y)});
    FillRegion(CreatePolygonRgn(p.data(), static_cast<int>(p.size()), WINDING), c);
}

// Replaces any earlier clip and limits later drawing, blits onto this canvas included, until
// ClipNone or RoundRect clears it.
void Canvas::ClipDisc(double cx, double cy, double r) {
    HRGN rgn = CreateEllipticRgn(D(cx - r), D(cy - r), D(cx + r), D(cy + r));
    SelectClipRgn(m_dc, rgn);
    DeleteObject(rgn);
}

void Canvas::ClipNone() {
    SelectClipRgn(m_dc, nullptr);
}

HFONT Canvas::MakeFont(const Font& f) const {
    // A negative height asks for the em size rather than the cell height. At least 1 is requested,
    // because 0 would select a default size. The caller owns the font.
    return CreateFont(-std::max(1, D(f.size)), 0, 0, 0, f.weight, f.italic, FALSE, FALSE,
                      ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH, f.face);
}

void Canvas::TextMiddle(double x, double cy, std::string_view text, const Font& f, uint8_t c) {
    GdiObject font(MakeFont(f));
    Selected use(m_dc, font.Get());
    SetTextCharacterExtra(m_dc, D(f.spacing));
    SetTextColor(m_dc, ColourOf(c));
    SetTextAlign(m_dc, TA_BASELINE | TA_LEFT);
    // Centres the capitals on cy by placing the baseline half a cap height below it: a sans face
    // of size 12 at scale 1 has caps of 9, so the baseline is at cy + 4.5 before rounding.
    // Descenders hang below.
    TextOut(m_dc, D(x), D(cy + CapHeight(f) / 2), text.data(), static_cast<int>(text.size()));
    SetTextAlign(m_dc, TA_TOP | TA_LEFT);
}

void Canvas::TextCentred(double cx, double cy, std::string_view text, const Font& f, uint8_t c) {
    TextMiddle(cx - TextWidth(text, f) / 2, cy, text, f, c);
}

double Canvas::TextWidth(std::string_view text, const Font& f) const {
    GdiObject font(MakeFont(f));
    Selected use(m_dc, font.Get());
    SetTextCharacterExtra(m_dc, D(f.spacing));
    SIZE size{};
    GetTextExtentPoint32(m_dc, text.data(), static_cast<int>(text.size()), &size);
    // The extent counts the spacing after the last letter too.
    return (size.cx - (text.empty() ? 0 : D(f.spacing))) / static_cast<double>(m_scale);
}

double Canvas::CapHeight(const Font& f) const {
    // Rounded to whole device pixels, then returned in logical units: serif at size 12 and scale 4
    // gives 31.776, so 32, so 8.
    return std::round(f.size * CapShare(f.face) * m_scale) / m_scale;
}

void Canvas::Blit(const Canvas& src, int x, int y) {
    BlitPart(src, 0, 0, src.Width(), src.Height(), x, y);
}

void Canvas::BlitPart(const Canvas& src, int sx, int sy, int w, int h, int x, int y) {
    // BitBlt does not stretch, and the size is taken in this canvas's scale, so both canvases need
    // the same scale; Rescale handles differing ones.
    BitBlt(m_dc, D(x), D(y), D(w), D(h), src.m_dc, src.D(sx), src.D(sy), SRCCOPY);
}

// Draws nothing: it records the choice for Indexed. The offsets shift the pattern, so pieces given
// their positions in a larger picture join without a visible break.
void Canvas::Dither(int x, int y) {
    m_dither = true;
    m_ditherX = x;
    m_ditherY = y;
}

void Canvas::Rescale(const Canvas& src) {
    StretchBlt(m_dc, 0, 0, D(m_width), D(m_height), src.m_dc, 0, 0, src.D(src.m_width),
               src.D(src.m_height), SRCCOPY);
}

ovres::IndexedImage Canvas::Indexed() const {
    // A 4 by 4 ordered pattern of less than half a slate step either way, so
    // colours that are entries stay exactly themselves.
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int dw = m_width * m_scale;
    const std::vector<uint32_t> bits = ReadPixels(m_bitmap, dw, m_height * m_scale);
    if (bits.empty())
        throw std::runtime_error("cannot read a drawing surface back");
    ovres::IndexedImage out{m_width, m_height,
                            std::vector<uint8_t>(static_cast<size_t>(m_width) * m_height)};
    // Remembers the entry found for each colour, so the palette is searched once per distinct
    // colour in this image.
    std::unordered_map<uint32_t, uint8_t> nearest;
    const int n = m_scale * m_scale;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            // The average of the pixel's samples (BGRX words).
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < m_scale; ++j)
                for (int i = 0; i < m_scale; ++i) {
                    const uint32_t p =
                        bits[static_cast<size_t>(y * m_scale + j) * dw + x * m_scale + i];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                }
            // The bias runs from -1.40625 for pattern value 0 to +1.40625 for 15, and is the same
            // for all three channels.
            const double bias =
                m_dither ? (2 * kBayer[(y + m_ditherY) & 3][(x + m_ditherX) & 3] - 15) / 16.0 * 1.5
                         : 0.0;
            // Clamping matters because the channels are packed into one key: a white average of
            // 255 plus 1.4 would round to 256 and spill into the neighbouring channel.
            auto channel = [n, bias](int sum) {
                return static_cast<uint32_t>(
                    std::clamp(std::lround(sum / double(n) + bias), 0L, 255L));
            };
            const uint32_t key = channel(r) << 16 | channel(g) << 8 | channel(b);
            auto it = nearest.find(key);
            if (it == nearest.end())
                it = nearest
                         .emplace(key, NearestIndex(static_cast<uint8_t>(key >> 16),
                                                    static_cast<uint8_t>(key >> 8),
                                                    static_cast<uint8_t>(key)))
                         .first;
            out.At(x, y) = it->second;
        }
    return out;
}

} // namespace ovart
