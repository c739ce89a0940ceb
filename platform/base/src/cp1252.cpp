/*
 * Converts text between Windows-1252 and UTF-8 by way of single code points. Both directions share
 * one 32-entry table: the byte indexes it on the way out, and a linear search finds the byte on
 * the way back. Decoding is strict and resumes one byte after a bad one, so the loop moves forward
 * on any input.
 */
#include "platform/base/cp1252.h"

namespace pl {
namespace {

// 0x80..0x9F; everything else in Windows-1252 equals its Latin-1 code point.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

// The first byte carries the length in its top bits and later bytes hold six bits each: U+20AC
// becomes E2 82 AC. The caller must pass a valid code point, as nothing is checked here.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80];
    return byte;
}

unsigned char UnicodeToCp1252(char32_t cp, unsigned char fallback) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // The five undefined bytes are found here too, since the table holds their own values; other
    // C1 controls, such as U+0080, get the fallback.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return fallback;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Only a starting size: the euro sign grows from one byte to three.
    out.reserve(bytes.size());
    for (unsigned char c : bytes)
        AppendUtf8(out, Cp1252ToUnicode(c));
    return out;
}

std::string Utf8ToCp1252(std::string_view s, unsigned char fallback) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Continuation bytes (0x80 to 0xBF) match no lead pattern and get length 0.
        int len = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(static_cast<char>(fallback));
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload, five bits for length 2. C3 A9 gives 3, then (3
        // << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            out.push_back(static_cast<char>(fallback));
            // Steps over one byte, not len, so a good character right after a broken lead byte is
            // still read.
            ++i;
            continue;
        }
        // A well-formed character that Windows-1252 lacks yields one fallback for its whole
        // sequence.
        out.push_back(static_cast<char>(UnicodeToCp1252(cp, fallback)));
        i += len;
    }
    return out;
}

} // namespace pl
