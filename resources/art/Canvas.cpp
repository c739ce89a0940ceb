#include "resources/art/Canvas.h"

#include <algorithm>
#include <cmath>

#include "resources/art/PixelFont.h"

namespace ovart {

Canvas::Canvas(int width, int height, uint8_t fill)
    : m_image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, fill)} {}

void Canvas::Set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < m_image.width && y < m_image.height)
        m_image.At(x, y) = c;
}

uint8_t Canvas::Get(int x, int y) const {
    if (x >= 0 && y >= 0 && x < m_image.width && y < m_image.height)
        return m_image.At(x, y);
    return 0;
}

void Canvas::FillRect(int x, int y, int w, int h, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, c);
}

void Canvas::Frame(int x, int y, int w, int h, uint8_t c, int t) {
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    FillRect(x, y, t, h, c);
    FillRect(x + w - t, y, t, h, c);
}

bool Canvas::InRoundRect(int px, int py, int x, int y, int w, int h, int r) const {
    if (px < x || py < y || px >= x + w || py >= y + h)
        return false;
    const int cx = px < x + r ? x + r : (px >= x + w - r ? x + w - r - 1 : px);
    const int cy = py < y + r ? y + r : (py >= y + h - r ? y + h - r - 1 : py);
    const double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= (r + 0.25) * (r + 0.25);
}

void Canvas::RoundRect(int x, int y, int w, int h, int r, uint8_t (*ramp)(double), double top,
                       double bottom) {
    for (int j = y; j < y + h; ++j) {
        const double t = h > 1 ? top + (bottom - top) * (j - y) / double(h - 1) : top;
        const uint8_t c = ramp(t);
        for (int i = x; i < x + w; ++i)
            if (InRoundRect(i, j, x, y, w, h, r))
                Set(i, j, c);
    }
}

void Canvas::RoundFrame(int x, int y, int w, int h, int r, uint8_t c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (InRoundRect(i, j, x, y, w, h, r) &&
                !InRoundRect(i, j, x + 1, y + 1, w - 2, h - 2, r > 0 ? r - 1 : 0))
                Set(i, j, c);
}

void Canvas::Disc(double cx, double cy, double r, uint8_t c) {
    for (int j = static_cast<int>(cy - r - 1); j <= cy + r + 1; ++j)
        for (int i = static_cast<int>(cx - r - 1); i <= cx + r + 1; ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r)
                Set(i, j, c);
        }
}

void Canvas::Ring(double cx, double cy, double r, double t, uint8_t c) {
    for (int j = static_cast<int>(cy - r - 1); j <= cy + r + 1; ++j)
        for (int i = static_cast<int>(cx - r - 1); i <= cx + r + 1; ++i) {
            const double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d <= r && d >= r - t)
                Set(i, j, c);
        }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double t, uint8_t c) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(len * 2));
    for (int s = 0; s <= steps; ++s) {
        const double x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps;
        if (t <= 1.0)
            Set(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
        else
            Disc(x, y, t / 2, c);
    }
}

void Canvas::Triangle(double x0, double y0, double x1, double y1, double x2, double y2, uint8_t c) {
    const int minY = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    const int maxY = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    const int minX = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    const int maxX = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    const double area = edge(x0, y0, x1, y1, x2, y2);
    for (int j = minY; j <= maxY; ++j)
        for (int i = minX; i <= maxX; ++i) {
            const double px = i + 0.5, py = j + 0.5;
            const double a = edge(x0, y0, x1, y1, px, py), b = edge(x1, y1, x2, y2, px, py),
                         d = edge(x2, y2, x0, y0, px, py);
            if (area > 0 ? (a >= 0 && b >= 0 && d >= 0) : (a <= 0 && b <= 0 && d <= 0))
                Set(i, j, c);
        }
}

int Canvas::Text(int x, int y, std::string_view text, int scale, uint8_t c, int gap) {
    if (gap < 0)
        gap = scale;
    int pen = x;
    for (char ch : text) {
        const uint8_t* rows = GlyphRows(ch);
        for (int r = 0; r < kGlyphHeight; ++r)
            for (int b = 0; b < 5; ++b)
                if (rows[r] & (0x10 >> b))
                    FillRect(pen + b * scale, y + r * scale, scale, scale, c);
        pen += 5 * scale + gap;
    }
    return TextWidth(text, scale, gap);
}

void Canvas::TextCentred(int cx, int y, std::string_view text, int scale, uint8_t c, int gap) {
    Text(cx - TextWidth(text, scale, gap) / 2, y, text, scale, c, gap);
}

void Canvas::Blit(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.Height(); ++j)
        for (int i = 0; i < src.Width(); ++i)
            Set(x + i, y + j, src.Get(i, j));
}

} // namespace ovart
