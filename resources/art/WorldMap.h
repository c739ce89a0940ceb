#pragma once
// The program's world maps, made from an equirectangular picture of the
// Earth (longitude -180 to 180 from left to right, latitude 90 to -90 from
// top to bottom) that a system package installs: scaled by area averaging and
// reduced by median cut to the colours an 8-bit picture of the program may use.
#include <string>
#include <vector>

#include "resources/pe/ResourcePayloads.h"

namespace ovart {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // rows top first, three bytes a pixel
};

// A baseline or progressive JPEG file; false with a message when it cannot be read.
bool ReadJpeg(const std::string& path, RgbImage* out, std::string* error);
// The picture scaled to width x height, each pixel the mean of the source
// area it covers.
RgbImage ScaleByArea(const RgbImage& in, int width, int height);
// At most `colours` colours (1 to 256) chosen by median cut, each pixel the
// nearest of them; the table has 256 entries, the unused ones black.
void Quantise(const RgbImage& in, int colours, ovres::IndexedImage* image,
              ovres::ColourTable* table);

} // namespace ovart
