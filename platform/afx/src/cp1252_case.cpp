/*
 * Changes case and compares strings in code page 1252 by fixed rules, independent of the C locale.
 */
#include "platform/afx/cp1252_case.h"

namespace pl::afx {

unsigned char Upper1252(unsigned char c) {
    // Accented letters lie 0x20 apart like ASCII ones: 0xE9 becomes 0xC9. 0xF7 is the division
    // sign, not a letter.
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    switch (c) {
    case 0x9A:
        return 0x8A; // s caron
    case 0x9C:
        return 0x8C; // oe
    case 0x9E:
        return 0x8E; // z caron
    // Subtracting 0x20 would give 0xDF, the sharp s, so this letter needs its own case.
    case 0xFF:
        return 0x9F; // y diaeresis
    default:
        return c;
    }
}

unsigned char Lower1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

int CompareBytes(const char* a, const char* b) {
    // Null compares as an empty string. Bytes are compared unsigned, so 0xE9 sorts after 'z'.
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    return *x < *y ? -1 : (*x > *y ? 1 : 0);
}

int CompareBytesNoCase(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
        // Folding to lower case puts '_' (0x5F) before every ASCII letter; folding to upper case
        // would put it after them.
        const unsigned char p = Lower1252(*x);
        const unsigned char q = Lower1252(*y);
        if (p != q)
            return p < q ? -1 : 1;
        if (!p)
            return 0;
    }
}

} // namespace pl::afx
