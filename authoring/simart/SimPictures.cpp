#include "authoring/simart/SimPictures.h"

#include <cmath>

#include "resources/art/Canvas.h"
#include "resources/art/Palettes.h"
#include "resources/pe/PeResourceWriter.h"
#include "resources/pe/ResourcePayloads.h"

namespace ovsim {

namespace {

constexpr uint16_t kBitmapType = 2;

void AddPicture(ovres::PeResourceWriter& w, int id, const ovart::Canvas& c) {
    w.Add(kBitmapType, static_cast<uint16_t>(id),
          ovres::MakeDib8(c.Indexed(), ovart::ArtColours(), false));
}

// A button face: a rounded plate with its label; pressed looks sit lower.
ovart::Canvas Button(const char* label, int look) {
    const int w = 64, h = 24;
    ovart::Canvas c(w, h, ovart::named::kWhite, 2);
    const bool pressed = look == 1, disabled = look == 3;
    const double top = pressed ? 0.35 : 0.8, bottom = pressed ? 0.6 : 0.45;
    c.RoundRect(1, 1, w - 2, h - 2, 6, disabled ? ovart::Grey : ovart::Slate, top, bottom);
    c.RoundFrame(1, 1, w - 2, h - 2, 6, look == 2 ? ovart::Brass(0.6) : ovart::Slate(0.1), 1.5);
    ovart::Font f{ovart::kSans, 12, FW_BOLD};
    c.TextCentred(w / 2.0 + (pressed ? 1 : 0), h / 2.0 + (pressed ? 1 : 0), label, f,
                  disabled ? ovart::Grey(0.6) : ovart::named::kWhite);
    return c;
}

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
    const double r = size / 2.0 - 0.5;
    body.Disc(size / 2.0, size / 2.0, r, ramp(0.35));
    body.Disc(size / 2.0 - r / 3, size / 2.0 - r / 3, r / 3, ramp(0.8));
    AddPicture(w, ids::kBob, body);
    ovart::Canvas mask(size, size, ovart::named::kWhite, 1);
    mask.Disc(size / 2.0, size / 2.0, r, ovart::named::kBlack);
    AddPicture(w, ids::kBobMask, mask);
}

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
    for (int s = 0; s < 3; ++s) {
        ovart::Canvas c = Backdrop(440, 300, titles[s], notes[s]);
        // The beam the pendulum hangs from, at world (5, 9) of a 10 by 10 range.
        c.FillRect(180, 24, 80, 8, ovart::Brass(0.4));
        c.Disc(220, 30, 4, ovart::Slate(0.1));
        // The arc a swing of the scene's start angle sweeps.
        const double start = s == 1 ? 1.2 : 0.35;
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

void TestModule(ovres::PeResourceWriter& w) {
    const uint8_t fills[3] = {ovart::Cream(0.9), ovart::Slate(0.8), ovart::Green(0.7)};
    for (int s = 0; s < 3; ++s) {
        ovart::Canvas c(200, 150, fills[s], 1);
        AddPicture(w, ids::kSceneFirst + s, c);
    }
    AddBody(w, 10, ovart::Red);
    ovart::Canvas strip(60, 90, ovart::named::kBlack, 1);
    strip.FillRect(0, 0, 60, 30, ovart::Red(0.5));
    strip.FillRect(0, 30, 60, 30, ovart::Green(0.5));
    strip.FillRect(0, 60, 60, 30, ovart::Slate(0.5));
    AddPicture(w, ids::kStrip, strip);
    AddButtons(w);
}

} // namespace

ovres::IndexedImage ModuleThumbnail(const std::string& kind) {
    ovart::Canvas c(96, 66, ovart::Cream(0.9), 2);
    if (kind == "pendulum") {
        c.FillRect(38, 4, 20, 3, ovart::Brass(0.4));
        c.Line(48, 6, 63, 46, 1.2, ovart::Slate(0.1));
        c.Disc(63, 48, 6, ovart::Red(0.4));
    } else {
        c.FillRect(0, 56, 96, 10, ovart::Green(0.45));
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            c.Disc(8 + 78 * t, 56 - 170 * t * (1 - t), 1.6, ovart::Slate(0.3));
        }
        c.Disc(86, 52, 4, ovart::Brass(0.4));
    }
    c.Frame(0, 0, 96, 66, ovart::Slate(0.2));
    return c.Indexed();
}

const ovres::ColourTable& ThumbnailColours() {
    return ovart::ArtColours();
}

std::vector<unsigned char> ModulePictures(const std::string& kind) {
    ovres::PeResourceWriter w;
    if (kind == "pendulum")
        Pendulum(w);
    else if (kind == "projectile")
        Projectile(w);
    else if (kind == "test")
        TestModule(w);
    else
        return {};
    return w.Build();
}

} // namespace ovsim
