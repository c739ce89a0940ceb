#pragma once
// The bytes that mark up the definitions file DICTDEFS.ROM, and the shape of
// a key in the main index. The file is Windows-1252 text; bytes 179 to 218
// are never drawn.
#include <string>

namespace dict {

enum : unsigned char {
    kTab = 9,
    kLineFeed = 10,
    kCarriageReturn = 13,
    kEndOfFile = 26,
    kFirstCode = 179,
    kBold = 179,   // also 181 and 187
    kNormal = 180, // also 185, 186 and 188
    kBold2 = 181,
    kItalic = 182, // also 183 and 184
    kItalic2 = 183,
    kItalic3 = 184,
    kNormal2 = 185,
    kLastFontCode = 188,
    kEntryMark = 189,
    kHeadwordEnd = 191,
    kEntryEnd = 202,
    kLastCode = 218,
    kHardBlank = 255,
};

inline bool IsMarkup(unsigned char c) {
    return c >= kFirstCode && c <= kLastCode;
}
inline bool IsFontCode(unsigned char c) {
    return c >= kFirstCode && c <= kLastFontCode;
}
// 0 normal, 1 bold, 2 italic.
inline int FontOfCode(unsigned char c) {
    if (c == 179 || c == 181 || c == 187)
        return 1;
    if (c == 182 || c == 183 || c == 184)
        return 2;
    return 0;
}

// A letter or digit of Windows-1252, the same on every host whatever its
// locale: the keys on the disc were made this way.
bool IsKeyCharacter(unsigned char c);

// The word as the main index keys it: cut to 59 characters, upper-cased in
// Windows-1252, and everything but letters and digits removed.
std::string NormalizeKey(const std::string& word);

} // namespace dict
