#pragma once
// Titles compared without regard to case, the way the lists are sorted (the
// code page's letters folded to lower case, bytes compared unsigned).
#include "platform/afx/cp1252_case.h"

#include <cstddef>

inline int OVCompareNoCase(const char* a, const char* b) {
    return pl::afx::CompareBytesNoCase(a, b);
}

// Over at most n characters of each.
inline int OVCompareNoCaseN(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = pl::afx::Lower1252(static_cast<unsigned char>(a[i]));
        const unsigned char y = pl::afx::Lower1252(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
        if (!x)
            return 0;
    }
    return 0;
}
