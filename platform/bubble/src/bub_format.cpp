/*
 * Reads and writes bubble-view files held wholly in memory. ParseBub checks the header first, then
 * uses the hot-spot count to find where the picture starts, and copies names and picture out, so
 * its result does not depend on the input buffer. WriteBub applies the same limits before it puts
 * the parts down in the same order. Both go through small helpers that handle numbers byte by
 * byte, whatever the host's byte order or alignment.
 */
#include "platform/bubble/bub_format.h"

#include <cmath>
#include <cstring>

namespace pl::bubble {

namespace {

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
int16_t S16(const uint8_t* p) {
    return static_cast<int16_t>(U16(p));
}
uint32_t U32(const uint8_t* p) {
    // Widened before shifting, as a top byte of 0x80 or more shifted by 24 would overflow an int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Negative values go out in two's complement: -890 is written as 86 FC, which S16 reads back as
// -890.
void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

std::optional<BubFile> Fail(std::string* error, const char* why) {
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<BubFile> ParseBub(std::span<const uint8_t> b, std::string* error) {
    if (b.size() < kHeaderSize || std::memcmp(b.data(), "OVBUBBLE", 8) != 0)
        return Fail(error, "not a bubble-view file");
    if (U16(&b[8]) != 1)
        return Fail(error, "a bubble-view file of another version");
    BubFile f;
    f.pan = S16(&b[12]) / 10.0;
    f.tilt = S16(&b[14]) / 10.0;
    f.fov = U16(&b[16]) / 10.0;
    // Pan has no check, as any signed 16-bit number of tenths is accepted.
    if (std::fabs(f.tilt) > 89 || f.fov < 10 || f.fov > 120)
        return Fail(error, "the start view is out of range");
    const size_t count = U16(&b[18]);
    const uint32_t length = U32(&b[20]);
    if (count > kMaxHotSpots)
        return Fail(error, "too many hot spots");
    // With two hot spots the picture starts at 24 + 2 * 40 = 104, so a file of 1104 bytes must
    // state a length of 1000.
    const size_t pictureAt = kHeaderSize + count * kHotSpotSize;
    // The size is compared before the subtraction, which would otherwise wrap around. Extra bytes
    // after the picture are refused as well.
    if (b.size() < pictureAt || b.size() - pictureAt != length || length == 0)
        return Fail(error, "the file is cut short or its picture length is wrong");
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &b[kHeaderSize + i * kHotSpotSize];
        // Looks at the 32 bytes of the name field only, so a missing NUL cannot lead the search
        // into the coordinates.
        const void* nul = std::memchr(p, 0, kMaxNameLength + 1);
        if (!nul)
            return Fail(error, "a hot-spot name without its end");
        BubHotSpot h;
        h.name.assign(reinterpret_cast<const char*>(p), static_cast<const uint8_t*>(nul) - p);
        h.left = U16(p + 32);
        h.top = U16(p + 34);
        h.right = U16(p + 36);
        h.bottom = U16(p + 38);
        if (h.name.empty() || h.right <= h.left || h.bottom <= h.top)
            return Fail(error, "a hot spot without a name or an area");
        f.hotSpots.push_back(std::move(h));
    }
    f.picture.assign(b.begin() + static_cast<std::ptrdiff_t>(pictureAt), b.end());
    return f;
}

std::vector<uint8_t> WriteBub(const BubFile& f) {
    // The pan limit keeps its tenths within 16 signed bits: 3276 * 10 = 32760.
    if (f.hotSpots.size() > kMaxHotSpots || f.picture.empty() || std::fabs(f.tilt) > 89 ||
        f.fov < 10 || f.fov > 120 || std::fabs(f.pan) > 3276)
        return {};
    std::vector<uint8_t> out(std::begin("OVBUBBLE"), std::begin("OVBUBBLE") + 8);
    Put16(out, 1);
    Put16(out, 0);
    // Rounds to the nearest tenth instead of cutting off: 7.26 is stored as 73.
    Put16(out, static_cast<int>(std::lround(f.pan * 10)));
    Put16(out, static_cast<int>(std::lround(f.tilt * 10)));
    Put16(out, static_cast<int>(std::lround(f.fov * 10)));
    Put16(out, static_cast<int>(f.hotSpots.size()));
    Put32(out, static_cast<uint32_t>(f.picture.size()));
    for (const BubHotSpot& h : f.hotSpots) {
        // A bad hot spot is met after the header is already in out; returning an empty vector
        // drops that partial file.
        if (h.name.empty() || h.name.size() > kMaxNameLength ||
            h.name.find('\0') != std::string::npos || h.right <= h.left || h.bottom <= h.top ||
            h.left < 0 || h.top < 0 || h.right > 0xFFFF || h.bottom > 0xFFFF)
            return {};
        const size_t at = out.size();
        // Growing with zeros first supplies both the NUL and the padding, so only the letters need
        // copying.
        out.resize(at + 32, 0);
        std::memcpy(&out[at], h.name.data(), h.name.size());
        Put16(out, h.left);
        Put16(out, h.top);
        Put16(out, h.right);
        Put16(out, h.bottom);
    }
    out.insert(out.end(), f.picture.begin(), f.picture.end());
    return out;
}

} // namespace pl::bubble
