#pragma once
// The layout of a packed DIB (a bitmap resource: header, colour table, bits),
// checked against the bytes it lies in, so nothing downstream reads past them.
#include "platform/base/windef.h"

#include <optional>
#include <span>

namespace pl::res {

struct PackedDib {
    const BYTE* header = nullptr; // BITMAPINFOHEADER (40 bytes or more)
    LONG width = 0;
    LONG height = 0; // negative: top-down rows
    WORD bitCount = 0;
    DWORD compression = 0;
    DWORD colours = 0; // entries in the colour table
    const BYTE* bits = nullptr;
    size_t bitsSize = 0; // bytes from bits to the end of the picture's data
};

std::optional<PackedDib> CheckPackedDib(std::span<const BYTE> dib);

} // namespace pl::res
