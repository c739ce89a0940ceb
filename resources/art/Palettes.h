#pragma once
// The program's three palettes and the colour table every generated picture
// shares. Entries 0-9 and 246-255 of the full palette are the system's static
// colours; 10-63 are the application's named colours; 64-245 are the ramps
// the art is drawn with.
#include <cstdint>
#include <vector>

#include "resources/pe/ResourcePayloads.h"

namespace ovart {

// One palette entry as stored: a negative red (or index 0) stands for the
// system colour at index -red.
struct PaletteEntry {
    int16_t r = 0, g = 0, b = 0;
};

std::vector<PaletteEntry> AppPalette();   // RCDATA 131, 74 entries
std::vector<PaletteEntry> FullPalette();  // RCDATA 130, 256 entries
std::vector<PaletteEntry> AtlasPalette(); // RCDATA 135, 58 entries
std::vector<uint8_t> PaletteRcData(const std::vector<PaletteEntry>& entries);

ovres::Rgb SystemColour(int index);
// The full palette with its system entries resolved: the pictures' colour table.
const ovres::ColourTable& ArtColours();

// Application palette indices the program names (PALETTEINDEX n).
namespace named {
constexpr uint8_t kDisabledText = 7;
constexpr uint8_t kCaptionText = 10;
constexpr uint8_t kToolbarBrush = 15;
constexpr uint8_t kSecondary = 21;
constexpr uint8_t kToolbarFill = 30;
constexpr uint8_t kTipFill = 42;
constexpr uint8_t kBorder = 56;
constexpr uint8_t kCaptionBar = 58;
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 255;
} // namespace named

// Ramp indices, t from 0 (darkest) to 1 (lightest).
uint8_t Slate(double t);
// The colour between the slate ramp's ends at t, not rounded to an entry.
ovres::Rgb SlateShade(double t);
uint8_t Brass(double t);
uint8_t Cream(double t);
uint8_t Grey(double t);
uint8_t Red(double t);
uint8_t Green(double t);

} // namespace ovart
