#pragma once
// The Symbol font's own byte encoding, for text drawn in "Symbol".
#include <cstdint>

namespace pl::font {
char32_t SymbolToUnicode(unsigned char byte);
}
