/*
 * Draws the pictures of each kind of simulation module and packs them as bitmap resources into one
 * image in memory. ModulePictures picks the function for the kind; it draws on canvases and hands
 * them to a shared resource writer, and Build then turns the collected pictures into bytes.
 * Canvases hold colour indices, not colours, so all pictures depend on the one table from
 * ArtColours. Resource ids are a base plus the number of a scene or button look, which makes the
 * order of the loops and arrays part of the format. Thumbnails are drawn apart from this and
 * returned as plain indexed images.
 */
#include "authoring/simart/SimPictures.h"

#include <cmath>

#include "resources/art/Canvas.h"
#include "resources/art/Palettes.h"
#include "resources/pe/PeResourceWriter.h"
#include "resources/pe/ResourcePayloads.h"

namespace ovsim {

namespace {

// RT_BITMAP among the Windows resource types.
constexpr uint16_t kBitmapType = 2;

// The canvas gives indices, so the bitmap must carry the same colour table it was drawn with. The
// id is cut to 16 bits and has to fit them.
void AddPicture(ovres::PeResourceWriter& w, int id, const ovart::Canvas& c) {
    w.Add(kBitmapType, static_cast<uint16_t>(id),
          ovres::MakeDib8(c.Indexed(), ovart::ArtColours(), false));
}

// A button face: a rounded plate with its label; pressed looks sit lower.
ovart::Canvas Button(const char* label, int look) {
    const int w = 64, h = 24;
    ovart::Canvas c(w, h, ovart::named::kWhite, 2);
    // Look 0 is the normal face, 1 pressed, 2 the one with a brass frame and 3 disabled.
    const bool pressed = look == 1, disabled = look == 3;
    // Normally the shading runs from 0.8 at the top to 0.45; pressed, it rises from 0.35 to 0.6,
    // which turns the light over and makes the plate look sunk.
    const double top = pressed ? 0.35 : 0.8, bottom = pressed ? 0.6 : 0.45;
    c.RoundRect(1, 1, w - 2, h - 2, 6, disabled ? ovart::Grey : ovart::Slate, top, bottom);
    c.RoundFrame(1, 1, w - 2, h - 2, 6, look == 2 ? ovart::Brass(0.6) : ovart::Slate(0.1), 1.5);
    ovart::Font f{ovart::kSans, 12, FW_BOLD};
    c.TextCentred(w / 2.0 + (pressed ? 1 : 0), h / 2.0 + (pressed ? 1 : 0), label, f,
                  disabled ? ovart::Grey(0.6) : ovart::named::kWhite);
    return c;
}

// Each button takes four ids in a row, one per look. Stop has no base of its own and follows Run,
// so kRun covers eight ids: look 2 of Stop is kRun + 6.
void AddButtons(ovres::PeResourceWriter& w) {
    for (int look = 0; look < 4; ++look) {
        AddPicture(w, ids::kReset + look, Button("Reset", look));
        AddPicture(w, ids::kRun + look, Button("Run", look));
        AddPicture(w, ids::kRun + 4 + look, Button("Stop", look));
        AddPicture(w, ids::kNext + look, Button("Next", look));
        AddPicture(w, ids::kPrev + look, Button("Back", look));
    }
}

// A body drawn on black (transparent), and its mask: white where it is not.
void AddBody(ovres::PeResourceWriter& w, int size, uint8_t (*ramp)(double)) {
    ovart::Canvas body(size, size, ovart::named::kBlack, 2);
    // The half pixel keeps the edge inside the picture: for size 24 the radius is 11.5 and the
    // disc spans 0.5 to 23.5.
    const double r = size / 2.0 - 0.5;
    body.Disc(size / 2.0, size / 2.0, r, ramp(0.35));
    // The highlight sits up and to the left. Its farthest point is about 0.8 r from the centre, so
    // it stays within the body and needs no change to the mask.
    body.Disc(size / 2.0 - r / 3, size / 2.0 - r / 3, r / 3, ramp(0.8));
    AddPicture(w, ids::kBob, body);
    ovart::Canvas mask(size, size, ovart::named::kWhite, 1);
    // Centre and radius must equal those of the body, or a rim of background or black would show
    // around it.
    mask.Disc(size / 2.0, size / 2.0, r, ovart::named::kBlack);
    AddPicture(w, ids::kBobMask, mask);
}

// The title bar takes the top 30 rows and the note is centred 12 above the bottom edge; scenes
// draw their own parts afterwards, over this.
ovart::Canvas Backdrop(int w, int h, const char* title, const char* note) {
    ovart::Canvas c(w, h, ovart::Cream(0.9), 2);
    c.FillRect(0, 0, w, 30, ovart::Slate(0.3));
    ovart::Font head{ovart::kSerif, 17, FW_BOLD};
    c.TextMiddle(10, 15, title, head, ovart::named::kWhite);
    ovart::Font small{ovart::kSans, 11};
    c.TextMiddle(10, h - 12, note, small, ovart::Slate(0.2));
    return c;
}

void Pendulum(ovres::PeResourceWriter& w) {
    const char* notes[3] = {"A small swing keeps almost the same period as the formula.",
                            "A wide swing is slower than the small-angle formula says.",
                            "With air resistance every swing is a little smaller."};
    const char* titles[3] = {"Pendulum: small swings", "Pendulum: wide swings",
                             "Pendulum: with damping"};
    // The index ties title, note, start angle and resource id together, so reordering one array
    // means reordering all of them.
    for (int s = 0; s < 3; ++s) {
        ovart::Canvas c = Backdrop(440, 300, titles[s], notes[s]);
        // The beam the pendulum hangs from, at world (5, 9) of a 10 by 10 range.
        c.FillRect(180, 24, 80, 8, ovart::Brass(0.4));
        // The pivot. On 440 by 300 pixels one world unit is 44 across and 30 down, so (5, 9) lands
        // at x = 5 * 44 = 220 and y = (10 - 9) * 30 = 30.
        c.Disc(220, 30, 4, ovart::Slate(0.1));
        // The arc a swing of the scene's start angle sweeps.
        const double start = s == 1 ? 1.2 : 0.35;
        // Angles count from straight down, hence sine across and cosine down. Steps of 0.02 on a
        // radius of 180 put the dots 3.6 pixels apart. Angle 0 falls at (220, 210), and the wide
        // swing's end at 1.2 near (388, 95).
        for (double a = -start; a <= start; a += 0.02)
            c.Disc(220 + 180 * std::sin(a), 30 + 180 * std::cos(a), 0.8, ovart::Grey(0.6));
        AddPicture(w, ids::kSceneFirst + s, c);
    }
    AddBody(w, 24, ovart::Red);
    AddButtons(w);
}

void Projectile(ovres::PeResourceWriter& w) {
    const char* titles[2] = {"Projectile: no air", "Projectile: with air drag"};
    const char* notes[2] = {"Without air the path is a parabola.",
                            "Drag shortens the flight and steepens the fall."};
    for (int s = 0; s < 2; ++s) {
        ovart::Canvas c = Backdrop(440, 300, titles[s], notes[s]);
        // The ticks drawn next start at the same height, 262, so the strip and the ticks have to
        // move together. At 4.4 pixels a metre, 10 m are 44 pixels.
        c.FillRect(0, 262, 440, 14, ovart::Green(0.45));
        // Tick marks every 10 m of the 100 m range.
        for (int x = 0; x <= 440; x += 44)
            c.FillRect(x, 262, 1, 5, ovart::Slate(0.1));
        AddPicture(w, ids::kSceneFirst + s, c);
    }
    AddBody(w, 12, ovart::Brass);
    ovart::Canvas dot(4, 4, ovart::Cream(0.9), 1);
    dot.FillRect(0, 0, 4, 4, ovart::Slate(0.3));
    AddPicture(w, ids::kTrail, dot);
    AddButtons(w);
}

// A strip of icons one above the other on black, with its mask.
void AddIcons(ovres::PeResourceWriter& w, int size, int frames,
              void (*draw)(ovart::Canvas&, int frame, double top, uint8_t ink)) {
    ovart::Canvas icons(size, size * frames, ovart::named::kBlack, 2);
    ovart::Canvas mask(size, size * frames, ovart::named::kWhite, 2);
    for (int f = 0; f < frames; ++f) {
        draw(icons, f, f * size, ovart::named::kWhite);
        // The same draw function makes shape and mask, with only the ink changed, so the two
        // always match. Frame f begins at f * size, which is why draw has to add top to each
        // height it uses.
        draw(mask, f, f * size, ovart::named::kBlack);
    }
    // The icons take their colours over the white shapes.
    ovart::Canvas coloured(size, size * frames, ovart::named::kBlack, 2);
    // The last frame is the red one: the upside-down arrow for the mirror, the stall cross for the
    // wing.
    for (int f = 0; f < frames; ++f)
        draw(coloured, f, f * size, f == frames - 1 ? ovart::Red(0.45) : ovart::Slate(0.35));
    AddPicture(w, ids::kIcons, coloured);
    AddPicture(w, ids::kIconsMask, mask);
}

// The object that stands beside the eye: a small tree, so a reader sees at
// once whether its image stands upright or on its head.
ovart::Canvas Tree() {
    // The red disc marks the top. Left and right halves are alike, so only a flip between top and
    // bottom is easy to see. Mirror relies on the size of 64 by 64.
    ovart::Canvas c(64, 64, ovart::Cream(0.9), 2);
    c.FillRect(28, 40, 8, 22, ovart::Brass(0.3));
    c.Triangle(32, 2, 8, 44, 56, 44, ovart::Green(0.4));
    c.Disc(32, 10, 4, ovart::Red(0.5));
    c.Frame(0, 0, 64, 64, ovart::Slate(0.3));
    return c;
}

void Mirror(ovres::PeResourceWriter& w) {
    const char* titles[2] = {"Curved mirror: concave", "Curved mirror: convex"};
    const char* notes[2] = {"Far from a concave mirror the image stands on its head.",
                            "A convex mirror always shows a small upright image."};
    for (int s = 0; s < 2; ++s) {
        ovart::Canvas c = Backdrop(440, 300, titles[s], notes[s]);
        ovart::Font small{ovart::kSans, 11, FW_BOLD};
        c.TextMiddle(30, 52, "The object", small, ovart::Slate(0.2));
        c.TextMiddle(250, 52, "What the eye sees in the mirror", small, ovart::Slate(0.2));
        // The frame is 2 thick and leaves 160 by 120 pixels inside, from (250, 60), which is the
        // size of the kMirrorView picture.
        c.Frame(248, 58, 164, 124, ovart::Slate(0.2), 2);
        AddPicture(w, ids::kSceneFirst + s, c);
    }
    ovart::Canvas tree = Tree();
    AddPicture(w, ids::kObject, tree);
    // The tracer reads the image plane with the height across and the
    // width down, from the far end.
    ovres::IndexedImage natural = tree.Indexed();
    // The copy only sets the size, as every pixel is replaced. Reading from natural matters: in
    // place, the loop would read pixels it had already changed. The tree's top at (32, 10) goes to
    // (53, 31), toward the far end across.
    ovres::IndexedImage traced = natural;
    for (int u = 0; u < 64; ++u)
        for (int v = 0; v < 64; ++v)
            traced.At(u, v) = natural.At(63 - v, 63 - u);
    // Added directly, because AddPicture takes a canvas and this is already an indexed image.
    w.Add(kBitmapType, static_cast<uint16_t>(ids::kObjectTraced),
          ovres::MakeDib8(traced, ovart::ArtColours(), false));
    // The trace target has its sides swapped against the 160 by 120 view, since the tracer works
    // with the height across. Both start as blank cream.
    AddPicture(w, ids::kTraceTarget, ovart::Canvas(120, 160, ovart::Cream(0.9), 1));
    AddPicture(w, ids::kMirrorView, ovart::Canvas(160, 120, ovart::Cream(0.9), 1));
    // Upright and upside-down arrows.
    AddIcons(w, 24, 2, [](ovart::Canvas& c, int f, double top, uint8_t ink) {
        // Both arrows fill the rows from top + 2 to top + 22. Frame 0 has its tip at top + 2 and
        // its shaft below top + 12; frame 1 has the shaft first and its tip at top + 22.
        const double tip = f == 0 ? top + 2 : top + 22, base = f == 0 ? top + 12 : top + 12;
        c.Triangle(12, tip, 3, base, 21, base, ink);
        c.FillRect(9, f == 0 ? top + 12 : top + 2, 6, 10, ink);
    });
    for (int look = 0; look < 4; ++look)
        AddPicture(w, ids::kStepButton + look, Button("Flatter", look));
    AddButtons(w);
}

void Wing(ovres::PeResourceWriter& w) {
    ovart::Canvas c = Backdrop(440, 300, "Wing: lift and the angle of attack",
                               "Lift grows with the angle until the air breaks away: the stall.");
    // A sky that fades toward the horizon.
    for (int y = 30; y < 180; y += 10)
        c.FillRect(0, y, 440, 10, ovart::Cream(0.95 - (y - 30) / 600.0));
    // The horizon, right below the sky: fifteen bands of 10 rows from 30 to 180, going from 0.95
    // down to about 0.72.
    c.FillRect(0, 180, 440, 2, ovart::Green(0.45));
    ovart::Font small{ovart::kSans, 11, FW_BOLD};
    c.TextMiddle(300, 192, "Side view of the wing", small, ovart::Slate(0.2));
    c.Line(300, 222, 420, 222, 1, ovart::Grey(0.6));
    AddPicture(w, ids::kSceneFirst, c);
    // Lift gauge: low, high, stalled.
    AddIcons(w, 28, 3, [](ovart::Canvas& c, int f, double top, uint8_t ink) {
        // Frame 0 has two bars and frame 1 has three. A bar starts 7 rows higher than the one
        // before and is 7 taller, so all end at top + 26.
        if (f < 2) {
            for (int b = 0; b <= f + 1; ++b)
                c.FillRect(4 + b * 8, top + 22 - b * 7, 6, 4 + b * 7, ink);
        } else {
            c.Line(4, top + 4, 24, top + 24, 4, ink);
            c.Line(24, top + 4, 4, top + 24, 4, ink);
        }
    });
    // The Mirror function uses the same ids for "Flatter", so what this button says depends on the
    // module it is built into.
    for (int look = 0; look < 4; ++look)
        AddPicture(w, ids::kStepButton + look, Button("Faster", look));
    AddButtons(w);
}

void TestModule(ovres::PeResourceWriter& w) {
    const uint8_t fills[3] = {ovart::Cream(0.9), ovart::Slate(0.8), ovart::Green(0.7)};
    for (int s = 0; s < 3; ++s) {
        ovart::Canvas c(200, 150, fills[s], 1);
        AddPicture(w, ids::kSceneFirst + s, c);
    }
    AddBody(w, 10, ovart::Red);
    // Three frames of 60 by 30 one above the other, each in a single flat colour, so the frame on
    // show can be told from any one pixel.
    ovart::Canvas strip(60, 90, ovart::named::kBlack, 1);
    strip.FillRect(0, 0, 60, 30, ovart::Red(0.5));
    strip.FillRect(0, 30, 60, 30, ovart::Green(0.5));
    strip.FillRect(0, 60, 60, 30, ovart::Slate(0.5));
    AddPicture(w, ids::kStrip, strip);
    AddButtons(w);
}

} // namespace

// Has no unknown case: every kind other than pendulum, mirror and wing, "test" included, gets the
// projectile picture at the end.
ovres::IndexedImage ModuleThumbnail(const std::string& kind) {
    ovart::Canvas c(96, 66, ovart::Cream(0.9), 2);
    if (kind == "pendulum") {
        c.FillRect(38, 4, 20, 3, ovart::Brass(0.4));
        c.Line(48, 6, 63, 46, 1.2, ovart::Slate(0.1));
        c.Disc(63, 48, 6, ovart::Red(0.4));
    } else if (kind == "mirror") {
        c.Triangle(20, 12, 8, 40, 32, 40, ovart::Green(0.4));
        c.FillRect(18, 40, 4, 14, ovart::Brass(0.3));
        // The middle of the arc lies at x = 90 and its ends near 78, so the hollow side faces the
        // tree.
        for (double a = -0.6; a <= 0.6; a += 0.02)
            c.Disc(20 + 70 * std::cos(a), 33 + 70 * std::sin(a), 1.2, ovart::Slate(0.2));
    } else if (kind == "wing") {
        c.Polygon({{10, 40}, {40, 30}, {86, 34}, {40, 42}}, ovart::Red(0.45));
        c.Line(48, 34, 48, 8, 1.5, ovart::Slate(0.2));
        c.Triangle(48, 4, 44, 12, 52, 12, ovart::Slate(0.2));
    } else {
        c.FillRect(0, 56, 96, 10, ovart::Green(0.45));
        for (int i = 0; i <= 12; ++i) {
            // The path starts and ends at ground height 56 and is highest at t = 0.5, where 170 *
            // 0.25 = 42.5 lifts it to 13.5.
            const double t = i / 12.0;
            c.Disc(8 + 78 * t, 56 - 170 * t * (1 - t), 1.6, ovart::Slate(0.3));
        }
        c.Disc(86, 52, 4, ovart::Brass(0.4));
    }
    // Drawn last so that nothing covers the border.
    c.Frame(0, 0, 96, 66, ovart::Slate(0.2));
    return c.Indexed();
}

// Thumbnail pixels are indices into this table and mean nothing without it.
const ovres::ColourTable& ThumbnailColours() {
    return ovart::ArtColours();
}

// Kinds are matched exactly, case included. An unknown one returns before Build, so the caller
// gets an empty vector instead of an image without pictures.
std::vector<unsigned char> ModulePictures(const std::string& kind) {
    ovres::PeResourceWriter w;
    if (kind == "pendulum")
        Pendulum(w);
    else if (kind == "projectile")
        Projectile(w);
    else if (kind == "mirror")
        Mirror(w);
    else if (kind == "wing")
        Wing(w);
    else if (kind == "test")
        TestModule(w);
    else
        return {};
    return w.Build();
}

} // namespace ovsim
