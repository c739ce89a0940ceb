/*
 * Draws a small pictogram, picked by a key string, centred on a point of a canvas. Shapes are laid
 * down in ink first, and details are then cut out by painting over them in paper, so the order of
 * calls within a branch matters and paper should match what lies behind the picture. Coordinates
 * are fractions of half the size, with y growing downwards, so a picture scales as a whole while
 * its thin lines are held to at least one pixel. A key that matches no branch draws nothing.
 */
#include "resources/art/Emblem.h"

#include <algorithm>
#include <cmath>

#include "resources/art/Palettes.h"

namespace ovart {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A globe: a disc with its equator, two parallels and three meridians cut out.
void Globe(Canvas& c, double cx, double cy, double r, double t, uint8_t ink, uint8_t paper) {
    c.Disc(cx, cy, r, ink);
    // Line width is 0.6 of the caller's stroke but at least one pixel of the finished picture.
    const double line = std::max(1.0, t * 0.6);
    // Small globes keep the equator and one meridian, so the lines stay apart.
    const bool small = r * c.Scale() < 8;
    // The clip is one line width inside the disc, so the cuts stop short of the edge and an
    // unbroken rim of ink remains.
    c.ClipDisc(cx, cy, r - line);
    // One upright ellipse makes both outer meridians; the straight bar below is the middle one.
    c.OvalRing(cx, cy, r * (small ? 0.5 : 0.45), r, line, paper);
    if (!small)
        c.FillRect(cx - line / 2, cy - r, line, 2 * r, paper);
    // k is the line's height as a fraction of the radius, 0 being the equator.
    for (double k : small ? std::vector<double>{0.0} : std::vector<double>{-0.5, 0.0, 0.5})
        c.FillRect(cx - r, cy + k * r - line / 2, 2 * r, line, paper);
    // Without this, whatever is drawn on the canvas next would stay confined to the globe.
    c.ClipNone();
}

} // namespace

