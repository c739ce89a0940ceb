/*
 * Compares two byte strings or texts and, when they differ, builds a failure message pointing at
 * the first difference. BytesEqual finds the first differing offset and has HexAround print the
 * bytes near it on both sides. TextEqual cuts both texts up with Lines and reports the first pair
 * of lines that differ.
 */
#include "testing/compare.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace ov::testing {

// Shows up to eight bytes before the offset and eight from it on, the one at the offset in
// brackets: offset 20 of 100 bytes shows 12 to 27. "(end)" appears only when the window is empty.
static std::string HexAround(std::string_view s, size_t at) {
    size_t from = at >= 8 ? at - 8 : 0;
    size_t to = std::min(s.size(), at + 8);
    std::string out;
    char buf[8];
    for (size_t i = from; i < to; ++i) {
        // Without the unsigned cast a byte such as 0x80 could be sign-extended and print as
        // ffffff80, overrunning the two digits.
        std::snprintf(buf, sizeof buf, i == at ? "[%02x]" : " %02x",
                      static_cast<unsigned char>(s[i]));
        out += buf;
    }
    return out.empty() ? "(end)" : out;
}

::testing::AssertionResult BytesEqual(std::string_view expected, std::string_view actual) {
    if (expected == actual)
        return ::testing::AssertionSuccess();
    size_t n = std::min(expected.size(), actual.size());
    size_t at = 0;
    // When one side is a prefix of the other, the offset is the shorter length: "abc" against
    // "abcd" gives 3.
    while (at < n && expected[at] == actual[at])
        ++at;
    return ::testing::AssertionFailure()
           << "bytes differ at offset " << at << " (expected " << expected.size() << " bytes, got "
           << actual.size() << ")\n  expected:" << HexAround(expected, at)
           << "\n  actual:  " << HexAround(actual, at);
}

// Lines keep their '\n' unless ignoreLineEnds. "a\n" gives two entries, the second empty, and "a"
// gives one, so a missing final line end counts as a difference in both modes.
static std::vector<std::string> Lines(std::string_view s, bool ignoreLineEnds) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // With <=, a text that is empty or ends in '\n' still yields its last, empty line.
    while (pos <= s.size()) {
        size_t end = s.find('\n', pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(s.substr(pos));
            break;
        }
        std::string line(s.substr(pos, end - pos + 1));
        if (ignoreLineEnds) {
            line.pop_back();
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        }
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

::testing::AssertionResult TextEqual(std::string_view expected, std::string_view actual,
                                     bool ignoreLineEnds) {
    auto a = Lines(expected, ignoreLineEnds), b = Lines(actual, ignoreLineEnds);
    if (a == b)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // Spells out CR and LF, so lines that differ only in their ends look different in the message.
    auto show = [](const std::vector<std::string>& v, size_t k) {
        if (k >= v.size())
            return std::string("(no line)");
        std::string s;
        for (char c : v[k])
            s += c == '\r'   ? std::string("\\r")
                 : c == '\n' ? std::string("\\n")
                             : std::string(1, c);
        return "\"" + s + "\"";
    };
    return ::testing::AssertionFailure()
           << "texts differ at line " << (i + 1) << "\n  expected: " << show(a, i)
           << "\n  actual:   " << show(b, i);
}

} // namespace ov::testing
