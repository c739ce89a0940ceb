#pragma once
// Text rules shared by the index builder and the query side, so that a word
// is spelt the same way when it is stored and when it is looked for.
#include <string>
#include <string_view>

#include "platform/fs/ini_text.h"

// Upper case in Windows-1252, as the rest of the program folds names: a-z
// and the accented small letters ("GöDEL" is "GÖDEL"). Only what the reader
// typed is folded, before the query parser writes its operator characters
// (0xEC, 0xED) into it.
inline char kw_upper_char(char c) {
    return pl::UpperCp1252(c);
}

inline std::string kw_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = kw_upper_char(c);
    return out;
}

// The form under which a keyword is stored and looked up: a "." not preceded
// by a digit is removed; then a trailing apostrophe, or else a trailing "'s"
// in any case.
std::string kw_normalise_word(std::string_view word);

// Letters of the term classes: ASCII letters and the letters of Windows-1252.
inline bool kw_is_letter(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    if (c >= 0xC0)
        return c != 0xD7 && c != 0xF7;
    return c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}
inline bool kw_is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
