/*
 * Tests the string class through two tables of named cases and several direct tests. Each table
 * row holds a function that builds a string and the text it should give, and one parameterised
 * body runs every row. The cases concentrate on edges: indexes out of range, Windows-1252 letters
 * above 127, buffers written from outside, and format arguments that do not match their codes. The
 * string loader is global, so the test that installs one also removes it.
 */
#include "platform/afx/afx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

struct StringCase {
    const char* name;
    // Kept as a function so that the string is built inside the running test, not while the table
    // is being registered.
    std::function<CString()> make;
    const char* expected;
};

class CStringOps : public testing::TestWithParam<StringCase> {};

TEST_P(CStringOps, GivesExpectedText) {
    const CString got = GetParam().make();
    EXPECT_STREQ(static_cast<LPCTSTR>(got), GetParam().expected);
    // Checks the stored length separately from the text, since a stale length would not show in a
    // comparison that stops at the terminator. Expected texts therefore cannot contain a zero
    // byte.
    EXPECT_EQ(got.GetLength(), static_cast<int>(std::strlen(GetParam().expected)));
}

const CString abc("abcdef");

// Out-of-range arguments are clamped rather than refused. Mid(-3, 2) starts at 0 and still takes
// two characters, giving "ab", and Mid(4, 100) takes the two that remain.
INSTANTIATE_TEST_SUITE_P(
    Table, CStringOps,
    testing::Values(
        StringCase{"MidClampsStart", [] { return abc.Mid(-3, 2); }, "ab"},
        StringCase{"MidPastEnd", [] { return abc.Mid(10); }, ""},
        StringCase{"MidCountTooLong", [] { return abc.Mid(4, 100); }, "ef"},
        StringCase{"LeftNegative", [] { return abc.Left(-1); }, ""},
        StringCase{"RightTooMany", [] { return abc.Right(99); }, "abcdef"},
        StringCase{"Right", [] { return abc.Right(2); }, "ef"},
        StringCase{"SpanIncluding", [] { return CString("aabxa").SpanIncluding("ab"); }, "aab"},
        StringCase{"SpanExcluding", [] { return CString("key=value").SpanExcluding("=;"); }, "key"},
        StringCase{"UpperCp1252",
                   [] {
                       // Most accented letters differ from their capitals by 0x20, but 0xff pairs
                       // with 0x9f, and 0x9a, 0x9c and 0x9e pair with codes 0x10 lower. The last
                       // two bytes have no capital in this code page and must stay as they are.
                       CString s("caf\xe9 \xff\x9a\x9c\x9e \xdf\xb5");
                       s.MakeUpper();
                       return s;
                   },
                   "CAF\xc9 \x9f\x8a\x8c\x8e \xdf\xb5"},
        StringCase{"LowerCp1252",
                   [] {
                       // 0xd7 is the multiplication sign: it lies among the capital letters but
                       // has no lower case, so a plain range shift would spoil it.
                       CString s("\xc0\xd7\xde\x8a\x9fZ");
                       s.MakeLower();
                       return s;
                   },
                   "\xe0\xd7\xfe\x9a\xffz"},
        StringCase{"TrimWhite",
                   [] {
                       CString s(" \t\r\nx y \n");
                       s.TrimLeft();
                       s.TrimRight();
                       return s;
                   },
                   "x y"},
        StringCase{"TrimSet",
                   [] {
                       CString s("--x-+");
                       s.TrimLeft('-');
                       // The argument is a set, not a suffix: "x-+" loses '+' and then '-',
                       // although the set lists them in that order and not as they stand in the
                       // text.
                       s.TrimRight("+-");
                       return s;
                   },
                   "x"},
        StringCase{"TrimAllAway",
                   [] {
                       CString s("   ");
                       s.TrimRight();
                       return s;
                   },
                   ""},
        StringCase{"ReplaceText",
                   [] {
                       CString s("a..b..c");
                       s.Replace("..", ".");
                       return s;
                   },
                   "a.b.c"},
        StringCase{"ReplaceGrows",
                   [] {
                       CString s("aaa");
                       // The search must go on after the inserted text; looking at it again would
                       // find "a" without end.
                       s.Replace("a", "aa");
                       return s;
                   },
                   "aaaaaa"},
        StringCase{"RemoveChar",
                   [] {
                       CString s("a,b,,c");
                       s.Remove(',');
                       return s;
                   },
                   "abc"},
        StringCase{"InsertPastEnd",
                   [] {
                       CString s("ab");
                       // Index 9 is beyond the length of 2, so the text is appended.
                       s.Insert(9, "cd");
                       return s;
                   },
                   "abcd"},
        StringCase{"DeleteClamped",
                   [] {
                       CString s("abcdef");
                       // Only two characters follow index 4, so the count of 10 is cut to 2.
                       s.Delete(4, 10);
                       return s;
                   },
                   "abcd"},
        StringCase{"Reverse",
                   [] {
                       CString s("abc");
                       s.MakeReverse();
                       return s;
                   },
                   "cba"},
        StringCase{"Concat", [] { return CString("a") + "b" + 'c' + CString("d"); }, "abcd"},
        StringCase{"Repeat", [] { return CString('x', 3); }, "xxx"},
        StringCase{"FromNull", [] { return CString(static_cast<LPCSTR>(nullptr)); }, ""},
        StringCase{"SetAtOutside",
                   [] {
                       CString s("ab");
                       // Index 5 lies outside the two characters, so the write is ignored and the
                       // string does not grow.
                       s.SetAt(5, 'x');
                       s.SetAt(1, 'z');
                       return s;
                   },
                   "az"},
        StringCase{"GetBufferThenRelease",
                   [] {
                       CString s;
                       std::strcpy(s.GetBuffer(10), "hello");
                       // The write through the raw pointer bypassed the stored length; without an
                       // argument, the release finds it again by looking for the terminator, here
                       // 5.
                       s.ReleaseBuffer();
                       return s;
                   },
                   "hello"},
        StringCase{"ReleaseBufferLength",
                   [] {
                       CString s("hello world");
                       s.GetBuffer(0);
                       // An explicit length is taken as given, cutting the 11 characters to 5
                       // without needing a terminator there.
                       s.ReleaseBuffer(5);
                       return s;
                   },
                   "hello"}),
    [](const testing::TestParamInfo<StringCase>& info) { return std::string(info.param.name); });

