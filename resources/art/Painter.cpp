#include "resources/art/Painter.h"

#include <algorithm>
#include <cmath>

#include "resources/art/Palettes.h"
#include "resources/art/PixelFont.h"

namespace ovart {

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string Upper(const std::string& s) {
    std::string u = s;
    for (char& ch : u)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return u;
}

// The largest pixel-font scale at which the text fits.
int FitScale(const std::string& text, int width, int height, int maxScale) {
    for (int s = maxScale; s > 1; --s)
        if (TextWidth(text, s) <= width && kGlyphHeight * s <= height)
            return s;
    return 1;
}

struct Look {
    double top, bottom; // slate ramp
    uint8_t edge, ink, text;
    int shift;
};

Look LookFor(const std::string& state) {
    if (state == "sel")
        return {0.12, 0.30, Brass(0.55), Brass(0.9), Cream(0.95), 1};
    if (state == "hover" || state == "hi")
        return {0.48, 0.30, Brass(0.85), Cream(1.0), named::kWhite, 0};
    if (state == "alt")
        return {0.22, 0.36, Brass(0.75), Brass(0.95), Brass(0.95), 1};
    if (state == "dis")
        return {0.36, 0.30, Grey(0.55), Grey(0.6), named::kDisabledText, 0};
    if (state == "focus")
        return {0.38, 0.24, Cream(0.95), Cream(0.9), Cream(0.95), 0};
    return {0.38, 0.22, Slate(0.62), Cream(0.85), Cream(0.92), 0};
}

uint8_t RampFor(const Look& l, double t) {
    return Slate(l.top + (l.bottom - l.top) * t);
}

// A label on one line, or on two split at the blank nearest the middle.
struct Label {
    std::string first, second;
    int scale = 1;
};

bool SplitToFit(const std::string& text, int width, int height, int scale, Label* out) {
    if (TextWidth(text, scale) <= width && kGlyphHeight * scale <= height) {
        *out = {text, "", scale};
        return true;
    }
    size_t best = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ' &&
            (best == std::string::npos || std::labs(long(i) - long(text.size() / 2)) <
                                              std::labs(long(best) - long(text.size() / 2))))
            best = i;
    if (best == std::string::npos)
        return false;
    Label l{text.substr(0, best), text.substr(best + 1), scale};
    if (std::max(TextWidth(l.first, scale), TextWidth(l.second, scale)) > width ||
        2 * kGlyphHeight * scale + scale + 1 > height)
        return false;
    *out = l;
    return true;
}

// Wide plates: the emblem takes a square at the left.
int WideGlyph(int height) {
    return std::max(8, height - 12);
}
int WideTextRoom(int width, int height, bool glyph) {
    return width - (glyph ? WideGlyph(height) + 6 : 0) - 12;
}

// The one label scale of a class's start-screen buttons: the largest at which
// every label fits, on one line or two.
int MenuScale(const std::vector<ArtItem>& items) {
    for (int s = 2; s > 1; --s) {
        bool all = true;
        for (const ArtItem& it : items) {
            if (it.style != "menu")
                continue;
            Label l;
            all = all &&
                  SplitToFit(Upper(it.label), WideTextRoom(it.width, it.height, it.glyph != "-"),
                             it.height - 8, s, &l);
        }
        if (all)
            return s;
    }
    return 1;
}

