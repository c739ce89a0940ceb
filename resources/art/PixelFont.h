#pragma once
// The small capitals of the generated art: 5 by 7 cells, one pixel of space
// between letters; lower case is drawn as capitals.
#include <cstdint>
#include <string_view>

namespace ovart {

// Seven rows of five bits (bit 4 is the left column); all zero when the
// character has no glyph.
const uint8_t* GlyphRows(char c);
// Width in pixels of text at a scale (each cell is 6 * scale wide, less the last gap).
int TextWidth(std::string_view text, int scale, int gap = -1);
constexpr int kGlyphHeight = 7;

} // namespace ovart
