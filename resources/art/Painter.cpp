#include "resources/art/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

#include "resources/art/Emblem.h"
#include "resources/art/Palettes.h"

namespace ovart {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Large pictures, and small round ones, are drawn this much larger and averaged down.
constexpr int kSmooth = 3;

struct Look {
    double top, bottom; // slate ramp
    uint8_t edge, ink, text;
    double shift;
    bool doubleEdge;
};

Look LookFor(const std::string& state) {
    if (state == "sel")
        return {0.12, 0.28, Brass(0.55), Brass(0.9), Cream(0.95), 1, false};
    if (state == "hover" || state == "hi")
        return {0.50, 0.32, Brass(0.85), Cream(1.0), named::kWhite, 0, true};
    if (state == "alt")
        return {0.22, 0.34, Brass(0.75), Brass(0.95), Brass(0.95), 1, true};
    if (state == "dis")
        return {0.36, 0.30, Grey(0.55), Grey(0.62), named::kDisabledText, 0, false};
    if (state == "focus")
        return {0.40, 0.24, Cream(0.95), Cream(0.9), Cream(0.95), 0, false};
    return {0.40, 0.24, Slate(0.62), Cream(0.85), Cream(0.92), 0, false};
}

// Typewriter quotes become the typeset ones of the faces' code page.
std::string Typeset(const std::string& label) {
    if (label == "-")
        return "";
    std::string out = label;
    for (char& ch : out)
        if (ch == '\'')
            ch = '\x92';
    return out;
}

// A label on one line, or on two split at the blank nearest the middle.
struct Label {
    std::vector<std::string> lines;
    Font font;
    double Pitch() const { return std::round(font.size * 1.08); }
};

std::optional<Label> FitLabel(const Canvas& c, const std::string& text, const Font& f, double width,
                              double height) {
    Label one{{text}, f};
    if (c.TextWidth(text, f) <= width && c.CapHeight(f) <= height)
        return one;
    size_t best = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ' ' &&
            (best == std::string::npos || std::labs(long(i) - long(text.size() / 2)) <
                                              std::labs(long(best) - long(text.size() / 2))))
            best = i;
    if (best == std::string::npos)
        return std::nullopt;
    Label two{{text.substr(0, best), text.substr(best + 1)}, f};
    if (std::max(c.TextWidth(two.lines[0], f), c.TextWidth(two.lines[1], f)) > width ||
        two.Pitch() + c.CapHeight(f) > height)
        return std::nullopt;
    return two;
}

double LabelWidth(const Canvas& c, const Label& l) {
    double w = 0;
    for (const std::string& line : l.lines)
        w = std::max(w, c.TextWidth(line, l.font));
    return w;
}

// Lines left-aligned at x (or centred on x), the block's capitals centred on cy.
void DrawLabel(Canvas& c, const Label& l, double x, double cy, uint8_t ink,
               std::optional<uint8_t> shadow, bool centred) {
    const double first = cy - l.Pitch() * (l.lines.size() - 1) / 2.0;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const double y = first + l.Pitch() * i;
        const double lx = centred ? x - c.TextWidth(l.lines[i], l.font) / 2 : x;
        if (shadow)
            c.TextMiddle(lx + 1, y + 1, l.lines[i], l.font, *shadow);
        c.TextMiddle(lx, y, l.lines[i], l.font, ink);
    }
}

// The body of a button: a rounded slate plate with a lit top and its edge.
void PlateBody(Canvas& c, const Look& l, double r) {
    const double w = c.Width(), h = c.Height();
    c.RoundRect(0, 0, w, h, r, Slate, l.top, l.bottom);
    if (h >= 20)
        c.RoundRect(2, 2, w - 4, std::round(h * 0.42), std::max(1.0, r - 2), Slate, l.top + 0.08,
                    l.top + 0.02);
    c.RoundFrame(0, 0, w, h, r, l.edge);
    if (l.doubleEdge)
        c.RoundFrame(1, 1, w - 2, h - 2, std::max(1.0, r - 1), l.edge);
}

