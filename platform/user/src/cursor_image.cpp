// Cursor pictures: the colour (or XOR) bitmap above, the AND mask below, both
// bottom-up in one DIB twice the picture's height.
#include "platform/user/src/cursor_image.h"

#include <algorithm>

namespace pl::user {

namespace {

size_t Stride(int width, int bits) {
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

DWORD U32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
}

uint32_t Rgb(const BYTE* quad) {
    return static_cast<uint32_t>(quad[2]) << 16 | quad[1] << 8 | quad[0];
}

} // namespace

std::shared_ptr<pl::PointerImage> DecodeCursorImage(const pl::res::IconImage& image) {
    // The picture's half alone is no bitmap a bitmap check would pass (the
    // header counts both halves), so its layout is checked here.
    const std::span<const BYTE> d = image.dib;
    if (d.size() < 40)
        return nullptr;
    const DWORD headerSize = U32(d.data());
    const LONG w = static_cast<LONG>(U32(d.data() + 4)), h2 = static_cast<LONG>(U32(d.data() + 8));
    const int bitCount = d[14] | d[15] << 8;
    const DWORD compression = U32(d.data() + 16), used = U32(d.data() + 32);
    if (headerSize < 40 || headerSize > d.size() || compression != 0 || w <= 0 || w > 256 ||
        h2 < 2 || h2 > 512)
        return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return nullptr;
    const DWORD maxColours = bitCount <= 8 ? (1u << bitCount) : 0;
    const DWORD colours = used && used <= maxColours ? used : maxColours;
    const int h = h2 / 2;
    const size_t colourStride = Stride(w, bitCount), maskStride = Stride(w, 1);
    const size_t bitsAt = headerSize + static_cast<size_t>(colours) * 4;
    if (bitsAt > d.size() || (colourStride + maskStride) * h > d.size() - bitsAt)
        return nullptr;
    const BYTE* table = d.data() + headerSize;
    const BYTE* bits = d.data() + bitsAt;
    const BYTE* mask = bits + colourStride * h;

    // 32-bit pictures that carry alpha use it and ignore the mask.
    bool alpha = false;
    if (bitCount == 32)
        for (int y = 0; y < h && !alpha; ++y)
            for (int x = 0; x < w && !alpha; ++x)
                alpha = bits[colourStride * y + x * 4 + 3] != 0;

    auto out = std::make_shared<pl::PointerImage>();
    out->width = w;
    out->height = h;
    out->hotSpot = POINT{std::clamp<LONG>(image.hotSpot.x, 0, w - 1),
                         std::clamp<LONG>(image.hotSpot.y, 0, h - 1)};
    out->argb.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = bits + colourStride * (h - 1 - y);
        const BYTE* mrow = mask + maskStride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t rgb = 0;
            BYTE a = 0xFF;
            switch (bitCount) {
            case 32:
                rgb = Rgb(row + x * 4);
                if (alpha)
                    a = row[x * 4 + 3];
                break;
            case 24:
                rgb = Rgb(row + x * 3);
                break;
            default: {
                const int bits = bitCount;
                const int shift = 8 - bits - (x * bits) % 8;
                const unsigned index = (row[x * bits / 8] >> shift) & ((1u << bits) - 1);
                rgb = index < colours ? Rgb(table + index * 4) : 0;
            }
            }
            const bool andBit = (mrow[x / 8] >> (7 - x % 8)) & 1;
            if (!alpha && andBit) {
                // Screen-coloured where the picture is black; where it is not,
                // the screen would be inverted, which a host pointer cannot
                // do: that shows as black.
                a = rgb ? 0xFF : 0;
                rgb = 0;
            }
            out->argb[static_cast<size_t>(y) * w + x] =
                a ? static_cast<uint32_t>(a) << 24 | rgb : 0;
        }
    }
    return out;
}

} // namespace pl::user
