/*
 * Checks turning numbers into text, trimming, taking the part after the last separator, and
 * thousands commas, with extreme and empty input among the cases. The number helpers come in two
 * forms: one fills the caller's CString and answers 1, the other returns the text.
 */
#include "connection/manager/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(StringUtilsTest, NumbersAsText) {
    CString out;
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit a 32-bit
    // long.
    EXPECT_EQ(LongToCString(-2147483647L - 1, out), 1);
    EXPECT_EQ(out, "-2147483648");
    EXPECT_EQ(IntToCString(0, out), 1);
    EXPECT_EQ(out, "0");
    EXPECT_EQ(LongToCString(1234L), "1234");
    EXPECT_EQ(IntToCString(-5), "-5");
    EXPECT_EQ(UintToCString(UINT_MAX), "4294967295");
    EXPECT_EQ(DoubleToCString(1.5, 2), "1.50");
    EXPECT_EQ(DoubleToCString(2.0, 0), "2");
}

TEST(StringUtilsTest, TrimmingSplittingAndCommas) {
    struct Case {
        const char* in;
        const char* l;
        const char* r;
        const char* both;
    };
    for (const Case& c : {Case{" \t\nab c\r\n ", "ab c\r\n ", " \t\nab c", "ab c"},
                          Case{" \t\r\n", "", "", ""}, Case{"", "", "", ""}}) {
        EXPECT_EQ(Ltrim(c.in), c.l);
        EXPECT_EQ(Rtrim(c.in), c.r);
        EXPECT_EQ(Trim(c.in), c.both);
    }
    // A missing separator gives the whole text back, a trailing one gives nothing.
    EXPECT_EQ(RGetUntil("C:\\a\\b.txt", '\\'), "b.txt");
    EXPECT_EQ(RGetUntil("b.txt", '\\'), "b.txt");
    EXPECT_EQ(RGetUntil("a\\", '\\'), "");
    struct Commas {
        const char* in;
        const char* out;
    };
    for (const Commas& c : {Commas{"", ""}, Commas{"123", "123"}, Commas{"1000", "1,000"},
                            Commas{"1234567", "1,234,567"}, Commas{"123456", "123,456"}})
        EXPECT_EQ(FormatWithCommas(c.in), c.out) << c.in;
    // Trim returns its result and leaves the argument alone.
    CString arg = " x ";
    Trim(arg);
    EXPECT_EQ(arg, " x ");
}

} // namespace
