#pragma once
// The small pictures of commands and kinds of media, drawn the same way at
// every size: on buttons, on icons and on the start screen.
#include <string>

#include "resources/art/Canvas.h"

namespace ovart {

// Draws emblem `glyph` centred at (cx, cy) within a square of `size`, in `ink`
// with details cut out in `paper` (the colour behind it).
void Emblem(Canvas& c, const std::string& glyph, double cx, double cy, double size, uint8_t ink,
            uint8_t paper);

} // namespace ovart
