/*
 * Builds the program's palettes as lists of entries and resolves the full one into the colour
 * table that picture pixels index. Mix blends two end colours and yields the ramps, the filler
 * colours and the atlas shades, while RampIndex turns a shade into an entry number. FullPalette
 * and the shade functions read the same Ramp records, so stored colours and returned indices stay
 * in step. System colours travel as negated indices and become RGB only in ArtColours.
 */
#include "resources/art/Palettes.h"

#include <algorithm>
#include <cmath>

namespace ovart {

namespace {

struct Ramp {
    int first, count;
    ovres::Rgb dark, light;
};
// The six ramps must tile 64 to 245 without gap or overlap: each starts where the previous one
// ends (64 + 64 = 128, 128 + 32 = 160), and green stops at 245, just below the system entries.
constexpr Ramp kSlate{64, 64, {14, 20, 40}, {228, 234, 248}};
constexpr Ramp kBrass{128, 32, {64, 44, 10}, {255, 238, 176}};
constexpr Ramp kCream{160, 32, {118, 98, 70}, {255, 251, 238}};
constexpr Ramp kGrey{192, 32, {22, 22, 26}, {250, 250, 252}};
constexpr Ramp kRed{224, 10, {92, 12, 12}, {250, 128, 116}};
constexpr Ramp kGreen{234, 12, {12, 62, 32}, {156, 232, 164}};

// Needs t within 0 to 1, since nothing is clamped here and a channel beyond 0 to 255 would wrap in
// the cast.
ovres::Rgb Mix(ovres::Rgb a, ovres::Rgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

uint8_t RampIndex(const Ramp& r, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Scaling by count - 1 keeps t = 1 on the ramp's last entry. Slate at 0.5 gives 64 +
    // lround(31.5) = 96.
    return static_cast<uint8_t>(r.first + std::lround(t * (r.count - 1)));
}

// The application's own colours, entries 10 to 63.
ovres::Rgb AppColour(int i) {
    switch (i) {
    case named::kCaptionText:
        return {255, 255, 255};
    case named::kToolbarBrush:
        return {38, 50, 84};
    case named::kSecondary:
        return {200, 164, 80};
    case named::kToolbarFill:
        return {30, 40, 70};
    case named::kTipFill:
        return {255, 250, 214};
    case named::kBorder:
        return {198, 198, 222};
    case named::kCaptionBar:
        return {44, 58, 108};
    default:
        break;
    }
    // The rest: slate shades on even entries, brass and cream on odd ones.
    const double t = (i - 10) / 53.0;
    // t runs from 0 at entry 10 to 1 at entry 63, so both series brighten with the index; the
    // named entries have already returned above.
    return (i % 2) ? Mix({120, 92, 40}, {255, 244, 214}, t) : Mix({20, 28, 52}, {214, 222, 240}, t);
}

PaletteEntry Literal(ovres::Rgb c) {
    return {c.r, c.g, c.b};
}
// Index 0 negates to plain 0 and looks like a literal black, so readers must recognise entry 0 by
// its position.
PaletteEntry System(int index) {
    return {static_cast<int16_t>(-index), 0, 0};
}

} // namespace

ovres::Rgb SystemColour(int index) {
    static const ovres::Rgb low[10] = {
        {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
    static const ovres::Rgb high[10] = {
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
    if (index >= 0 && index < 10)
        return low[index];
    if (index >= 246 && index < 256)
        return high[index - 246];
    // Indices 10 to 245 are not system colours and come back as black.
    return {0, 0, 0};
}

std::vector<PaletteEntry> FullPalette() {
    std::vector<PaletteEntry> p(256);
    for (int i = 0; i < 256; ++i) {
        if (i < 10 || i >= 246)
            p[i] = System(i);
        else if (i < 64)
            p[i] = Literal(AppColour(i));
    }
    // Fills 64 to 245, which the loop above leaves untouched. Dividing by count - 1 puts the exact
    // dark and light colours at the ramp's ends.
    for (const Ramp& r : {kSlate, kBrass, kCream, kGrey, kRed, kGreen})
        for (int k = 0; k < r.count; ++k)
            p[r.first + k] = Literal(Mix(r.dark, r.light, k / double(r.count - 1)));
    return p;
}

std::vector<PaletteEntry> AppPalette() {
    std::vector<PaletteEntry> p(74);
    for (int i = 0; i < 10; ++i)
        p[i] = System(i);
    for (int i = 10; i < 64; ++i)
        p[i] = Literal(AppColour(i));
    // The upper ten system colours follow directly here, so slot 64 holds -246 and slot 73 holds
    // -255; from 64 on, indices differ from those of the full palette.
    for (int i = 64; i < 74; ++i)
        p[i] = System(246 + (i - 64));
    return p;
}

std::vector<PaletteEntry> AtlasPalette() {
    // Sea from deep to shallow, land from lowland green to highland brown,
    // then ice, rivers, borders, labels and the graticule.
    std::vector<PaletteEntry> p;
    for (int k = 0; k < 16; ++k)
        p.push_back(Literal(Mix({10, 34, 86}, {150, 196, 232}, k / 15.0)));
    for (int k = 0; k < 12; ++k)
        p.push_back(Literal(Mix({52, 110, 52}, {196, 210, 128}, k / 11.0)));
    for (int k = 0; k < 12; ++k)
        p.push_back(Literal(Mix({210, 196, 130}, {122, 84, 50}, k / 11.0)));
    for (int k = 0; k < 4; ++k)
        p.push_back(Literal(Mix({214, 226, 236}, {255, 255, 255}, k / 3.0)));
    const ovres::Rgb extra[14] = {{64, 120, 200},  {90, 150, 220}, {176, 40, 40},   {220, 80, 60},
                                  {0, 0, 0},       {60, 60, 60},   {120, 120, 120}, {200, 200, 200},
                                  {255, 255, 255}, {255, 220, 0},  {240, 160, 20},  {180, 120, 200},
                                  {40, 40, 80},    {255, 250, 214}};
    // Entries are addressed by position, so the order of the groups matters: sea 0 to 15, land 16
    // to 39, ice 40 to 43, and these fourteen at 44 to 57.
    for (const auto& c : extra)
        p.push_back(Literal(c));
    return p;
}

std::vector<uint8_t> PaletteRcData(const std::vector<PaletteEntry>& entries) {
    std::vector<uint8_t> out;
    auto put = [&out](int v) {
        // Low byte first. A negative red keeps its two's complement form: -7 is stored as F9 FF.
        // With the leading count, 74 entries take 2 + 74 * 6 = 446 bytes.
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    put(static_cast<int>(entries.size()));
    for (const PaletteEntry& e : entries) {
        put(e.r);
        put(e.g);
        put(e.b);
    }
    return out;
}

const ovres::ColourTable& ArtColours() {
    // Built on the first call and kept for the life of the program, so callers may hold on to the
    // reference.
    static const ovres::ColourTable table = [] {
        ovres::ColourTable t(256);
        const auto full = FullPalette();
        for (int i = 0; i < 256; ++i) {
            const PaletteEntry& e = full[i];
            // The sign of red marks a system entry; entry 0 has no sign to show and is tested by
            // index.
            if (i == 0 || e.r < 0)
                t[i] = SystemColour(i == 0 ? 0 : -e.r);
            else
                t[i] = {static_cast<uint8_t>(e.r), static_cast<uint8_t>(e.g),
                        static_cast<uint8_t>(e.b)};
        }
        return t;
    }();
    return table;
}

ovres::Rgb SlateShade(double t) {
    // Clamped here because Mix itself does not limit t.
    return Mix(kSlate.dark, kSlate.light, std::clamp(t, 0.0, 1.0));
}

uint8_t Slate(double t) {
    return RampIndex(kSlate, t);
}
uint8_t Brass(double t) {
    return RampIndex(kBrass, t);
}
uint8_t Cream(double t) {
    return RampIndex(kCream, t);
}
uint8_t Grey(double t) {
    return RampIndex(kGrey, t);
}
uint8_t Red(double t) {
    return RampIndex(kRed, t);
}
uint8_t Green(double t) {
    return RampIndex(kGreen, t);
}

} // namespace ovart