// A tall button: the emblem above, the label below.
void TallPlate(Canvas& c, const ArtItem& it) {
    const Look l = LookFor(it.state);
    const double w = c.Width(), h = c.Height();
    PlateBody(c, l, std::max(2.0, std::floor(std::min(w, h) / 6)));
    if (it.state == "focus")
        c.RoundFrame(2, 2, w - 4, h - 4, 2, Brass(0.8));
    const std::string label = Typeset(it.label);
    Font f{kSans, std::clamp(std::round(h * 0.2), 9.0, 13.0)};
    while (f.size > 8 && c.TextWidth(label, f) > w - 4)
        f.size -= 1;
    const double cap = label.empty() ? 0 : c.CapHeight(f);
    const double textCy = h - 4 - cap / 2 - std::max(0.0, f.size * 0.22);
    const double top = 3, bottom = label.empty() ? h - 3 : textCy - cap / 2 - 3;
    const double room = std::min(bottom - top, w - 12);
    if (it.glyph != "-")
        Emblem(c, it.glyph, w / 2 + l.shift, (top + bottom) / 2 + l.shift, room, l.ink,
               Slate((l.top + l.bottom) / 2));
    if (!label.empty())
        c.TextCentred(w / 2 + l.shift, textCy + l.shift, label, f, l.text);
}

// A wide button: the emblem at the left of the label, the two centred together.
void WidePlate(Canvas& c, const ArtItem& it, double radius, const Font& font) {
    const Look l = LookFor(it.state == "face" ? "up" : it.state);
    const double w = c.Width(), h = c.Height();
    PlateBody(c, l, radius);
    if (it.state == "focus")
        c.RoundFrame(2, 2, w - 4, h - 4, std::max(1.0, radius - 2), Brass(0.8));
    const std::string label = Typeset(it.label);
    const bool glyph = it.glyph != "-";
    const double pad = std::max(4.0, std::round(h * 0.2));
    const double g = glyph ? h - 2 * pad : 0;
    const double gap = glyph && !label.empty() ? std::round(h * 0.22) : 0;
    std::optional<Label> text;
    for (Font f = font; !text && f.size >= 7; f.size -= 0.5)
        text = FitLabel(c, label, f, w - g - gap - 2 * pad, h - 6);
    const double textW = text ? LabelWidth(c, *text) : 0;
    double x = std::round((w - g - gap - textW) / 2) + l.shift;
    const double cy = h / 2 + l.shift;
    if (glyph)
        Emblem(c, it.glyph, x + g / 2, cy, g, l.ink, Slate((l.top + l.bottom) / 2));
    x += g + gap;
    if (text)
        DrawLabel(c, *text, x, cy, l.text,
                  it.state == "dis" ? std::nullopt : std::optional(Slate(0.05)), false);
}

// A star field above `floor`, clear of a disc round (keepOutX, keepOutY); the
// same stars every build.
void Stars(Canvas& c, int count, double floor, double keepOutX, double keepOutY, double keepOutR) {
    uint32_t seed = 20010917;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 8) & 0xFFFF) / 65535.0;
    };
    const double w = c.Width();
    const double k = w / 640;
    for (int i = 0; i < count; ++i) {
        const double x = next() * w, y = next() * floor, bright = next(), size = next();
        if (std::hypot(x - keepOutX, y - keepOutY) < keepOutR || next() < 0.6 * y / floor ||
            x < 14 || y < 14 || x > w - 14)
            continue; // fewer and fainter towards the lit part, none at the edges
        c.Disc(x, y, (0.45 + 0.55 * size) * std::max(1.0, k * 0.8),
               Slate(0.40 + 0.45 * bright * (1 - 0.5 * y / floor)));
    }
}

// A night-blue field lit from (cx, cy), shaded smoothly between the ramp's entries.
void Field(Canvas& c, double cx, double cy, double inner, double outer) {
    const double w = c.Width(), h = c.Height();
    const double far =
        std::hypot(std::max(cx, w - cx), std::max(cy, h - cy)) + 2; // past the farthest corner
    // Rings, each painted once: a band a fraction of an entry wide.
    const int bands = 96;
    for (int i = bands; i > 0; --i) {
        const double f = i / static_cast<double>(bands);
        const ovres::Rgb rgb = SlateShade(inner + (outer - inner) * std::pow(f, 0.8));
        c.Shade(cx, cy, far * f, RGB(rgb.r, rgb.g, rgb.b), i > 1 ? far * (i - 1) / bands : 0);
    }
}

