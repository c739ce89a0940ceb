/*
 * Checks the header, unpacks the pixels into one palette index each and only then looks up their
 * colours. Both storage forms fill the same top-first index array, so the colour step need not
 * know which was used. Rows are stored bottom first and are turned over on the way.
 */
#include "resources/art/DibDecode.h"

#include <cstring>

namespace ovart {

namespace {
// Little-endian. The top byte is cast before its shift, which could otherwise reach the sign bit
// of int.
uint32_t U32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
} // namespace

std::optional<RgbPicture> DecodeDib8(std::span<const uint8_t> d) {
    if (d.size() < 40 || U32(d.data()) != 40)
        return std::nullopt;
    // Read as signed, so a top-down bitmap's negative height is refused below.
    const int32_t w = static_cast<int32_t>(U32(d.data() + 4));
    const int32_t h = static_cast<int32_t>(U32(d.data() + 8));
    const int bits = d[14] | d[15] << 8;
    const uint32_t compression = U32(d.data() + 16);
    uint32_t colours = U32(d.data() + 32);
    // Zero in the header stands for the full 256 entries.
    if (colours == 0)
        colours = 256;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192 || bits != 8 || colours > 256 ||
        d.size() < 40 + 4 * colours)
        return std::nullopt;
    const uint8_t* table = d.data() + 40;
    // Zeroed because run-length data may skip pixels; those keep index 0.
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    const uint8_t* p = table + 4 * colours;
    const size_t n = d.size() - 40 - 4 * colours;
    if (compression == 0) {
        // Rows are padded to four bytes: a width of 5 takes 8.
        const size_t stride = (static_cast<size_t>(w) + 3) & ~size_t(3);
        if (n < stride * h)
            return std::nullopt;
        for (int y = 0; y < h; ++y)
            std::memcpy(&idx[static_cast<size_t>(h - 1 - y) * w], p + stride * y,
                        static_cast<size_t>(w));
    } else if (compression == 1) {
        int x = 0, y = h - 1;
        size_t i = 0;
        bool done = false;
        while (!done && i + 1 < n) {
            // A non-zero count repeats the next byte: 3, 7 gives three pixels of index 7. Pixels
            // outside the picture are dropped, not refused.
            const uint8_t a = p[i++], b = p[i++];
            if (a) {
                for (int k = 0; k < a; ++k, ++x)
                    if (x < w && y >= 0)
                        idx[static_cast<size_t>(y) * w + x] = b;
            } else if (b == 0) {
                x = 0;
                --y;
            } else if (b == 1) {
                done = true;
            } else if (b == 2) {
                if (i + 1 >= n)
                    return std::nullopt;
                x += p[i++];
                y -= p[i++];
            } else {
                if (i + b > n)
                    return std::nullopt;
                for (int k = 0; k < b; ++k, ++x)
                    if (x < w && y >= 0)
                        idx[static_cast<size_t>(y) * w + x] = p[i + k];
                // Literal runs are padded to an even length, so 5 pixels use 6 bytes.
                i += b + (b & 1);
            }
        }
        // Data that stops before its end mark is refused.
        if (!done)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    RgbPicture out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
    for (size_t k = 0; k < idx.size(); ++k) {
        // An index beyond the table takes entry 0. Entries are stored blue, green, red.
        const uint8_t c = idx[k] < colours ? idx[k] : 0;
        out.rgb[3 * k] = table[4 * c + 2];
        out.rgb[3 * k + 1] = table[4 * c + 1];
        out.rgb[3 * k + 2] = table[4 * c];
    }
    return out;
}

} // namespace ovart
