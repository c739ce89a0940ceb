// DrawPicture: each shape is painted by testing pixel centres, so shapes of
// any size land the same on every machine.
#include "authoring/articles/PictureDrawing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace ov::authoring {
namespace {

using Rgb = std::array<uint8_t, 3>;

// The state of one drawing: the size and row-by-row pixels that the shapes paint into, with the
// name and current line that Fail puts before its message. The pixels stay empty until a "size"
// line is read, and DrawPicture uses that as its test for a missing size.
struct Canvas {
    std::string name;
    int line = 0;
    int w = 0, h = 0;
    std::vector<Rgb> pixels;

    [[noreturn]] void Fail(const std::string& why) const {
        throw std::runtime_error(name + ":" + std::to_string(line) + ": " + why);
    }
    // Asks the shape about the centre of each pixel, hence the added 0.5. A rect at x 10 of width
    // 50 takes columns 10 to 59, whose centres run from 10.5 to 59.5.
    template <class Inside> void Paint(const Rgb& c, Inside inside) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (inside(x + 0.5, y + 0.5))
                    pixels[static_cast<size_t>(y) * w + x] = c;
    }
};

// A missing colour word arrives here as an empty string and fails the length test, so callers need
// not check their read.
Rgb Colour(Canvas& c, const std::string& s) {
    if (s.size() != 7 || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        c.Fail("a colour is #rrggbb, not \"" + s + "\"");
    // The test above leaves exactly six hex digits, so stoul cannot throw. Each cast keeps the low
    // byte: #604020 gives 0x60, 0x40 and 0x20.
    const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// Each call takes the next word of the line, so calls must run in the order the numbers are
// written.
double Number(Canvas& c, std::istringstream& in, const char* what) {
    double v = 0;
    if (!(in >> v))
        c.Fail(std::string("expected ") + what);
    return v;
}

// Projects the point onto the segment and clamps the position t to its ends. From 0,0 to 10,0 the
// point 13,4 has t 1.3, clamped to 1, so the distance is 5. A segment of no length keeps t at 0
// and measures from its one point.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len = dx * dx + dy * dy;
    double t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

} // namespace

// Paints in full colour first and builds the colour table only at the end, so a colour that later
// shapes cover completely takes no place in it.
IndexedPicture DrawPicture(const std::string& text, const std::string& name) {
    Canvas c;
    c.name = name;
    int maxColours = 256;
    std::istringstream lines(text);
    std::string raw;
    while (std::getline(lines, raw)) {
        // Blank and comment lines count too, so that the number in an error matches the text.
        ++c.line;
        std::istringstream in(raw);
        std::string op;
        if (!(in >> op) || op[0] == '#')
            continue;
        if (op == "size") {
            c.w = static_cast<int>(Number(c, in, "a width"));
            c.h = static_cast<int>(Number(c, in, "a height"));
            if (c.w < 1 || c.h < 1 || c.w > 2000 || c.h > 2000)
                c.Fail("a picture is from 1 to 2000 pixels each way");
            // White wherever nothing is painted, and then white counts as one of the colours. A
            // second "size" line starts again from a white picture.
            c.pixels.assign(static_cast<size_t>(c.w) * c.h, Rgb{255, 255, 255});
            continue;
        }
        if (c.pixels.empty())
            c.Fail("the first line gives the size");
        if (op == "colours") {
            // Only noted here; the count is checked once all shapes are painted.
            maxColours = static_cast<int>(Number(c, in, "a number of colours"));
        } else if (op == "fill") {
            std::string col;
            in >> col;
            const Rgb k = Colour(c, col);
            c.Paint(k, [](double, double) { return true; });
        } else if (op == "gradient") {
            std::string top, bottom;
            in >> top >> bottom;
            const Rgb a = Colour(c, top), b = Colour(c, bottom);
            double y0 = 0, y1 = c.h;
            // A first row given without a last one is an error; with neither, the gradient spans
            // the whole height.
            if (in >> y0)
                y1 = Number(c, in, "the last row");
            // Sixteen flat bands rather than a smooth blend keep the colour table small. For rows
            // 0 to 90, row 45 has t 8/16 and row 89 has 15/16, so the bottom colour itself is not
            // quite reached.
            const int steps = 16;
            for (int y = std::max(0, static_cast<int>(y0)); y < std::min<double>(c.h, y1); ++y) {
                const double t = std::floor((y - y0) / std::max(1.0, y1 - y0) * steps) / steps;
                Rgb k;
                for (size_t i = 0; i < 3; ++i)
                    k[i] = static_cast<uint8_t>(std::lround(a[i] + (b[i] - a[i]) * t));
                for (int x = 0; x < c.w; ++x)
                    c.pixels[static_cast<size_t>(y) * c.w + x] = k;
            }
        } else if (op == "rect") {
            const double x = Number(c, in, "x"), y = Number(c, in, "y");
            const double w = Number(c, in, "a width"), h = Number(c, in, "a height");
            std::string col;
            in >> col;
            c.Paint(Colour(c, col), [&](double px, double py) {
                // The far edges are left out, so rects that share an edge neither overlap nor
                // leave a gap.
                return px >= x && px < x + w && py >= y && py < y + h;
            });
        } else if (op == "ellipse" || op == "ring") {
            const double cx = Number(c, in, "a centre"), cy = Number(c, in, "a centre");
            const double rx = Number(c, in, "a radius"), ry = Number(c, in, "a radius");
            const double width = op == "ring" ? Number(c, in, "a width") : 0;
            std::string col;
            in >> col;
            if (rx <= 0 || ry <= 0)
                c.Fail("radii are above 0");
            // A ring is the ellipse grown by half the width minus the one shrunk by half: radii 40
            // and 25 with width 3 lie between 41.5 by 26.5 and 38.5 by 23.5.
            auto inside = [&](double px, double py, double grow) {
                const double a = rx + grow, b = ry + grow;
                // A ring wider than its radii allow has no hole. Without this test a negative
                // radius would count as a positive one once squared.
                if (a <= 0 || b <= 0)
                    return false;
                const double dx = (px - cx) / a, dy = (py - cy) / b;
                return dx * dx + dy * dy <= 1.0;
            };
            c.Paint(Colour(c, col), [&](double px, double py) {
                return op == "ellipse" ? inside(px, py, 0)
                                       : inside(px, py, width / 2) && !inside(px, py, -width / 2);
            });
        } else if (op == "polygon") {
            std::string col;
            in >> col;
            const Rgb k = Colour(c, col);
            std::vector<std::pair<double, double>> pts;
            std::string pt;
            while (in >> pt) {
                const size_t comma = pt.find(',');
                if (comma == std::string::npos)
                    c.Fail("a point is x,y, not \"" + pt + "\"");
                pts.emplace_back(std::stod(pt.substr(0, comma)), std::stod(pt.substr(comma + 1)));
            }
            if (pts.size() < 3)
                c.Fail("a polygon has at least three points");
            c.Paint(k, [&](double px, double py) {
                // Counts the edges to the right of the point; an odd count is inside, so areas
                // covered twice become holes. In 0,150 60,80 120,150 the point 60.5,100.5 lies
                // right of the left edge (x about 42.4) and left of the right edge (about 77.6):
                // one crossing, inside.
                bool in = false;
                for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const auto [xi, yi] = pts[i];
                    const auto [xj, yj] = pts[j];
                    // An edge counts only when its ends lie on different sides of the row, which
                    // also keeps level edges, and a division by zero, out of the formula.
                    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                        in = !in;
                }
                return in;
            });
        } else if (op == "line") {
            const double ax = Number(c, in, "x"), ay = Number(c, in, "y");
            const double bx = Number(c, in, "x"), by = Number(c, in, "y");
            const double width = Number(c, in, "a width");
            std::string col;
            in >> col;
            c.Paint(Colour(c, col), [&](double px, double py) {
                // The ends are round and reach half the width beyond the points. A level line at y
                // 10 of width 1 paints rows 9 and 10, both centres being 0.5 away; at y 10.5 it
                // paints row 10 alone.
                return SegmentDistance(px, py, ax, ay, bx, by) <= width / 2;
            });
        } else {
            c.Fail("unknown drawing \"" + op + "\"");
        }
    }
    if (c.pixels.empty())
        throw std::runtime_error(name + ": an empty drawing");
    IndexedPicture out;
    out.width = c.w;
    out.height = c.h;
    // Colours are numbered in the order they first appear, from the top left pixel onwards.
    std::map<Rgb, uint8_t> index;
    out.pixels.reserve(c.pixels.size());
    for (const Rgb& p : c.pixels) {
        auto it = index.find(p);
        if (it == index.end()) {
            // Tested before a colour is added, so the new index is at most 255 and fits the byte
            // it is stored in.
            if (static_cast<int>(index.size()) >= std::min(maxColours, 256))
                throw std::runtime_error(name + ": more than " + std::to_string(maxColours) +
                                         " colours");
            it = index.emplace(p, static_cast<uint8_t>(out.colours.size())).first;
            out.colours.push_back(p);
        }
        out.pixels.push_back(it->second);
    }
    return out;
}

} // namespace ov::authoring