// A brass-mounted globe with its graticule.
void Globe(Canvas& c, double gx, double gy, double gr, double unit) {
    // The stand: a foot and a stem under the ring.
    c.Polygon({{gx - gr * 0.55, gy + gr + unit * 16},
               {gx + gr * 0.55, gy + gr + unit * 16},
               {gx + gr * 0.35, gy + gr + unit * 11},
               {gx - gr * 0.35, gy + gr + unit * 11}},
              Brass(0.45));
    c.FillRect(gx - gr * 0.35, gy + gr + unit * 11, gr * 0.7, unit * 1.2, Brass(0.7));
    c.FillRect(gx - unit * 2.5, gy + gr + unit * 4, unit * 5, unit * 7.5, Brass(0.55));
    // The sphere, lit from the upper left.
    c.Disc(gx, gy, gr, Slate(0.20));
    c.ClipDisc(gx, gy, gr);
    for (int i = 0; i < 48; ++i) {
        const double f = 1 - i / 48.0;
        const ovres::Rgb rgb = SlateShade(0.21 + 0.2 * (1 - f) * (1 - f));
        c.Shade(gx - gr * 0.35 * (1 - f), gy - gr * 0.4 * (1 - f), gr * (0.3 + 0.8 * f),
                RGB(rgb.r, rgb.g, rgb.b));
    }
    const double line = std::max(1.0, unit);
    for (double a : {30.0, 60.0}) {
        const double rx = gr * std::sin(a * kPi / 180);
        c.OvalRing(gx, gy, rx, gr, line, Brass(0.5));
        const double dy = gr * std::sin(a * kPi / 180);
        c.FillRect(gx - gr, gy - dy - line / 2, 2 * gr, line, Brass(0.5));
        c.FillRect(gx - gr, gy + dy - line / 2, 2 * gr, line, Brass(0.5));
    }
    c.FillRect(gx - line / 2, gy - gr, line, 2 * gr, Brass(0.5));
    c.FillRect(gx - gr, gy - line * 0.75, 2 * gr, line * 1.5, Brass(0.72));
    c.ClipNone();
    c.Ring(gx, gy, gr, line, Brass(0.6));
    // The meridian ring that holds it, with its pivots.
    c.Ring(gx, gy, gr + unit * 5, unit * 2.6, Brass(0.78));
    c.Ring(gx, gy, gr + unit * 5, unit * 0.8, Brass(0.95));
    c.Disc(gx, gy - gr - unit * 3.7, unit * 2.2, Brass(0.9));
    c.Disc(gx, gy + gr + unit * 3.7, unit * 2.2, Brass(0.9));
}

// The title block: the name in the serif face, a rule and the subtitle.
void Title(Canvas& c, double x, double baseTop, double size, const std::string& title,
           bool centred) {
    const Font name{kSerif, size, FW_BOLD};
    const Font sub{kSans, std::max(8.0, std::round(size * 0.25)), FW_NORMAL, false,
                   std::max(1.0, size * 0.07)};
    const std::string subtitle = "MULTIMEDIA ENCYCLOPEDIA";
    const double nameW = c.TextWidth(title, name), subW = c.TextWidth(subtitle, sub);
    const double nx = centred ? x - nameW / 2 : x;
    const double cy = baseTop + c.CapHeight(name) / 2;
    const double shadow = std::max(1.0, size / 24);
    c.TextMiddle(nx + shadow, cy + shadow, title, name, Slate(0.0));
    c.TextMiddle(nx, cy, title, name, Brass(0.85));
    const double ruleY = baseTop + c.CapHeight(name) + size * 0.28;
    const double ruleW = std::max(nameW, subW);
    const double rx = centred ? x - ruleW / 2 : x;
    c.FillRect(rx, ruleY, ruleW, std::max(1.0, size / 30), Brass(0.6));
    c.TextMiddle(centred ? x - subW / 2 : x, ruleY + size * 0.22 + c.CapHeight(sub) / 2, subtitle,
                 sub, Cream(0.85));
}