// A plate with emblem above and label below (tall buttons) or emblem left and
// label right (wide buttons).
void Plate(Canvas& c, const ArtItem& it, uint8_t background, bool tall, int wideScale = 0) {
    const Look l = LookFor(it.state);
    c.FillRect(0, 0, c.Width(), c.Height(), background);
    const int r = std::max(2, std::min(c.Width(), c.Height()) / 6);
    static Look current;
    current = l;
    c.RoundRect(
        0, 0, c.Width(), c.Height(), r, [](double t) { return RampFor(current, t); }, 0.0, 1.0);
    c.RoundFrame(0, 0, c.Width(), c.Height(), r, l.edge);
    if (it.state == "alt" || it.state == "hover" || it.state == "hi")
        c.RoundFrame(1, 1, c.Width() - 2, c.Height() - 2, std::max(1, r - 1), l.edge);
    if (it.state == "focus")
        c.RoundFrame(2, 2, c.Width() - 4, c.Height() - 4, std::max(1, r - 2), Brass(0.8));
    const std::string label = it.label == "-" ? "" : Upper(it.label);
    const bool hasGlyph = it.glyph != "-";
    const int s = l.shift;
    if (tall) {
        // Small buttons letter at scale 1, closing up the letters when a word is long.
        int gap = 1;
        if (TextWidth(label, 1, 1) > c.Width() - 4)
            gap = 0;
        const int textH = label.empty() ? 0 : kGlyphHeight;
        const double room = c.Height() - textH - (label.empty() ? 6 : 9);
        if (hasGlyph)
            Emblem(c, it.glyph, c.Width() / 2.0 + s, 3 + room / 2 + s,
                   std::min<double>(room, c.Width() - 12), l.ink, RampFor(l, 0.4));
        if (!label.empty())
            c.TextCentred(c.Width() / 2 + s, c.Height() - textH - 4 + s, label, 1, l.text, gap);
        return;
    }
    const int g = hasGlyph ? WideGlyph(c.Height()) : 0;
    Label text;
    const int room = WideTextRoom(c.Width(), c.Height(), hasGlyph);
    if (wideScale > 0) {
        if (!SplitToFit(label, room, c.Height() - 8, wideScale, &text))
            text = {label, "", 1};
    } else {
        text = {label, "", FitScale(label, room, c.Height() - 10, 3)};
    }
    const int scale = text.scale;
    const int textW = std::max(TextWidth(text.first, scale), TextWidth(text.second, scale));
    const int total = g + (hasGlyph && !label.empty() ? 6 : 0) + textW;
    int x = (c.Width() - total) / 2 + s;
    if (hasGlyph) {
        Emblem(c, it.glyph, x + g / 2.0, c.Height() / 2.0 + s, g, l.ink, RampFor(l, 0.5));
        x += g + 6;
    }
    if (label.empty())
        return;
    if (text.second.empty()) {
        c.Text(x, (c.Height() - kGlyphHeight * scale) / 2 + s, text.first, scale, l.text);
    } else {
        const int blockH = 2 * kGlyphHeight * scale + scale + 1;
        const int y = (c.Height() - blockH) / 2 + s;
        c.Text(x, y, text.first, scale, l.text);
        c.Text(x, y + kGlyphHeight * scale + scale + 1, text.second, scale, l.text);
    }
}

void Screen(Canvas& c, const ArtItem& it, const std::vector<ArtItem>& items,
            const std::map<int, Placement>& layout) {
    const int w = c.Width(), h = c.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.Set(x, y, ScreenBackground(x, y, w, h));
    const double k = w / 640.0;
    // A brass globe low on the right and the title low on the left.
    const double gx = 420 * k, gy = 330 * k, gr = 62 * k;
    c.Disc(gx, gy, gr, Slate(0.30));
    for (int m = -2; m <= 2; ++m) {
        const double rx = gr * std::cos(m * kPi / 6);
        for (int a = 0; a < 720; ++a) {
            const double t = a * kPi / 360;
            c.Set(static_cast<int>(gx + rx * std::sin(t) * (m < 0 ? -1 : 1)),
                  static_cast<int>(gy + gr * std::cos(t)), Brass(0.55));
        }
    }
    for (int p = -2; p <= 2; ++p) {
        const double yy = gy + gr * std::sin(p * kPi / 6);
        const double half = gr * std::cos(p * kPi / 6);
        c.Line(gx - half, yy, gx + half, yy, 1, Brass(0.55));
    }
    c.Ring(gx, gy, gr + 3 * k, 2.5 * k, Brass(0.8));
    const int titleScale = std::max(2, static_cast<int>(std::lround(4 * k)));
    const std::string title = Upper(it.label);
    const int tx = static_cast<int>(40 * k), ty = static_cast<int>(300 * k);
    c.Text(tx + titleScale / 2, ty + titleScale / 2, title, titleScale, Slate(0.05));
    c.Text(tx, ty, title, titleScale, Brass(0.85));
    const int subScale = std::max(1, titleScale / 2);
    c.Text(tx, ty + kGlyphHeight * titleScale + 8 * subScale, "MULTIMEDIA ENCYCLOPEDIA", subScale,
           Cream(0.85));
    c.FillRect(tx, ty + kGlyphHeight * titleScale + 4 * subScale, TextWidth(title, titleScale),
               std::max(1, subScale), Brass(0.6));
    // Each button at rest where it stands; the library's button pictures are
    // their highlighted faces.
    for (const ArtItem& b : items) {
        if (b.style != "menu" || b.state != "hi")
            continue;
        auto at = layout.find(b.id);
        if (at == layout.end())
            continue;
        ArtItem rest = b;
        rest.state = "face";
        c.Blit(Paint(rest, items, layout), at->second.x, at->second.y);
    }
}

} // namespace

