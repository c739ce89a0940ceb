#pragma once
// Windows-1252 is the program's own text encoding; these convert at the edges
// (fonts, the clipboard, host file names).
#include <cstdint>
#include <string>
#include <string_view>

namespace pl {

// The Unicode code point of one Windows-1252 byte. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// C1 control of the same value, as Windows' own converter does.
char32_t Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte for a code point, or `fallback` when it has none.
unsigned char UnicodeToCp1252(char32_t cp, unsigned char fallback = '?');

// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Whole strings: Windows-1252 bytes to UTF-8 and back. Malformed UTF-8
// sequences become `fallback`, one per bad byte.
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8, unsigned char fallback = '?');

} // namespace pl
