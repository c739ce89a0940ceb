#pragma once
// Little-endian field access for article records. Callers have checked the range.
#include "platform/base/types.h"

namespace ov::articles {

inline WORD ReadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
inline DWORD ReadDword(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
inline void WriteWord(BYTE* p, WORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

// The number formed by the leading decimal digits of a short field (0 when none).
inline int LeadingNumber(const BYTE* p, int width) {
    int value = 0;
    for (int i = 0; i < width && p[i] >= '0' && p[i] <= '9'; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

} // namespace ov::articles