void Emblem(Canvas& c, const std::string& g, double cx, double cy, double size, uint8_t ink,
            uint8_t paper) {
    // Everything below is measured in h, half the size, and t, the basic stroke. A size of 18
    // gives h = 9 and t = 2; sizes under 4 are drawn as 4, with h = 2 and t held at 1.
    const double s = std::max(4.0, size);
    const double h = s / 2;
    const double t = std::max(1.0, s / 9);
    if (g == "search") {
        c.Ring(cx - h * 0.2, cy - h * 0.2, h * 0.55, t * 1.3, ink);
        // The handle starts 0.42h right of and below the ring's centre, about 0.59h along the
        // diagonal, just outside the ring's radius of 0.55h, so it does not run into the lens.
        c.Line(cx + h * 0.22, cy + h * 0.22, cx + h * 0.8, cy + h * 0.8, t * 1.8, ink);
    } else if (g == "book") {
        // An open book: two pages bowed at the spine.
        c.Polygon({{cx - h * 0.9, cy - h * 0.55},
                   {cx - h * 0.45, cy - h * 0.7},
                   {cx - h * 0.06, cy - h * 0.55},
                   {cx - h * 0.06, cy + h * 0.7},
                   {cx - h * 0.45, cy + h * 0.55},
                   {cx - h * 0.9, cy + h * 0.7}},
                  ink);
        // The right page mirrors the left; between them 0.12h is left undrawn as the spine,
        // showing what was there before.
        c.Polygon({{cx + h * 0.06, cy - h * 0.55},
                   {cx + h * 0.45, cy - h * 0.7},
                   {cx + h * 0.9, cy - h * 0.55},
                   {cx + h * 0.9, cy + h * 0.7},
                   {cx + h * 0.45, cy + h * 0.55},
                   {cx + h * 0.06, cy + h * 0.7}},
                  ink);
    } else if (g == "back" || g == "forward") {
        // d mirrors the arrow: the head points towards cx + d * h.
        const double d = g == "back" ? -1 : 1;
        c.Triangle(cx + d * h * 0.85, cy, cx - d * h * 0.05, cy - h * 0.75, cx - d * h * 0.05,
                   cy + h * 0.75, ink);
        // FillRect wants a left edge, so the shaft is not mirrored by d but placed by case: -0.8h
        // to -0.05h for forward, 0.05h to 0.8h for back, each meeting the base of its head.
        c.FillRect(d > 0 ? cx - h * 0.8 : cx + h * 0.05, cy - h * 0.25, h * 0.75, h * 0.5, ink);
    } else if (g == "page") {
        // A page with a folded corner and lines of text.
        c.Polygon({{cx - h * 0.6, cy - h * 0.85},
                   {cx + h * 0.25, cy - h * 0.85},
                   {cx + h * 0.6, cy - h * 0.5},
                   {cx + h * 0.6, cy + h * 0.85},
                   {cx - h * 0.6, cy + h * 0.85}},
                  ink);
        // The flap lies just inside the slanted edge of the page, so it has to be cut after the
        // page is filled.
        c.Triangle(cx + h * 0.25, cy - h * 0.85, cx + h * 0.25, cy - h * 0.5, cx + h * 0.6,
                   cy - h * 0.5, paper);
        // The lines sit at -0.3h, 0, 0.3h and 0.6h; the last is shorter, like the end of a
        // paragraph.
        for (int i = 0; i < 4; ++i)
            c.FillRect(cx - h * 0.4, cy - h * 0.3 + i * h * 0.3, h * (i == 3 ? 0.5 : 0.8),
                       std::max(1.0, t * 0.6), paper);
    } else if (g == "time") {
        // An hourglass between its two plates.
        c.FillRect(cx - h * 0.7, cy - h * 0.9, h * 1.4, t, ink);
        c.FillRect(cx - h * 0.7, cy + h * 0.9 - t, h * 1.4, t, ink);
        // The tips of the two bulbs pass each other by 0.1h, which leaves a waist of some width
        // instead of a single point.
        c.Triangle(cx - h * 0.55, cy - h * 0.8, cx + h * 0.55, cy - h * 0.8, cx, cy + h * 0.05,
                   ink);
        c.Triangle(cx - h * 0.55, cy + h * 0.8, cx + h * 0.55, cy + h * 0.8, cx, cy - h * 0.05,
                   ink);
    } else if (g == "atlas") {
        Globe(c, cx, cy, h * 0.85, t, ink, paper);
    } else if (g == "wander") {
        // Each stretch of the path starts where the one before ended, and the arrowhead covers the
        // last end.
        c.Line(cx - h * 0.8, cy + h * 0.6, cx - h * 0.25, cy - h * 0.1, t * 1.4, ink);
        c.Line(cx - h * 0.25, cy - h * 0.1, cx + h * 0.15, cy + h * 0.3, t * 1.4, ink);
        c.Line(cx + h * 0.15, cy + h * 0.3, cx + h * 0.65, cy - h * 0.45, t * 1.4, ink);
        c.Triangle(cx + h * 0.9, cy - h * 0.8, cx + h * 0.35, cy - h * 0.6, cx + h * 0.85,
                   cy - h * 0.2, ink);
    } else if (g == "plus") {
        c.FillRect(cx - h * 0.2, cy - h * 0.75, h * 0.4, h * 1.5, ink);
        c.FillRect(cx - h * 0.75, cy - h * 0.2, h * 1.5, h * 0.4, ink);
    } else if (g == "kit") {
        // A case with its handle.
        c.FillRect(cx - h * 0.85, cy - h * 0.35, h * 1.7, h * 1.05, ink);
        // The handle reaches 0.05h into the case, so rounding cannot open a gap between them.
        c.Frame(cx - h * 0.35, cy - h * 0.75, h * 0.7, h * 0.45, ink, t);
        c.FillRect(cx - h * 0.85, cy + h * 0.02, h * 1.7, std::max(1.0, t * 0.6), paper);
    } else if (g == "home") {
        c.Triangle(cx - h * 0.95, cy - h * 0.05, cx + h * 0.95, cy - h * 0.05, cx, cy - h * 0.9,
                   ink);
        // The walls begin 0.05h above the foot of the roof for a closed join; the door ends level
        // with them at 0.85h.
        c.FillRect(cx - h * 0.65, cy - h * 0.1, h * 1.3, h * 0.95, ink);
        c.FillRect(cx - h * 0.17, cy + h * 0.3, h * 0.34, h * 0.55, paper);
    } else if (g == "stop") {
        std::vector<Point> octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees puts corners at 67.5 and 112.5, which share a height, so
            // the sign has flat sides at top and bottom.
            const double a = kPi / 8 + i * kPi / 4;
            octagon.push_back({cx + std::cos(a) * h * 0.88, cy + std::sin(a) * h * 0.88});
        }
        // Red, unless drawn in a disabled button's grey.
        const bool muted = ink >= Grey(0) && ink <= Grey(1);
        c.Polygon(octagon, muted ? Grey(0.4) : Red(0.35));
        // Shrinks the octagon to 85 percent about its centre; the first fill stays visible round
        // the second as a rim.
        for (Point& p : octagon)
            p = {cx + (p.x - cx) * 0.85, cy + (p.y - cy) * 0.85};
        c.Polygon(octagon, muted ? ink : Red(0.6));
        // The bar is white whatever ink and paper are.
        c.FillRect(cx - h * 0.5, cy - h * 0.13, h, h * 0.26, named::kWhite);
    } else if (g == "print") {
        // The sheet going in is ink with paper inset, and its foot meets the body. The sheet
        // coming out is drawn after the body because it overlaps it from 0.3h to 0.5h.
        c.FillRect(cx - h * 0.5, cy - h * 0.85, h, h * 0.6, ink);
        c.FillRect(cx - h * 0.4, cy - h * 0.75, h * 0.8, h * 0.45, paper);
        c.FillRect(cx - h * 0.9, cy - h * 0.25, h * 1.8, h * 0.75, ink);
        c.FillRect(cx - h * 0.5, cy + h * 0.3, h, h * 0.55, ink);
        c.FillRect(cx - h * 0.4, cy + h * 0.35, h * 0.8, h * 0.45, paper);
        c.FillRect(cx + h * 0.5, cy - h * 0.1, h * 0.2, h * 0.15, paper);
    } else if (g == "note") {
        // A sticky note with its corner turned.
        c.Polygon({{cx - h * 0.75, cy - h * 0.75},
                   {cx + h * 0.75, cy - h * 0.75},
                   {cx + h * 0.75, cy + h * 0.3},
                   {cx + h * 0.3, cy + h * 0.75},
                   {cx - h * 0.75, cy + h * 0.75}},
                  ink);
        // Lines of writing appear only from a size of 16 up.
        if (h >= 8)
            for (int i = 0; i < 2; ++i)
                c.FillRect(cx - h * 0.5, cy - h * 0.4 + i * h * 0.35, h * (i ? 0.6 : 1.0),
                           std::max(1.0, t * 0.6), paper);
    } else if (g == "marker") {
        // A highlighter pen over the stroke it leaves.
        c.Line(cx - h * 0.45, cy + h * 0.35, cx + h * 0.5, cy - h * 0.6, t * 2.4, ink);
        c.Triangle(cx - h * 0.75, cy + h * 0.65, cx - h * 0.55, cy + h * 0.1, cx - h * 0.2,
                   cy + h * 0.45, ink);
        // The stroke keeps its own brass colour, so it does not follow ink even where the pen is
        // drawn in grey.
        c.FillRect(cx - h * 0.9, cy + h * 0.72, h * 1.8, std::max(1.0, t), Brass(0.9));
    } else if (g == "gear") {
        std::vector<Point> teeth;
        for (int i = 0; i < 32; ++i) {
            const double a = i * kPi / 16;
            // Points come in pairs, two outer then two inner, 11.25 degrees apart: i = 0, 1 lie at
            // 0.9h and i = 2, 3 at 0.62h. The 32 points give eight teeth.
            const double r = (i / 2) % 2 ? h * 0.62 : h * 0.9;
            teeth.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
        }
        c.Polygon(teeth, ink);
        // Straight edges between inner points cut slightly inside the 0.62h circle; the disc fills
        // them out to a round body before the hub is cut.
        c.Disc(cx, cy, h * 0.62, ink);
        c.Disc(cx, cy, h * 0.26, paper);
    } else if (g == "close") {
        c.Line(cx - h * 0.5, cy - h * 0.5, cx + h * 0.5, cy + h * 0.5, t * 1.6, ink);
        c.Line(cx + h * 0.5, cy - h * 0.5, cx - h * 0.5, cy + h * 0.5, t * 1.6, ink);
    } else if (g == "update") {
        // Two arrows chasing round a circle.
        c.Ring(cx, cy, h * 0.72, t * 1.4, ink);
        // The ring is opened at both sides before the heads go on. The right head points down and
        // the left one up, so both run clockwise.
        c.FillRect(cx - h, cy - h * 0.12, h * 0.55, h * 0.24, paper);
        c.FillRect(cx + h * 0.45, cy - h * 0.12, h * 0.55, h * 0.24, paper);
        c.Triangle(cx + h * 0.38, cy - h * 0.12, cx + h * 1.0, cy - h * 0.12, cx + h * 0.69,
                   cy + h * 0.38, ink);
        c.Triangle(cx - h * 0.38, cy + h * 0.12, cx - h * 1.0, cy + h * 0.12, cx - h * 0.69,
                   cy - h * 0.38, ink);
    } else if (g == "media" || g == "film") {
        // A strip of film.
        c.FillRect(cx - h * 0.85, cy - h * 0.62, h * 1.7, h * 1.24, ink);
        // Sprocket holes never shrink below one pixel. Their centres are 0.42h apart, and the
        // lower row is set back by the hole's own height to mirror the upper one.
        const double hole = std::max(1.0, h * 0.14);
        for (int i = 0; i < 4; ++i) {
            const double x = cx - h * 0.62 + i * h * 0.42 - hole / 2;
            c.FillRect(x, cy - h * 0.52, hole, hole, paper);
            c.FillRect(x, cy + h * 0.52 - hole, hole, hole, paper);
        }
        c.FillRect(cx - h * 0.55, cy - h * 0.28, h * 1.1, h * 0.56, paper);
        // Under a size of 12 the frame stays plain paper, with no inner picture.
        if (h >= 6)
            c.FillRect(cx - h * 0.45, cy - h * 0.2, h * 0.9, h * 0.4, ink);
    } else if (g == "video") {
        c.FillRect(cx - h * 0.85, cy - h * 0.6, h * 1.7, h * 1.2, ink);
        c.Triangle(cx - h * 0.25, cy - h * 0.38, cx - h * 0.25, cy + h * 0.38, cx + h * 0.42, cy,
                   paper);
    } else if (g == "mark") {
        std::vector<Point> star;
        for (int i = 0; i < 10; ++i) {
            // Starts at -90 degrees, which is straight up here, and alternates long and short
            // radii for five points.
            const double a = -kPi / 2 + i * kPi / 5;
            const double r = i % 2 ? h * 0.38 : h * 0.92;
            // The top point reaches 0.92h but the lower ones only about 0.74h down, so the star is
            // moved down by 0.05h to look centred.
            star.push_back({cx + std::cos(a) * r, cy + 0.05 * h + std::sin(a) * r});
        }
        c.Polygon(star, ink);
    } else if (g == "sail") {
        // A ship under sail.
        c.Triangle(cx - h * 0.05, cy - h * 0.9, cx - h * 0.05, cy + h * 0.3, cx + h * 0.65,
                   cy + h * 0.3, ink);
        c.Triangle(cx - h * 0.15, cy - h * 0.6, cx - h * 0.15, cy + h * 0.3, cx - h * 0.6,
                   cy + h * 0.3, ink);
        // The hull's deck is at 0.42h and the sails end at 0.3h, which leaves a gap between them.
        c.Polygon({{cx - h * 0.9, cy + h * 0.42},
                   {cx + h * 0.9, cy + h * 0.42},
                   {cx + h * 0.6, cy + h * 0.8},
                   {cx - h * 0.65, cy + h * 0.8}},
                  ink);
    } else if (g == "menu") {
        // Subtracting 0.7t, half the bar's thickness, centres each bar on its line at -0.5h, 0 or
        // 0.5h.
        for (int i = -1; i <= 1; ++i)
            c.FillRect(cx - h * 0.7, cy + i * h * 0.5 - t * 0.7, h * 1.4, t * 1.4, ink);
    } else if (g == "exit") {
        // A door and an arrow leaving by it.
        c.Frame(cx - h * 0.85, cy - h * 0.85, h * 1.0, h * 1.7, ink, t);
        c.Triangle(cx + h * 0.95, cy, cx + h * 0.4, cy - h * 0.5, cx + h * 0.4, cy + h * 0.5, ink);
        // The shaft crosses the door's right side at 0.15h and runs 0.05h into the head.
        c.FillRect(cx - h * 0.35, cy - t * 0.7, h * 0.8, t * 1.4, ink);
    } else if (g == "ruler") {
        c.FillRect(cx - h * 0.9, cy - h * 0.35, h * 1.8, h * 0.7, ink);
        // Ticks 0, 2 and 4 are long and the two between short; each is one pixel wide at any size.
        for (int i = 0; i < 5; ++i)
            c.FillRect(cx - h * 0.7 + i * h * 0.35, cy - h * 0.35, 1, i % 2 ? h * 0.2 : h * 0.35,
                       paper);
    } else if (g == "picture") {
        c.FillRect(cx - h * 0.85, cy - h * 0.7, h * 1.7, h * 1.4, ink);
        // Both hills stand on the same line at 0.55h and overlap, so they merge into one ridge.
        c.Triangle(cx - h * 0.7, cy + h * 0.55, cx - h * 0.15, cy - h * 0.25, cx + h * 0.4,
                   cy + h * 0.55, paper);
        c.Triangle(cx + h * 0.05, cy + h * 0.55, cx + h * 0.4, cy + h * 0.05, cx + h * 0.72,
                   cy + h * 0.55, paper);
        c.Disc(cx + h * 0.42, cy - h * 0.32, h * 0.16, paper);
    } else if (g == "bubble") {
        c.Ring(cx, cy, h * 0.85, t * 1.2, ink);
        c.Ring(cx, cy, h * 0.45, t, ink);
        c.Disc(cx - h * 0.3, cy - h * 0.35, t, ink);
    } else if (g == "hand") {
        // A pointing hand, the index finger's tip near the top left where a
        // link cursor's hot spot sits.
        auto hand = [&](double grow, uint8_t colour) {
            // One finger's width. Four of them make the palm, 1.28h across, and the discs round
            // off the index finger and the three knuckles.
            const double fw = h * 0.32;
            c.FillRect(cx - h * 0.85 - grow, cy - h * 0.8, fw + 2 * grow, h * 0.9, colour);
            c.Disc(cx - h * 0.85 + fw / 2, cy - h * 0.8, fw / 2 + grow, colour);
            for (int k = 1; k <= 3; ++k)
                c.Disc(cx - h * 0.85 + fw / 2 + k * fw, cy - h * 0.25, fw / 2 + grow, colour);
            c.FillRect(cx - h * 0.85 - grow, cy - h * 0.25, fw * 4 + 2 * grow, h * 1.05 + grow,
                       colour);
        };
        // The same shape is drawn twice, first grown by t in ink and then at its own size in
        // paper, which leaves an outline of width t. The other order would hide the paper.
        hand(t, ink);
        hand(0, paper);
    } else if (g == "sound" || g == "speaker") {
        c.FillRect(cx - h * 0.85, cy - h * 0.25, h * 0.4, h * 0.5, ink);
        c.Polygon({{cx - h * 0.5, cy - h * 0.25},
                   {cx + h * 0.05, cy - h * 0.75},
                   {cx + h * 0.05, cy + h * 0.75},
                   {cx - h * 0.5, cy + h * 0.25}},
                  ink);
        // Each sound wave is a chevron of two one-pixel lines meeting at its right-hand point; for
        // r = 0.4 they run from 0.38h out to 0.6h.
        for (double r : {0.4, 0.7}) {
            c.Line(cx + h * 0.2 + h * r * 0.45, cy - h * r, cx + h * 0.2 + h * r, cy, 1, ink);
            c.Line(cx + h * 0.2 + h * r, cy, cx + h * 0.2 + h * r * 0.45, cy + h * r, 1, ink);
        }
    } else if (g == "folder" || g == "folderopen") {
        c.FillRect(cx - h * 0.85, cy - h * 0.6, h * 0.7, h * 0.3, ink);
        c.FillRect(cx - h * 0.85, cy - h * 0.4, h * 1.7, h * 1.1, ink);
        // The open folder adds a slanted front in paper over the body, reaching out to the right
        // beyond it.
        if (g == "folderopen")
            c.Polygon({{cx - h * 0.55, cy - h * 0.1},
                       {cx + h * 1.0, cy - h * 0.1},
                       {cx + h * 0.7, cy + h * 0.7},
                       {cx - h * 0.85, cy + h * 0.7}},
                      paper);
    } else if (g == "bullet") {
        c.Disc(cx, cy, h * 0.4, ink);
    } else if (g == "chart") {
        for (int i = 0; i < 3; ++i) {
            // The bars are 0.6h, 1.05h and 1.5h high. Subtracting bh from the common foot at 0.8h
            // makes them grow upwards.
            const double bh = h * (0.6 + 0.45 * i);
            c.FillRect(cx - h * 0.8 + i * h * 0.6, cy + h * 0.8 - bh, h * 0.45, bh, ink);
        }
    } else if (g == "emblem") {
        // The program's own mark: a brass-ringed globe.
        c.Disc(cx, cy, h * 0.97, Brass(0.75));
        c.Disc(cx, cy, h * 0.97 - std::max(1.0, h / 8), Slate(0.28));
        Globe(c, cx, cy, h * 0.62, std::max(1.0, h / 8), Brass(0.85), Slate(0.28));
    }
}

} // namespace ovart
