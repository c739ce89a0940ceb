#pragma once
// A picture being drawn: a memory DC over a 32-bit bitmap of our own GDI, drawn
// in the art's palette colours and read back as palette indices. A canvas of
// scale k is drawn k times larger and averaged down when it is read, so large
// pictures get smooth edges and lettering.
#include <string_view>
#include <vector>

#include "platform/font/wintext.h"
#include "resources/pe/ResourcePayloads.h"

namespace ovart {

// The program's faces, through the layer's font matching.
inline constexpr const char* kSans = "Arial";
inline constexpr const char* kSerif = "Times New Roman";
inline constexpr const char* kDialog = "MS Sans Serif";

struct Font {
    const char* face = kSans;
    double size = 12; // em height in pixels of the finished picture
    int weight = FW_NORMAL;
    bool italic = false;
    double spacing = 0; // extra pixels between letters
};

struct Point {
    double x = 0, y = 0;
};

class Canvas {
public:
    Canvas(int width, int height, uint8_t fill = 0, int scale = 1);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&&) = delete;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Scale() const { return m_scale; }

    void FillRect(double x, double y, double w, double h, uint8_t c);
    void Frame(double x, double y, double w, double h, uint8_t c, double thickness = 1);
    // A rounded rectangle filled with a vertical ramp (ramp index functions take
    // 0..1, from `top` at the first row to `bottom` at the last).
    void RoundRect(double x, double y, double w, double h, double radius, uint8_t (*ramp)(double),
                   double top, double bottom);
    void RoundFrame(double x, double y, double w, double h, double radius, uint8_t c,
                    double thickness = 1);
    void Disc(double cx, double cy, double r, uint8_t c);
    // A disc (or the ring outside `inner`) in a colour between the palette's
    // entries, for shading that is dithered when the picture is read (see Dither).
    void Shade(double cx, double cy, double r, COLORREF c, double inner = 0);
    void Oval(double cx, double cy, double rx, double ry, uint8_t c);
    void Ring(double cx, double cy, double r, double thickness, uint8_t c);
    void OvalRing(double cx, double cy, double rx, double ry, double thickness, uint8_t c);
    void Line(double x0, double y0, double x1, double y1, double thickness, uint8_t c);
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint8_t c);
    void Polygon(const std::vector<Point>& points, uint8_t c);
    // Later drawing stays inside the disc until ClipNone.
    void ClipDisc(double cx, double cy, double r);
    void ClipNone();

    // Text whose capitals sit centred on cy, starting at x.
    void TextMiddle(double x, double cy, std::string_view text, const Font& f, uint8_t c);
    void TextCentred(double cx, double cy, std::string_view text, const Font& f, uint8_t c);
    double TextWidth(std::string_view text, const Font& f) const;
    // Height of the capitals above the base line.
    double CapHeight(const Font& f) const;

    // Copies a canvas of the same scale to (x, y), or a part of it.
    void Blit(const Canvas& src, int x, int y);
    void BlitPart(const Canvas& src, int sx, int sy, int w, int h, int x, int y);
    // Copies a canvas of the same size drawn at another scale over this one.
    void Rescale(const Canvas& src);

    // Colours between the palette's entries are dithered in a fixed pattern;
    // the picture's top left takes the pattern at (x, y), so a part cut out of
    // a larger picture dithers as the whole does.
    void Dither(int x, int y);

    // The finished picture in the art's colour table.
    ovres::IndexedImage Indexed() const;

private:
    int D(double v) const; // a length or coordinate in device pixels
    void FillRegion(HRGN rgn, uint8_t c);
    HFONT MakeFont(const Font& f) const;

    int m_width, m_height, m_scale;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    bool m_dither = false;
    int m_ditherX = 0, m_ditherY = 0;
};

// A bitmap's pixels, top row first, as 0x00RRGGBB, read with GetDIBits; empty
// when it cannot be read.
std::vector<uint32_t> ReadPixels(HBITMAP bitmap, int width, int height);

// The colour of a palette index of the art's colour table.
COLORREF ColourOf(uint8_t index);
// The nearest index of the art's colour table (first of equals).
uint8_t NearestIndex(uint8_t r, uint8_t g, uint8_t b);

} // namespace ovart