uint8_t ScreenBackground(int x, int y, int width, int height) {
    // A deep slate sky, lighter towards the bottom, with a faint diagonal weave.
    const double t = 0.04 + 0.20 * y / std::max(1, height - 1);
    const bool weave = ((x + y) % 24 == 0) || ((x - y + 4800) % 24 == 0);
    (void)width;
    return Slate(weave ? t + 0.03 : t);
}

void Emblem(Canvas& c, const std::string& g, double cx, double cy, double size, uint8_t ink,
            uint8_t paper) {
    const double s = std::max(4.0, size);
    const double h = s / 2;
    const double t = std::max(1.0, s / 9);
    if (g == "search") {
        c.Ring(cx - h * 0.2, cy - h * 0.2, h * 0.55, t * 1.3, ink);
        c.Line(cx + h * 0.2, cy + h * 0.2, cx + h * 0.8, cy + h * 0.8, t * 1.6, ink);
    } else if (g == "book") {
        c.FillRect(static_cast<int>(cx - h * 0.8), static_cast<int>(cy - h * 0.6),
                   static_cast<int>(h * 0.75), static_cast<int>(h * 1.3), ink);
        c.FillRect(static_cast<int>(cx + h * 0.05), static_cast<int>(cy - h * 0.6),
                   static_cast<int>(h * 0.75), static_cast<int>(h * 1.3), ink);
        c.Line(cx, cy - h * 0.6, cx, cy + h * 0.7, 1, paper);
    } else if (g == "back" || g == "forward") {
        const double d = g == "back" ? -1 : 1;
        c.Triangle(cx + d * h * 0.8, cy, cx - d * h * 0.1, cy - h * 0.7, cx - d * h * 0.1,
                   cy + h * 0.7, ink);
        c.FillRect(static_cast<int>(cx - (d > 0 ? h * 0.8 : -h * 0.1)),
                   static_cast<int>(cy - h * 0.25), static_cast<int>(h * 0.7),
                   static_cast<int>(h * 0.5), ink);
    } else if (g == "page") {
        c.FillRect(static_cast<int>(cx - h * 0.6), static_cast<int>(cy - h * 0.8),
                   static_cast<int>(h * 1.2), static_cast<int>(h * 1.6), ink);
        for (int i = 0; i < 4; ++i)
            c.Line(cx - h * 0.4, cy - h * 0.45 + i * h * 0.35, cx + h * 0.4,
                   cy - h * 0.45 + i * h * 0.35, 1, paper);
    } else if (g == "time") {
        c.Triangle(cx - h * 0.6, cy - h * 0.8, cx + h * 0.6, cy - h * 0.8, cx, cy, ink);
        c.Triangle(cx - h * 0.6, cy + h * 0.8, cx + h * 0.6, cy + h * 0.8, cx, cy, ink);
    } else if (g == "atlas") {
        c.Disc(cx, cy, h * 0.8, ink);
        c.Line(cx - h * 0.8, cy, cx + h * 0.8, cy, 1, paper);
        c.Ring(cx, cy, h * 0.8, 1, paper);
        for (double k : {-0.4, 0.4})
            c.Line(cx + h * k, cy - h * 0.7, cx + h * k, cy + h * 0.7, 1, paper);
    } else if (g == "wander") {
        c.Line(cx - h * 0.8, cy + h * 0.6, cx - h * 0.2, cy - h * 0.1, t * 1.4, ink);
        c.Line(cx - h * 0.2, cy - h * 0.1, cx + h * 0.2, cy + h * 0.3, t * 1.4, ink);
        c.Line(cx + h * 0.2, cy + h * 0.3, cx + h * 0.8, cy - h * 0.6, t * 1.4, ink);
        c.Disc(cx + h * 0.8, cy - h * 0.6, t * 1.4, ink);
    } else if (g == "plus") {
        c.FillRect(static_cast<int>(cx - h * 0.2), static_cast<int>(cy - h * 0.75),
                   static_cast<int>(h * 0.4 + 1), static_cast<int>(h * 1.5), ink);
        c.FillRect(static_cast<int>(cx - h * 0.75), static_cast<int>(cy - h * 0.2),
                   static_cast<int>(h * 1.5), static_cast<int>(h * 0.4 + 1), ink);
    } else if (g == "kit") {
        c.FillRect(static_cast<int>(cx - h * 0.8), static_cast<int>(cy - h * 0.3),
                   static_cast<int>(h * 1.6), static_cast<int>(h * 1.0), ink);
        c.Frame(static_cast<int>(cx - h * 0.35), static_cast<int>(cy - h * 0.7),
                static_cast<int>(h * 0.7), static_cast<int>(h * 0.5), ink, static_cast<int>(t));
    } else if (g == "home") {
        c.Triangle(cx - h * 0.9, cy - h * 0.05, cx + h * 0.9, cy - h * 0.05, cx, cy - h * 0.85,
                   ink);
        c.FillRect(static_cast<int>(cx - h * 0.6), static_cast<int>(cy - h * 0.1),
                   static_cast<int>(h * 1.2), static_cast<int>(h * 0.9), ink);
        c.FillRect(static_cast<int>(cx - h * 0.15), static_cast<int>(cy + h * 0.3),
                   static_cast<int>(h * 0.3 + 1), static_cast<int>(h * 0.5), paper);
    } else if (g == "stop") {
        c.Disc(cx, cy, h * 0.8, Red(0.55));
        c.Ring(cx, cy, h * 0.8, 1, ink);
        c.FillRect(static_cast<int>(cx - h * 0.5), static_cast<int>(cy - h * 0.12),
                   static_cast<int>(h), static_cast<int>(h * 0.24 + 1), named::kWhite);
    } else if (g == "print") {
        c.FillRect(static_cast<int>(cx - h * 0.8), static_cast<int>(cy - h * 0.2),
                   static_cast<int>(h * 1.6), static_cast<int>(h * 0.7), ink);
        c.FillRect(static_cast<int>(cx - h * 0.5), static_cast<int>(cy - h * 0.8),
                   static_cast<int>(h), static_cast<int>(h * 0.5), ink);
        c.FillRect(static_cast<int>(cx - h * 0.5), static_cast<int>(cy + h * 0.3),
                   static_cast<int>(h), static_cast<int>(h * 0.5), paper);
    } else if (g == "note") {
        c.Triangle(cx - h * 0.7, cy - h * 0.7, cx + h * 0.7, cy - h * 0.7, cx - h * 0.7,
                   cy + h * 0.7, ink);
        c.Triangle(cx + h * 0.7, cy - h * 0.7, cx + h * 0.7, cy + h * 0.2, cx - h * 0.7,
                   cy + h * 0.7, ink);
        c.Triangle(cx + h * 0.7, cy + h * 0.2, cx + h * 0.2, cy + h * 0.7, cx - h * 0.7,
                   cy + h * 0.7, ink);
    } else if (g == "marker") {
        c.Line(cx - h * 0.6, cy + h * 0.6, cx + h * 0.5, cy - h * 0.5, t * 2.4, ink);
        c.FillRect(static_cast<int>(cx - h * 0.9), static_cast<int>(cy + h * 0.7),
                   static_cast<int>(h * 1.8), static_cast<int>(t), Brass(0.9));
    } else if (g == "gear") {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            c.Disc(cx + std::cos(a) * h * 0.7, cy + std::sin(a) * h * 0.7, h * 0.18, ink);
        }
        c.Disc(cx, cy, h * 0.6, ink);
        c.Disc(cx, cy, h * 0.22, paper);
    } else if (g == "close") {
        c.Line(cx - h * 0.5, cy - h * 0.5, cx + h * 0.5, cy + h * 0.5, t * 1.6, ink);
        c.Line(cx + h * 0.5, cy - h * 0.5, cx - h * 0.5, cy + h * 0.5, t * 1.6, ink);
    } else if (g == "update") {
        c.Ring(cx, cy, h * 0.7, t * 1.4, ink);
        c.Triangle(cx + h * 0.45, cy - h * 0.05, cx + h * 0.95, cy - h * 0.05, cx + h * 0.7,
                   cy + h * 0.4, ink);
    } else if (g == "media" || g == "film" || g == "video") {
        c.FillRect(static_cast<int>(cx - h * 0.8), static_cast<int>(cy - h * 0.6),
                   static_cast<int>(h * 1.6), static_cast<int>(h * 1.2), ink);
        if (g == "video") {
            c.Triangle(cx - h * 0.25, cy - h * 0.35, cx - h * 0.25, cy + h * 0.35, cx + h * 0.4, cy,
                       paper);
        } else {
            for (int i = 0; i < 4; ++i) {
                c.Set(static_cast<int>(cx - h * 0.6 + i * h * 0.4), static_cast<int>(cy - h * 0.45),
                      paper);
                c.Set(static_cast<int>(cx - h * 0.6 + i * h * 0.4), static_cast<int>(cy + h * 0.4),
                      paper);
            }
            c.FillRect(static_cast<int>(cx - h * 0.45), static_cast<int>(cy - h * 0.25),
                       static_cast<int>(h * 0.9), static_cast<int>(h * 0.5), paper);
        }
    } else if (g == "mark") {
        for (int i = 0; i < 5; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / 5;
            c.Triangle(cx, cy, cx + std::cos(a) * h * 0.9, cy + std::sin(a) * h * 0.9,
                       cx + std::cos(a + 0.6) * h * 0.35, cy + std::sin(a + 0.6) * h * 0.35, ink);
            c.Triangle(cx, cy, cx + std::cos(a) * h * 0.9, cy + std::sin(a) * h * 0.9,
                       cx + std::cos(a - 0.6) * h * 0.35, cy + std::sin(a - 0.6) * h * 0.35, ink);
        }
    } else if (g == "sail") {
        c.Triangle(cx - h * 0.1, cy - h * 0.85, cx - h * 0.1, cy + h * 0.3, cx + h * 0.6,
                   cy + h * 0.3, ink);
        c.Triangle(cx - h * 0.9, cy + h * 0.45, cx + h * 0.9, cy + h * 0.45, cx + h * 0.5,
                   cy + h * 0.8, ink);
        c.FillRect(static_cast<int>(cx - h * 0.9), static_cast<int>(cy + h * 0.45),
                   static_cast<int>(h * 1.4), static_cast<int>(h * 0.36), ink);
    } else if (g == "menu") {
        for (int i = -1; i <= 1; ++i)
            c.FillRect(static_cast<int>(cx - h * 0.7), static_cast<int>(cy + i * h * 0.5 - t / 2),
                       static_cast<int>(h * 1.4), static_cast<int>(t * 1.5), ink);
    } else if (g == "exit") {
        c.Frame(static_cast<int>(cx - h * 0.8), static_cast<int>(cy - h * 0.8),
                static_cast<int>(h * 1.0), static_cast<int>(h * 1.6), ink, static_cast<int>(t));
        c.Triangle(cx + h * 0.9, cy, cx + h * 0.3, cy - h * 0.45, cx + h * 0.3, cy + h * 0.45, ink);
        c.Line(cx - h * 0.3, cy, cx + h * 0.4, cy, t * 1.4, ink);
    } else if (g == "ruler") {
        c.FillRect(static_cast<int>(cx - h * 0.9), static_cast<int>(cy - h * 0.3),
                   static_cast<int>(h * 1.8), static_cast<int>(h * 0.6), ink);
        for (int i = 0; i < 5; ++i)
            c.Line(cx - h * 0.7 + i * h * 0.35, cy - h * 0.3, cx - h * 0.7 + i * h * 0.35, cy, 1,
                   paper);
    } else if (g == "picture") {
        c.FillRect(static_cast<int>(cx - h * 0.8), static_cast<int>(cy - h * 0.65),
                   static_cast<int>(h * 1.6), static_cast<int>(h * 1.3), ink);
        c.Triangle(cx - h * 0.7, cy + h * 0.55, cx - h * 0.1, cy - h * 0.25, cx + h * 0.4,
                   cy + h * 0.55, paper);
        c.Disc(cx + h * 0.4, cy - h * 0.3, h * 0.15, paper);
    } else if (g == "bubble") {
        c.Ring(cx, cy, h * 0.85, t * 1.2, ink);
        c.Ring(cx, cy, h * 0.45, t, ink);
        c.Disc(cx - h * 0.3, cy - h * 0.35, t, ink);
    } else if (g == "sound" || g == "speaker") {
        c.FillRect(static_cast<int>(cx - h * 0.8), static_cast<int>(cy - h * 0.25),
                   static_cast<int>(h * 0.4), static_cast<int>(h * 0.5), ink);
        c.Triangle(cx - h * 0.45, cy - h * 0.25, cx + h * 0.1, cy - h * 0.75, cx + h * 0.1,
                   cy + h * 0.75, ink);
        c.Triangle(cx - h * 0.45, cy + h * 0.25, cx - h * 0.45, cy - h * 0.25, cx + h * 0.1,
                   cy + h * 0.75, ink);
        for (double r : {0.45, 0.75}) {
            c.Line(cx + h * 0.2 + h * r * 0.5, cy - h * r, cx + h * 0.2 + h * r, cy, 1, ink);
            c.Line(cx + h * 0.2 + h * r, cy, cx + h * 0.2 + h * r * 0.5, cy + h * r, 1, ink);
        }
    } else if (g == "folder" || g == "folderopen") {
        c.FillRect(static_cast<int>(cx - h * 0.85), static_cast<int>(cy - h * 0.6),
                   static_cast<int>(h * 0.7), static_cast<int>(h * 0.3), ink);
        c.FillRect(static_cast<int>(cx - h * 0.85), static_cast<int>(cy - h * 0.4),
                   static_cast<int>(h * 1.7), static_cast<int>(h * 1.1), ink);
        if (g == "folderopen")
            c.Triangle(cx - h * 0.6, cy - h * 0.1, cx + h * 1.0, cy - h * 0.1, cx + h * 0.7,
                       cy + h * 0.7, paper);
    } else if (g == "bullet") {
        c.Disc(cx, cy, h * 0.4, ink);
    } else if (g == "chart") {
        for (int i = 0; i < 3; ++i) {
            const double bh = h * (0.6 + 0.45 * i);
            c.FillRect(static_cast<int>(cx - h * 0.8 + i * h * 0.6),
                       static_cast<int>(cy + h * 0.8 - bh), static_cast<int>(h * 0.45),
                       static_cast<int>(bh), ink);
        }
    } else if (g == "emblem") {
        c.Disc(cx, cy, h * 0.95, Slate(0.28));
        c.Ring(cx, cy, h * 0.95, std::max(1.0, h / 8), Brass(0.8));
        c.Ring(cx, cy, h * 0.5, std::max(1.0, h / 10), Brass(0.7));
        c.Line(cx - h * 0.8, cy, cx + h * 0.8, cy, 1, Brass(0.6));
        c.Line(cx, cy - h * 0.8, cx, cy + h * 0.8, 1, Brass(0.6));
    }
}