// The largest label size at which every start-screen button's label fits.
double MenuFontSize(const std::vector<ArtItem>& items) {
    const Canvas probe(1, 1, 0, kSmooth);
    double best = 0;
    for (const ArtItem& it : items) {
        if (it.style != "menu")
            continue;
        const double h = it.height, pad = std::max(4.0, std::round(h * 0.2));
        const double g = it.glyph != "-" ? h - 2 * pad : 0, gap = std::round(h * 0.22);
        double size = std::round(h * 0.4);
        while (size > 7 && !FitLabel(probe, Typeset(it.label), Font{kSans, size, FW_BOLD},
                                     it.width - g - gap - 2 * pad, h - 6))
            size -= 0.5;
        best = best == 0 ? size : std::min(best, size);
    }
    return best;
}

} // namespace

Painter::Painter(const std::vector<ArtItem>& classItems, const std::map<int, Placement>& layout)
    : m_items(classItems), m_layout(layout) {
    for (const ArtItem& s : m_items)
        if (s.style == "screen")
            m_screen = &s;
    m_menuFont = MenuFontSize(m_items);
}

Painter::~Painter() = default;

ovres::IndexedImage Painter::Paint(const ArtItem& item) {
    return Draw(item).Indexed();
}

Placement Painter::PlaceOf(const ArtItem& item) const {
    auto at = m_layout.find(item.id);
    if (at != m_layout.end())
        return at->second;
    // A face that stands in for a placed button (Update Now's) is drawn where it stands.
    for (const ArtItem& other : m_items)
        if (other.style == item.style && other.label == item.label && m_layout.count(other.id))
            return m_layout.at(other.id);
    return {};
}

const Canvas& Painter::Background() {
    if (!m_background) {
        const int w = m_screen ? m_screen->width : 640, h = m_screen ? m_screen->height : 480;
        const double k = w / 640.0;
        m_background = std::make_unique<Canvas>(w, h, 0, kSmooth);
        // The field is smooth by itself: drawn at its own size and enlarged.
        Canvas field(w, h);
        Field(field, 420 * k, 330 * k, 0.27, 0.035);
        m_background->Rescale(field);
        // The night sky above the title and the globe.
        Stars(*m_background, 220, 280 * k, 420 * k, 330 * k, 110 * k);
    }
    return *m_background;
}

Canvas Painter::MenuFace(const ArtItem& it) {
    const Placement at = PlaceOf(it);
    Canvas c(it.width, it.height, 0, kSmooth);
    c.BlitPart(Background(), at.x, at.y, it.width, it.height, 0, 0);
    c.Dither(at.x, at.y);
    WidePlate(c, it, std::round(it.height * 0.3), Font{kSans, m_menuFont, FW_BOLD});
    return c;
}

