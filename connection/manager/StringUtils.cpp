/*
 * Converts numbers to text and trims, splits and groups strings, returning new strings and leaving
 * the input unchanged.
 */
#include "connection/manager/StringUtils.h"

#include "connection/settings/netvcmn.h"

#include <cstdio>

namespace {
constexpr char kBlanks[] = " \t\n\r";

// The format must suit T. A failed or cut conversion is logged, empties out and answers 0.
template <class T> int Decimal(const char* format, T value, CString& out, const char* failure) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, format, value);
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) {
        logNetvora("%s", failure);
        out.Empty();
        return 0;
    }
    out = buf;
    return 1;
}
} // namespace

int LongToCString(long value, CString& out) {
    return Decimal("%ld", value, out, "GetLongString: ltoa failed.");
}

int IntToCString(int value, CString& out) {
    return Decimal("%d", value, out, "GetLongString: itoa failed.");
}

// A failure shows only as an empty string.
CString LongToCString(long value) {
    CString s;
    LongToCString(value, s);
    return s;
}

CString IntToCString(int value) {
    CString s;
    IntToCString(value, s);
    return s;
}

CString UintToCString(unsigned int value) {
    CString s;
    Decimal("%u", value, s, "GetLongString: ultoa failed.");
    return s;
}

CString DoubleToCString(double value, int decimals) {
    char buf[512];
    // With decimals held to 0 to 100, even the largest double, 309 digits before the point, fits
    // the buffer.
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : (decimals > 100 ? 100 : decimals),
                  value);
    return buf;
}

CString Ltrim(const CString& text) {
    CString s = text;
    s.TrimLeft(kBlanks);
    return s;
}

CString Rtrim(const CString& text) {
    CString s = text;
    s.TrimRight(kBlanks);
    return s;
}

CString Trim(const CString& text) {
    return Rtrim(Ltrim(text));
}

// "A.B.C" with '.' gives "C"; without ch the whole text comes back.
CString RGetUntil(const CString& text, char ch) {
    const int at = text.ReverseFind(ch);
    return at < 0 ? text : text.Mid(at + 1);
}

// Expects plain digits, as it counts characters.
CString FormatWithCommas(const CString& text) {
    CString out;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        // Commas go where a multiple of three characters remains: "1234567" gets them at i = 1 and
        // 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += text[i];
    }
    return out;
}
