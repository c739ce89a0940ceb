#pragma once
// Straight access to the pixels a device context draws onto, for pictures
// that are made a frame at a time (movies): written there, a frame costs no
// copy. Pixels are XRGB (platform/gdi/surface.h) with the top byte zero.
#include "platform/base/windef.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pl::gdi {

struct DcPixels {
    uint32_t* topLeft;
    ptrdiff_t stride; // in pixels, positive
};

// The pixels under the logical rectangle r when all of r is visible through
// the DC's clip on a colour surface, so that writing them is what an
// unstretched SRCCOPY of a picture of r's size would do. Nothing otherwise:
// the caller draws through the DC as usual. Valid until the DC changes.
std::optional<DcPixels> VisiblePixels(HDC dc, const RECT& r);

} // namespace pl::gdi