Canvas Paint(const ArtItem& it, const std::vector<ArtItem>& classItems,
             const std::map<int, Placement>& layout) {
    Canvas c(it.width, it.height, 0);
    if (it.style == "screen") {
        Screen(c, it, classItems, layout);
    } else if (it.style == "caption") {
        // Drawn over the screen at its place, so it carries the screen's background.
        const ArtItem* screen = nullptr;
        for (const ArtItem& s : classItems)
            if (s.style == "screen")
                screen = &s;
        const auto at = layout.count(it.id) ? layout.at(it.id) : Placement{};
        for (int y = 0; y < it.height; ++y)
            for (int x = 0; x < it.width; ++x)
                c.Set(x, y,
                      screen ? ScreenBackground(at.x + x, at.y + y, screen->width, screen->height)
                             : Slate(0.05));
        const std::string text = Upper(it.label);
        const int scale = FitScale(text, it.width - 8, it.height - 8, 6);
        const int w = TextWidth(text, scale);
        c.Text(4 + scale / 2, 2 + scale / 2, text, scale, Slate(0.02));
        c.Text(4, 2, text, scale, Brass(0.88));
        c.FillRect(4, it.height - std::max(2, scale / 2) - 1,
                   std::min(it.width - 8, w + it.width / 4), std::max(2, scale / 2), Brass(0.6));
    } else if (it.style == "menu") {
        // Over the screen's background at its place, so the rounded corners blend in.
        const ArtItem* screen = nullptr;
        for (const ArtItem& s : classItems)
            if (s.style == "screen")
                screen = &s;
        const auto at = layout.count(it.id) ? layout.at(it.id) : Placement{};
        ArtItem look = it;
        if (look.state == "face")
            look.state = "up";
        Canvas plate(it.width, it.height);
        Plate(plate, look, 0, false, MenuScale(classItems));
        for (int y = 0; y < it.height; ++y)
            for (int x = 0; x < it.width; ++x)
                c.Set(x, y,
                      plate.Get(x, y) ? plate.Get(x, y)
                      : screen ? ScreenBackground(at.x + x, at.y + y, screen->width, screen->height)
                               : Slate(0.1));
    } else if (it.style == "tool") {
        Plate(c, it, named::kToolbarBrush, true);
    } else if (it.style == "kit") {
        Plate(c, it, named::kToolbarFill, true);
    } else if (it.style == "strip") {
        const int frames = 8;
        const int fw = it.width / frames;
        for (int f = 0; f < frames; ++f) {
            ArtItem frame = it;
            frame.width = fw;
            frame.state = "up";
            frame.label = it.label;
            Canvas one(fw, it.height);
            Plate(one, frame, named::kToolbarBrush, true);
            if (it.state == "online") {
                const double a = f * 2 * kPi / frames;
                one.Disc(fw / 2.0 + std::cos(a) * fw * 0.3,
                         it.height * 0.38 + std::sin(a) * it.height * 0.22,
                         std::max(1.5, fw / 14.0), Green(0.85));
            } else {
                // A filling bar across the emblem's foot, clear of the label.
                const int barW = fw - 12;
                const int barY = it.height - kGlyphHeight - 12;
                one.FillRect(6, barY, barW, 4, Slate(0.15));
                one.Frame(6, barY, barW, 4, Slate(0.7));
                one.FillRect(7, barY + 1, (barW - 2) * (f + 1) / frames, 2, Green(0.85));
            }
            c.Blit(one, f * fw, 0);
        }
    } else if (it.style == "close") {
        c.FillRect(0, 0, it.width, it.height, named::kCaptionBar);
        const bool down = it.state == "sel";
        c.FillRect(1, 1, it.width - 2, it.height - 2, down ? Slate(0.22) : Slate(0.4));
        c.Frame(0, 0, it.width, it.height, down ? Slate(0.1) : Slate(0.7));
        Emblem(c, "close", it.width / 2.0 + (down ? 1 : 0), it.height / 2.0 + (down ? 1 : 0),
               it.width * 0.9, Cream(0.95), Slate(0.4));
    } else if (it.style == "plate" || it.style == "wizard") {
        Plate(c, it, named::kBorder, it.style == "wizard");
    } else if (it.style == "frame") {
        const uint8_t edge = it.state == "focus"   ? Brass(0.85)
                             : it.state == "hover" ? Cream(0.95)
                                                   : Slate(0.55);
        c.FillRect(0, 0, it.width, it.height, Cream(0.9));
        c.Frame(0, 0, it.width, it.height, edge, it.state == "up" ? 1 : 2);
        c.Frame(3, 3, it.width - 6, it.height - 6, Slate(0.45));
    } else if (it.style == "icon") {
        c.FillRect(0, 0, it.width, it.height, named::kWhite);
        Emblem(c, it.glyph, it.width / 2.0, it.height / 2.0, it.width - 2, Slate(0.3),
               named::kWhite);
    } else if (it.style == "mark") {
        const uint8_t back = it.state == "sel" ? Slate(0.35) : named::kWhite;
        const uint8_t ink = it.state == "sel" ? named::kWhite : Slate(0.35);
        c.FillRect(0, 0, it.width, it.height, back);
        c.Line(it.width / 2.0, 2, it.width / 2.0, it.height - 6, 2, ink);
        c.Triangle(it.width / 2.0 - 5, it.height - 7, it.width / 2.0 + 5, it.height - 7,
                   it.width / 2.0, it.height - 2, ink);
        c.FillRect(3, it.height - 2, it.width - 6, 1, ink);
    } else if (it.style == "dot") {
        c.FillRect(0, 0, it.width, it.height, named::kBorder);
        c.Disc(it.width / 2.0, it.height / 2.0, it.width / 2.0 - 0.5, named::kWhite);
        c.Ring(it.width / 2.0, it.height / 2.0, it.width / 2.0 - 0.5, 1.2, Slate(0.35));
        if (it.state == "sel")
            c.Disc(it.width / 2.0, it.height / 2.0, it.width / 4.0, Slate(0.25));
    } else if (it.style == "drop") {
        c.FillRect(0, 0, it.width, it.height, Grey(0.8));
        c.Frame(0, 0, it.width, it.height, Grey(0.4));
        c.Triangle(3, it.height / 2.0 - 2, it.width - 3, it.height / 2.0 - 2, it.width / 2.0,
                   it.height / 2.0 + 3, Slate(0.2));
    } else if (it.style == "splash") {
        for (int y = 0; y < it.height; ++y)
            for (int x = 0; x < it.width; ++x)
                c.Set(x, y, ScreenBackground(x, y, it.width, it.height));
        c.Frame(6, 6, it.width - 12, it.height - 12, Brass(0.6), 2);
        const std::string title = Upper(it.label);
        const int scale = FitScale(title, it.width - 60, it.height / 4, 5);
        c.Ring(it.width / 2.0, it.height * 0.34, it.height * 0.17, 3, Brass(0.8));
        c.Line(it.width / 2.0 - it.height * 0.17, it.height * 0.34,
               it.width / 2.0 + it.height * 0.17, it.height * 0.34, 1, Brass(0.6));
        c.TextCentred(it.width / 2, static_cast<int>(it.height * 0.58), title, scale, Brass(0.88));
        c.TextCentred(it.width / 2, static_cast<int>(it.height * 0.58) + kGlyphHeight * scale + 10,
                      "MULTIMEDIA ENCYCLOPEDIA", 2, Cream(0.85));
        c.TextCentred(it.width / 2, it.height - 30, "STARTING...", 1, Cream(0.7));
    } else if (it.style == "banner") {
        c.FillRect(0, 0, it.width, it.height, named::kBorder);
        const std::string text = Upper(it.label);
        const int scale = FitScale(text, it.width - 16, it.height - 14, 4);
        c.TextCentred(it.width / 2 + 1, (it.height - kGlyphHeight * scale) / 2 - 2, text, scale,
                      Slate(0.7));
        c.TextCentred(it.width / 2, (it.height - kGlyphHeight * scale) / 2 - 3, text, scale,
                      Slate(0.2));
        c.FillRect(it.width / 6, it.height - 6, it.width * 2 / 3, 2, Brass(0.6));
    }
    return c;
}

} // namespace ovart
