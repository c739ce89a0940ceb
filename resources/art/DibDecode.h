#pragma once
// Decodes the packed 8-bit DIBs the generator writes (plain or BI_RLE8) into
// RGB rows, top first; refuses anything else or anything out of bounds.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ovart {

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // width * height * 3
};

std::optional<RgbPicture> DecodeDib8(std::span<const uint8_t> dib);

} // namespace ovart
