#pragma once
// Pictures as the article records carry them: one GIF image of at most 256
// colours, written with a global colour table and LZW-compressed rows.
#include <array>
#include <cstdint>
#include <vector>

namespace ov::authoring {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::array<uint8_t, 3>> colours; // at most 256
    std::vector<uint8_t> pixels;                 // top row first, indexes into colours
};

// The GIF89a stream of the picture; throws std::runtime_error when the
// picture has no pixels, more than 256 colours or a pixel without a colour.
std::vector<uint8_t> WriteGif(const IndexedPicture& picture);

} // namespace ov::authoring
