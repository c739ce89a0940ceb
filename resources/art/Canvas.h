#pragma once
// A small raster of palette indices: the generator draws with it because it
// runs at build time, before the program's own drawing layer exists.
#include <string_view>

#include "resources/pe/ResourcePayloads.h"

namespace ovart {

class Canvas {
public:
    Canvas(int width, int height, uint8_t fill = 0);
    int Width() const { return m_image.width; }
    int Height() const { return m_image.height; }
    const ovres::IndexedImage& Image() const { return m_image; }

    void Set(int x, int y, uint8_t c);
    uint8_t Get(int x, int y) const;
    void FillRect(int x, int y, int w, int h, uint8_t c);
    void Frame(int x, int y, int w, int h, uint8_t c, int thickness = 1);
    // A rounded rectangle filled with a vertical ramp from `top` to `bottom`
    // (ramp index functions take 0..1).
    void RoundRect(int x, int y, int w, int h, int radius, uint8_t (*ramp)(double), double top,
                   double bottom);
    void RoundFrame(int x, int y, int w, int h, int radius, uint8_t c);
    void Disc(double cx, double cy, double r, uint8_t c);
    void Ring(double cx, double cy, double r, double thickness, uint8_t c);
    void Line(double x0, double y0, double x1, double y1, double thickness, uint8_t c);
    void Triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint8_t c);
    // Pixel-font text; returns its width.
    // gap: pixels between letters (-1 = one cell column at the scale).
    int Text(int x, int y, std::string_view text, int scale, uint8_t c, int gap = -1);
    void TextCentred(int cx, int y, std::string_view text, int scale, uint8_t c, int gap = -1);
    void Blit(const Canvas& src, int x, int y);

private:
    bool InRoundRect(int px, int py, int x, int y, int w, int h, int r) const;
    ovres::IndexedImage m_image;
};

} // namespace ovart
