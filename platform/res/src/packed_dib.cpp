/*
 * Checks that a bitmap stored as one block (header, colour table, pixel bits) really fits in its
 * bytes, then returns its dimensions with pointers into that block. Nothing is copied, so the
 * bytes must outlive the result. The side and depth limits are tested before the size arithmetic
 * that relies on them, and a failed check yields nullopt.
 */
#include "platform/res/packed_dib.h"

namespace pl::res {

namespace {
DWORD U32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
}
constexpr LONG kMaxSide = 32768;
} // namespace

std::optional<PackedDib> CheckPackedDib(std::span<const BYTE> dib) {
    if (dib.size() < 40)
        return std::nullopt;
    PackedDib d;
    d.header = dib.data();
    const DWORD headerSize = U32(dib.data());
    if (headerSize < 40 || headerSize > dib.size())
        return std::nullopt;
    d.width = static_cast<LONG>(U32(dib.data() + 4));
    d.height = static_cast<LONG>(U32(dib.data() + 8));
    d.bitCount = static_cast<WORD>(dib[14] | dib[15] << 8);
    d.compression = U32(dib.data() + 16);
    const DWORD sizeImage = U32(dib.data() + 20);
    const DWORD used = U32(dib.data() + 32);
    if (d.width <= 0 || d.width > kMaxSide || d.height == 0 || d.height > kMaxSide ||
        d.height < -kMaxSide)
        return std::nullopt;
    switch (d.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return std::nullopt;
    }
    const bool rle = d.compression == 1 || d.compression == 2;
    // Each run-length form works at one depth only, and its rows cannot be top-down, so a negative
    // height is refused with it.
    if ((d.compression == 1 && d.bitCount != 8) || (d.compression == 2 && d.bitCount != 4) ||
        (rle && d.height < 0) || d.compression > 3 ||
        (d.compression == 3 && d.bitCount != 16 && d.bitCount != 32))
        return std::nullopt;
    const DWORD maxColours = d.bitCount <= 8 ? (1u << d.bitCount) : 0;
    // A zero count means the full palette for the depth, so 4 bits gives 16 entries; above 8 bits
    // it means no table.
    d.colours = used ? used : maxColours;
    if (d.colours > 256 || (d.bitCount <= 8 && d.colours > maxColours))
        return std::nullopt;
    size_t tableBytes = static_cast<size_t>(d.colours) * 4;
    if (d.compression == 3 && headerSize == 40)
        tableBytes += 12; // the three colour masks
    const size_t bitsAt = headerSize + tableBytes;
    if (bitsAt > dib.size())
        return std::nullopt;
    d.bits = dib.data() + bitsAt;
    d.bitsSize = dib.size() - bitsAt;
    if (!rle) {
        // Rows round up to 32 bits: 5 pixels at 8 bits give (40 + 31) / 32 * 4 = 8 bytes.
        const size_t stride = ((static_cast<size_t>(d.width) * d.bitCount + 31) / 32) * 4;
        const size_t rows = static_cast<size_t>(d.height < 0 ? -d.height : d.height);
        if (stride * rows > d.bitsSize)
            return std::nullopt;
        d.bitsSize = stride * rows;
    } else if (sizeImage && sizeImage < d.bitsSize) {
        // An encoded length cannot be worked out from the dimensions, so the header's figure is
        // used, but only to shrink the span.
        d.bitsSize = sizeImage;
    }
    return d;
}

} // namespace pl::res
