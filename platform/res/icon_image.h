#pragma once
// Icon and cursor images out of their group directories: the image that
// LoadIcon and LoadCursor would turn into a handle, as a packed DIB whose
// height counts the colour rows and the mask rows.
#include "platform/base/windef.h"

#include <optional>
#include <span>

namespace pl::res {

struct IconImage {
    int width = 0;
    int height = 0; // of the picture, not of the DIB (which is twice as tall)
    int bitCount = 0;
    POINT hotSpot{0, 0}; // cursors only
    std::span<const BYTE> dib;
};

// The best image of group icon (or group cursor) `name` for cx by cy (0 = 32).
std::optional<IconImage> FindIconImage(HINSTANCE h, LPCSTR name, bool cursor, int cx = 0,
                                       int cy = 0);

} // namespace pl::res
