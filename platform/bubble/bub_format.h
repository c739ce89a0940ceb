#pragma once
// Bubble-view files (".bub"), our own format: a small header, the hot spots,
// then one all-round picture (JPEG or PNG, equirectangular: longitude across,
// latitude down, twice as wide as high). All numbers little-endian.
//
//   offset  size  field
//   0       8     "OVBUBBLE"
//   8       2     version, 1
//   10      2     flags, 0
//   12      2     start pan, tenths of a degree (signed)
//   14      2     start tilt, tenths of a degree (signed, -890..890)
//   16      2     start field of view, tenths of a degree (100..1200)
//   18      2     hot-spot count, at most 64
//   20      4     picture length in bytes
//   24      40*n  hot spots: a name of at most 31 characters, NUL-padded to
//                 32 bytes, then left, top, right, bottom (2 bytes each) in
//                 the picture's pixels; right > left, bottom > top
//   ...     len   the picture, to the end of the file
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pl::bubble {

constexpr size_t kHeaderSize = 24;
constexpr size_t kHotSpotSize = 40;
constexpr size_t kMaxHotSpots = 64;
constexpr size_t kMaxNameLength = 31;

struct BubHotSpot {
    std::string name;
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct BubFile {
    double pan = 0, tilt = 0, fov = 75;
    std::vector<BubHotSpot> hotSpots;
    std::vector<uint8_t> picture; // the encoded picture
};

// The file's parts, or nothing with the reason in *error. The picture itself
// is not decoded here.
std::optional<BubFile> ParseBub(std::span<const uint8_t> bytes, std::string* error = nullptr);
// The file for the parts (for our own writers); empty when a part does not fit
// the format (too many hot spots, a name too long, numbers out of range).
std::vector<uint8_t> WriteBub(const BubFile& file);

} // namespace pl::bubble
