#pragma once
// A bounded reader over the little-endian words of a resource template, with
// its strings in UTF-16 brought into Windows-1252.
#include "platform/base/cp1252.h"
#include "platform/base/types.h"

#include <span>
#include <string>

namespace pl::res {

struct WordReader {
    std::span<const BYTE> d;
    size_t at = 0;

    bool Word(WORD* out) {
        if (at + 2 > d.size())
            return false;
        *out = static_cast<WORD>(d[at] | d[at + 1] << 8);
        at += 2;
        return true;
    }
    bool Dword(DWORD* out) {
        WORD lo, hi;
        if (!Word(&lo) || !Word(&hi))
            return false;
        *out = static_cast<DWORD>(lo) | static_cast<DWORD>(hi) << 16;
        return true;
    }
    bool Short(short* out) {
        WORD w;
        if (!Word(&w))
            return false;
        *out = static_cast<short>(w);
        return true;
    }
    // A NUL-terminated string, appended to *out.
    bool Text(std::string* out) {
        for (;;) {
            WORD c;
            if (!Word(&c))
                return false;
            if (c == 0)
                return true;
            *out += static_cast<char>(UnicodeToCp1252(c));
        }
    }
    bool Align4() {
        at = (at + 3) & ~size_t(3);
        return at <= d.size();
    }
};

} // namespace pl::res