TEST(CString, FindFamily) {
    const CString s("C:\\OV01K7MS\\ov.dat");
    EXPECT_EQ(s.Find('\\'), 2);
    EXPECT_EQ(s.Find('\\', 3), 11);
    EXPECT_EQ(s.Find('\\', 100), -1);
    EXPECT_EQ(s.Find("ov"), 12);
    // The capital "OV" starts at 3, before the search begins, and the "ov" at 12 differs in case.
    EXPECT_EQ(s.Find("OV", 4), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 11);
    EXPECT_EQ(s.ReverseFind('/'), -1);
    // The earliest position in the string wins, not the first character of the set: ':' is at 1,
    // well before '.'.
    EXPECT_EQ(s.FindOneOf(".:"), 1);
    EXPECT_EQ(s.FindOneOf(""), -1);
    EXPECT_EQ(s[0], 'C');
    EXPECT_EQ(s.GetAt(99), 0);
}

TEST(CString, ComparesBytesAndCp1252Case) {
    EXPECT_EQ(CString("abc").Compare("abd"), -1);
    EXPECT_EQ(CString("abc").Compare("abc"), 0);
    // 0xe9 is 233 against 122 for 'z'; as signed characters it would be negative and sort first.
    EXPECT_GT(CString("\xe9").Compare("z"), 0); // bytes compare unsigned
    EXPECT_EQ(CString("CAF\xc9").CompareNoCase("caf\xe9"), 0);
    EXPECT_EQ(CString("\x8a").CompareNoCase("\x9a"), 0);
    EXPECT_EQ(CString("\xff").CompareNoCase("\x9f"), 0);
    EXPECT_LT(CString("ABC").CompareNoCase("abd"), 0);
    EXPECT_EQ(CString("OV01K7MS").CompareNoCase("ov01k7ms"), 0);
    EXPECT_TRUE(CString("a") == "a");
    EXPECT_TRUE("b" != CString("a"));
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString("") < "a");
}

struct FormatCase {
    const char* name;
    std::function<CString()> make;
    const char* expected;
};

class CStringFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(CStringFormat, MatchesWindowsRuntime) {
    EXPECT_STREQ(GetParam().make(), GetParam().expected);
}

// Passes the arguments on with their types intact, so string objects can be formatted directly and
// a mismatched or absent argument gives a defined result.
template <class... A> CString Fmt(const char* f, const A&... a) {
    CString s;
    s.Format(f, a...);
    return s;
}

// Sizes follow Windows, where long has 32 bits: 0x100000001 under %ld keeps its low half, 1, and
// 70000 under %hd becomes 70000 - 65536 = 4464. A missing or non-string argument for %s prints as
// (null).
INSTANTIATE_TEST_SUITE_P(
    Table, CStringFormat,
    testing::Values(
        FormatCase{"ResourceNumber", [] { return Fmt("AM%06ld.mov", LONG(1234)); }, "AM001234.mov"},
        FormatCase{"LongIs32Bits", [] { return Fmt("%ld", int64_t(0x100000001)); }, "1"},
        FormatCase{"NegativeHex", [] { return Fmt("%x", -1); }, "ffffffff"},
        FormatCase{"I64", [] { return Fmt("%I64d", int64_t(-5000000000)); }, "-5000000000"},
        FormatCase{"Short", [] { return Fmt("%hd", 70000); }, "4464"},
        FormatCase{"StringAndCString", [] { return Fmt("%s=%s", "k", CString("v")); }, "k=v"},
        FormatCase{"NullString", [] { return Fmt("[%s]", static_cast<const char*>(nullptr)); },
                   "[(null)]"},
        FormatCase{"WidthStar", [] { return Fmt("[%*d|%-4s]", 5, 42, "ab"); }, "[   42|ab  ]"},
        FormatCase{"Precision", [] { return Fmt("%.2f %5.1f", 3.14159, 2.0); }, "3.14   2.0"},
        FormatCase{"Char", [] { return Fmt("%c%c", 'O', 'V'); }, "OV"},
        FormatCase{"Percent", [] { return Fmt("100%%"); }, "100%"},
        FormatCase{"MissingArgument", [] { return Fmt("%d %s", 7); }, "7 (null)"},
        FormatCase{"IntForString", [] { return Fmt("%s", 5); }, "(null)"},
        FormatCase{"NeverWritesN",
                   [] {
                       int n = 0;
                       return Fmt("a%nb", &n);
                   },
                   "ab"},
        FormatCase{"Unsigned", [] { return Fmt("%u %lu", 4000000000u, DWORD(7)); },
                   "4000000000 7"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

TEST(CStringFormatLong, LongOutputIsWhole) {
    CString s;
    s.Format("%s!", std::string(1000, 'x'));
    EXPECT_EQ(s.GetLength(), 1001);
    EXPECT_EQ(s.Right(2), "x!");
}

TEST(CString, LoadStringUsesTheInstalledLoader) {
    CString s("kept");
    pl::afx::SetStringLoader(nullptr);
    // With no loader installed the load fails and must leave the earlier text alone.
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_EQ(s, "kept");
    pl::afx::SetStringLoader([](UINT id) -> std::optional<std::string> {
        if (id == 7)
            return std::string("Error Number = %d");
        return std::nullopt;
    });
    EXPECT_TRUE(s.LoadString(7));
    EXPECT_EQ(s, "Error Number = %d");
    EXPECT_FALSE(s.LoadString(8));
    // The unsigned first argument selects the overload that loads its format by id; the loader
    // supplies the text for 7, and 14 fills its %d.
    s.Format(7u, 14);
    EXPECT_EQ(s, "Error Number = 14");
    pl::afx::SetStringLoader(nullptr);
}

TEST(CString, EmbeddedBytesAndEmpty) {
    CString s("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_FALSE(s.IsEmpty());
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(s, "");
    s.SetString("xy\0z tail", 4);
    // Building the comparison from pointer and length is what lets it see past the zero byte; a C
    // string comparison would stop after "xy".
    EXPECT_EQ(std::string(s, s.GetLength()), std::string("xy\0z", 4));
    // A null source empties the string even though a count is given.
    s.SetString(nullptr, 3);
    EXPECT_TRUE(s.IsEmpty());
}

} // namespace
