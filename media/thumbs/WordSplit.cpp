/*
 * Cuts the next word off a text at the nearest delimiter, or sooner where a bar, tag or entity
 * begins or ends.
 */
#include "media/thumbs/WordSplit.h"

#include <cstring>

namespace {

int FirstOf(const char* p, int n, const char* set) {
    // strchr also finds the set's own terminator, so a zero byte in the text must be ruled out.
    for (int i = 0; i < n; ++i)
        if (std::strchr(set, p[i]) && p[i] != '\0')
            return i;
    return -1;
}

} // namespace

CString NextMarkupWord(const CString& s, int& pos) {
    const int length = s.GetLength();
    if (pos < 0)
        pos = 0;
    if (pos >= length)
        return CString();
    const char* p = static_cast<LPCTSTR>(s) + pos;
    const int rest = length - pos;
    int d = FirstOf(p, rest, " ;:!?\n)");
    int n = d < 0 ? rest : d + 1;
    // A bracket right after the delimiter joins the word with one more character: "f(x)) y" gives
    // "f(x)) ".
    if (d >= 0 && d + 1 < rest && p[d + 1] == ')')
        n = d + 3 < rest ? d + 3 : rest;
    const int mark = FirstOf(p, n, "<&#");
    const int end = FirstOf(p, n, ">;");
    const int bar = FirstOf(p, n, "|");
    int take = n, skip = n;
    if (bar == 0) {
        take = skip = 1;
    } else if (bar > 0) {
        take = skip = bar;
    } else if (mark > 0 && end > mark) {
        take = skip = mark;
    } else if (mark == 0 && end > 0) {
        take = skip = end + 1;
    }
    pos += skip;
    return CString(p, take);
}