Canvas Painter::Draw(const ArtItem& it) {
    const int w = it.width, h = it.height;
    if (it.style == "screen") {
        Canvas c(w, h, 0, kSmooth);
        c.Blit(Background(), 0, 0);
        c.Dither(0, 0);
        const double k = w / 640.0;
        Globe(c, 420 * k, 330 * k, 62 * k, k);
        Title(c, 40 * k, 300 * k, 46 * k, Typeset(it.label), false);
        // Each button at rest where it stands; the library's button pictures are
        // their highlighted faces.
        for (const ArtItem& b : m_items) {
            if (b.style != "menu" || b.state != "hi" || !m_layout.count(b.id))
                continue;
            ArtItem rest = b;
            rest.state = "face";
            const Placement at = m_layout.at(b.id);
            c.Blit(MenuFace(rest), at.x, at.y);
        }
        return c;
    }
    if (it.style == "menu")
        return MenuFace(it);
    if (it.style == "caption") {
        const Placement at = PlaceOf(it);
        Canvas c(w, h, 0, kSmooth);
        c.BlitPart(Background(), at.x, at.y, w, h, 0, 0);
        c.Dither(at.x, at.y);
        const std::string text = Typeset(it.label);
        Font f{kSerif, std::round(h * 0.8), FW_BOLD, true};
        while (f.size > 8 && (c.TextWidth(text, f) > w - 14 || c.CapHeight(f) > h * 0.62))
            f.size -= 0.5;
        const double cy = h * 0.44, shadow = std::max(1.0, h / 24.0);
        c.TextMiddle(6 + shadow, cy + shadow, text, f, Slate(0.0));
        c.TextMiddle(6, cy, text, f, Brass(0.88));
        const double rule = std::max(1.0, std::round(h / 20.0));
        c.FillRect(6, h - rule - 3, std::min(w - 12.0, c.TextWidth(text, f) + w / 4.0), rule,
                   Brass(0.6));
        return c;
    }
    if (it.style == "splash") {
        Canvas c(w, h, 0, kSmooth);
        c.Dither(0, 0);
        Canvas field(w, h);
        Field(field, w / 2.0, h * 0.32, 0.27, 0.04);
        c.Rescale(field);
        Stars(c, 90, h * 0.5, w / 2.0, h * 0.27, h * 0.24);
        const double k = h / 300.0;
        c.Frame(6, 6, w - 12, h - 12, Brass(0.65), 1.5 * k);
        c.Frame(11, 11, w - 22, h - 22, Brass(0.4), 0.8 * k);
        Globe(c, w / 2.0, h * 0.27, h * 0.13, k * 0.7);
        Title(c, w / 2.0, h * 0.53, 50 * k, Typeset(it.label), true);
        c.TextCentred(w / 2.0, h - 30 * k, "Starting\x85", Font{kSans, 11 * k}, Cream(0.7));
        return c;
    }
    if (it.style == "places") {
        // The distance calculator's panel behind its pickers: the banner over
        // the pane's grey, and each unit beside the distance the pane writes
        // on the line at y 288 (miles from x 6 to 73, kilometres from 100 to
        // 160); the pane of the smallest screen ends soon below that line.
        // Entry 7 of the system colours is the pane's PALETTERGB(192, 192, 192).
        Canvas c(w, h, 7, kSmooth);
        ArtItem band = it;
        band.style = "banner";
        band.height = 28;
        c.Blit(Draw(band), 0, 0);
        const Font units{kSans, 13};
        c.TextMiddle(76, 295.5, "mi", units, Slate(0.2));
        c.TextMiddle(163, 295.5, "km", units, Slate(0.2));
        return c;
    }
    if (it.style == "banner") {
        Canvas c(w, h, named::kBorder, kSmooth);
        const std::string text = Typeset(it.label);
        Font f{kSerif, std::round(h * 0.56), FW_BOLD};
        while (f.size > 8 && c.TextWidth(text, f) > w - 80)
            f.size -= 0.5;
        const double tw = c.TextWidth(text, f), cy = h * 0.5;
        c.TextCentred(w / 2.0 + 1, cy + 1, text, f, Slate(0.75));
        c.TextCentred(w / 2.0, cy, text, f, Slate(0.18));
        // An ornament of rules and lozenges either side of the title.
        for (double d : {-1.0, 1.0}) {
            const double inner = w / 2.0 + d * (tw / 2 + 12), outer = w / 2.0 + d * (w / 2.0 - 14);
            c.FillRect(std::min(inner, outer), cy - 0.5, std::abs(outer - inner), 1, Brass(0.45));
            c.Polygon({{inner, cy - 4}, {inner + d * 4, cy}, {inner, cy + 4}, {inner - d * 4, cy}},
                      Brass(0.55));
        }
        return c;
    }
    if (it.style == "tool" || it.style == "kit" || it.style == "wizard") {
        Canvas c(w, h,
                 it.style == "kit"    ? named::kToolbarFill
                 : it.style == "tool" ? named::kToolbarBrush
                                      : named::kBorder);
        TallPlate(c, it);
        return c;
    }
    if (it.style == "strip") {
        // The Plus button's animations: frames side by side, in three rows
        // (normal, pointer over or checked, pressed), each the part of the
        // button that the frame covers with a light going round (online) or a
        // bar filling (a download running).
        struct Place {
            int fw, fh, x, y, bw, bh;
        };
        static const Place kPlaces[] = {
            {26, 28, 10, 11, 44, 44}, {29, 31, 8, 14, 44, 52}, {36, 39, 7, 18, 47, 68}};
        const bool online = it.state == "online";
        const int frames = online ? 3 : 12;
        Place at = kPlaces[0];
        for (const Place& p : kPlaces)
            if (p.fw * frames == w && p.fh * 3 == h)
                at = p;
        Canvas c(w, h, named::kToolbarBrush);
        const char* rows[] = {"up", "hover", "sel"};
        for (int row = 0; row < 3; ++row) {
            ArtItem face = it;
            face.style = "tool";
            face.state = rows[row];
            face.width = at.bw;
            face.height = at.bh;
            Canvas button(at.bw, at.bh, named::kToolbarBrush);
            TallPlate(button, face);
            const int shift = row == 2 ? 1 : 0;
            for (int f = 0; f < frames; ++f) {
                Canvas one(at.fw, at.fh, named::kToolbarBrush);
                one.BlitPart(button, at.x, at.y, at.fw, at.fh, 0, 0);
                if (online) {
                    const double a = -kPi / 2 + f * 2 * kPi / frames;
                    one.Disc(at.fw / 2.0 + shift + std::cos(a) * at.fw * 0.32,
                             at.fh / 2.0 + shift + std::sin(a) * at.fh * 0.32,
                             std::max(2.0, at.fw / 9.0), Green(0.9));
                } else {
                    const double barW = at.fw - 4, barY = at.fh - 6;
                    one.FillRect(2, barY, barW, 4, Slate(0.12));
                    one.Frame(2, barY, barW, 4, Slate(0.7));
                    one.FillRect(3, barY + 1, (barW - 2) * (f + 1) / frames, 2, Green(0.85));
                }
                c.Blit(one, f * at.fw, row * at.fh);
            }
        }
        return c;
    }
    if (it.style == "plate") {
        Canvas c(w, h, named::kBorder);
        WidePlate(c, it, std::max(3.0, std::floor(h / 4.0)),
                  Font{kSans, std::round(h * 0.5), FW_BOLD});
        return c;
    }
    if (it.style == "close") {
        Canvas c(w, h, named::kCaptionBar, kSmooth);
        const bool down = it.state == "sel";
        c.RoundRect(1, 1, w - 2, h - 2, 2, Slate, down ? 0.18 : 0.46, down ? 0.26 : 0.32);
        c.RoundFrame(0, 0, w, h, 2, down ? Slate(0.08) : Slate(0.72));
        Emblem(c, "close", w / 2.0 + (down ? 1 : 0), h / 2.0 + (down ? 1 : 0), w * 0.72,
               Cream(0.95), Slate(0.4));
        return c;
    }
    if (it.style == "spin") {
        // Square frames side by side, each a round button with the emblem and
        // a light that moves a quarter turn from one frame to the next.
        const int side = h, frames = std::max(1, w / h);
        Canvas c(w, h, named::kToolbarFill, kSmooth);
        for (int f = 0; f < frames; ++f) {
            Canvas one(side, side, named::kToolbarFill, kSmooth);
            const double r = side / 2.0 - 2, cx = side / 2.0, cy = side / 2.0;
            one.Disc(cx, cy, r + 1, Slate(0.15));
            one.Disc(cx, cy, r, Slate(0.45));
            one.Disc(cx, cy, r * 0.8, Slate(0.3));
            const double a = -kPi / 2 + f * 2 * kPi / frames;
            one.Disc(cx + std::cos(a) * r * 0.9, cy + std::sin(a) * r * 0.9, std::max(2.0, r / 6),
                     Green(0.9));
            Emblem(one, it.glyph, cx, cy, r * 1.1, Cream(0.95), Slate(0.3));
            c.Blit(one, f * side, 0);
        }
        return c;
    }
    if (it.style == "corner") {
        // The hub's corner picture: a lit globe on the night field.
        Canvas c(w, h, 0, kSmooth);
        Canvas field(w, h);
        Field(field, w * 0.55, h * 0.4, 0.3, 0.06);
        c.Rescale(field);
        Stars(c, 40, h * 0.8, w * 0.55, h * 0.4, w * 0.4);
        Globe(c, w * 0.55, h * 0.4, w * 0.3, w / 300.0);
        return c;
    }
    if (it.style == "notice") {
        // A framed card with the label word-wrapped in its upper part; the
        // window that shows it puts its buttons along the bottom.
        Canvas c(w, h, Cream(0.92), kSmooth);
        c.Frame(4, 4, w - 8, h - 8, Brass(0.6), 1.5);
        const Font f{kSans, 13, FW_BOLD};
        std::vector<std::string> lines(1);
        std::string word;
        std::istringstream words(Typeset(it.label));
        while (words >> word) {
            const std::string tried = lines.back().empty() ? word : lines.back() + " " + word;
            if (!lines.back().empty() && c.TextWidth(tried, f) > w - 48)
                lines.push_back(word);
            else
                lines.back() = tried;
        }
        double y = 36;
        for (const std::string& line : lines) {
            c.TextMiddle(24, y, line, f, Slate(0.2));
            y += 20;
        }
        return c;
    }
    if (it.style == "paper") {
        // Ruled paper: a faint line every eight pixels, a margin rule near the left.
        Canvas c(w, h, Cream(0.9));
        for (int y = 7; y < h; y += 8)
            c.FillRect(0, y, w, 1, Cream(0.75));
        c.FillRect(4, 0, 1, h, Brass(0.8));
        return c;
    }
    if (it.style == "frame") {
        const uint8_t edge = it.state == "focus"   ? Brass(0.8)
                             : it.state == "hover" ? Cream(0.95)
                                                   : Slate(0.55);
        Canvas c(w, h, Cream(0.9));
        c.Frame(0, 0, w, h, edge, it.state == "up" ? 1 : 2);
        c.Frame(3, 3, w - 6, h - 6, Slate(0.45));
        c.FillRect(4, 4, w - 8, 1, Cream(0.7));
        return c;
    }
    if (it.style == "film") {
        // A piece of film: a dark band with sprocket holes down both edges,
        // and what the piece does drawn on it.
        const bool dis = it.state == "dis", sel = it.state == "sel", hover = it.state == "hover";
        Canvas c(w, h, dis ? Slate(0.45) : sel ? Slate(0.1) : Slate(0.2));
        const uint8_t hole = dis ? Slate(0.6) : Cream(0.85);
        for (double y = 2; y + 3 <= h; y += 6) {
            c.FillRect(1, y, 3, 3, hole);
            c.FillRect(w - 4, y, 3, 3, hole);
        }
        const uint8_t ink = dis ? Slate(0.65) : hover ? Cream(1.0) : Brass(0.7);
        const double cx = w / 2.0 + (sel ? 1 : 0), cy = h / 2.0 + (sel ? 1 : 0);
        if (it.glyph == "spool") {
            c.FillRect(cx - w * 0.28, cy - h * 0.3, w * 0.56, h * 0.6, ink);
            c.Frame(cx - w * 0.28, cy - h * 0.3, w * 0.56, h * 0.6, Slate(0.08));
            for (double d : {-0.14, 0.0, 0.14})
                c.FillRect(cx + d * w - 1, cy - h * 0.3, 2, h * 0.6, Slate(0.35));
        } else if (it.glyph == "up" || it.glyph == "down") {
            const double d = it.glyph == "up" ? -1 : 1, r = std::min(w, h) * 0.32;
            c.Triangle(cx - r, cy - d * r * 0.6, cx + r, cy - d * r * 0.6, cx, cy + d * r * 0.8,
                       ink);
        } else if (it.glyph == "end") {
            c.FillRect(5, cy - 1.5, w - 10, 3, ink);
        }
        return c;
    }
    if (it.style == "icon") {
        Canvas c(w, h, named::kWhite);
        Emblem(c, it.glyph, w / 2.0, h / 2.0, std::min(w, h) - 2, Slate(0.3), named::kWhite);
        return c;
    }
    if (it.style == "mark") {
        const uint8_t back = it.state == "sel" ? Slate(0.35) : named::kWhite;
        const uint8_t ink = it.state == "sel" ? named::kWhite : Slate(0.35);
        Canvas c(w, h, back);
        c.FillRect(w / 2.0 - 1, 2, 2, h - 8, ink);
        c.Triangle(w / 2.0 - 5, h - 7, w / 2.0 + 5, h - 7, w / 2.0, h - 2, ink);
        c.FillRect(3, h - 1.0, w - 6, 1, ink);
        return c;
    }
    if (it.style == "dot") {
        Canvas c(w, h, named::kBorder, kSmooth);
        c.Disc(w / 2.0, h / 2.0, w / 2.0 - 0.5, Slate(0.35));
        c.Disc(w / 2.0, h / 2.0, w / 2.0 - 1.7, named::kWhite);
        if (it.state == "sel")
            c.Disc(w / 2.0, h / 2.0, w / 4.5, Slate(0.25));
        return c;
    }
    if (it.style == "slider") {
        // The group slider's face: a dark band, the track and its two arrows.
        Canvas c(w, h, Slate(0.28));
        c.FillRect(29, 5, 134, 14, Slate(0.62));
        c.Frame(29, 5, 134, 14, Slate(0.15));
        c.Triangle(28, 6, 28, 18, 22, 12, Cream(0.9));
        c.Triangle(164, 6, 164, 18, 170, 12, Cream(0.9));
        return c;
    }
    if (it.style == "badge") {
        // A round badge on black, which is drawn as transparent.
        Canvas c(w, h, named::kBlack, kSmooth);
        c.Disc(w / 2.0, h / 2.0, w / 2.0 - 0.5, Brass(0.55));
        c.Disc(w / 2.0, h / 2.0, w / 2.0 - 2.5, Cream(0.92));
        c.TextCentred(w / 2.0, h / 2.0, it.label, Font{kSans, h * 0.3, FW_BOLD}, Slate(0.2));
        return c;
    }
    if (it.style == "lane") {
        // A tall strip with a winding lane of stepping stones down it.
        Canvas c(w, h, Slate(0.3), kSmooth);
        c.FillRect(w - 3.0, 0, 3, h, Brass(0.55));
        for (double y = 6; y < h; y += 14) {
            const double x = w / 2.0 + std::sin(y / 60.0) * w * 0.28;
            c.Disc(x, y, 4.5, Green(0.55));
            c.Disc(x - 1, y - 1, 2, Cream(0.85));
        }
        return c;
    }
    if (it.style == "console") {
        // The browse device: a slate body with brass edges and two wells
        // where the choosers sit.
        Canvas c(w, h, named::kBorder, kSmooth);
        c.RoundRect(0, 0, w, h, 10, Slate, 0.5, 0.28);
        c.RoundFrame(1, 1, w - 2, h - 2, 9, Brass(0.8));
        for (double x : {12.0, 183.0})
            c.FillRect(x, 40, 100, 20, Slate(0.12));
        c.Disc(w / 2.0, 20, 9, Green(0.6));
        c.Disc(w / 2.0 - 2, 18, 3, Cream(0.9));
        return c;
    }
    if (it.style == "drop") {
        Canvas c(w, h, Grey(0.82));
        c.Frame(0, 0, w, h, Grey(0.4));
        c.FillRect(1, 1, w - 2, 1, Grey(0.95));
        // The glyph "up" points the mark up (a stepping arrow's upper half).
        if (it.glyph == "up")
            c.Triangle(3.5, h / 2.0 + 2, w - 3.5, h / 2.0 + 2, w / 2.0, h / 2.0 - 3, Slate(0.2));
        else
            c.Triangle(3.5, h / 2.0 - 2, w - 3.5, h / 2.0 - 2, w / 2.0, h / 2.0 + 3, Slate(0.2));
        return c;
    }
    throw std::runtime_error("picture " + std::to_string(it.id) + " has an unknown style \"" +
                             it.style + "\"");
}

} // namespace ovart
