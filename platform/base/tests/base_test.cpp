#include "platform/base/windef.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Macros, WordPacking) {
    EXPECT_EQ(MAKELONG(0x1234, 0xABCD), static_cast<LONG>(0xABCD1234));
    EXPECT_EQ(LOWORD(0xABCD1234u), 0x1234);
    EXPECT_EQ(HIWORD(0xABCD1234u), 0xABCD);
    // Control identifiers wider than 16 bits keep only their low word.
    EXPECT_EQ(LOWORD(static_cast<WPARAM>(0x12345678ABCDull)), 0xABCD);
    EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-5, 7)), -5);
    EXPECT_EQ(GET_Y_LPARAM(MAKELPARAM(-5, -7)), -7);
}

TEST(Macros, Colours) {
    EXPECT_EQ(RGB(0x11, 0x22, 0x33), 0x00332211u);
    EXPECT_EQ(PALETTERGB(1, 2, 3), 0x02030201u);
    EXPECT_EQ(PALETTEINDEX(200), 0x010000C8u);
    EXPECT_EQ(GetRValue(RGB(9, 8, 7)), 9);
    EXPECT_EQ(GetGValue(RGB(9, 8, 7)), 8);
    EXPECT_EQ(GetBValue(RGB(9, 8, 7)), 7);
}

TEST(Cp1252, RoundTripsEveryByte) {
    std::string all;
    for (int i = 1; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    EXPECT_EQ(pl::Utf8ToCp1252(pl::Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, Table) {
    struct Case {
        unsigned char byte;
        char32_t cp;
    } cases[] = {{'A', U'A'},    {0x80, 0x20AC}, {0x92, 0x2019},
                 {0x9F, 0x0178}, {0xE9, 0xE9},   {0x81, 0x81}};
    for (auto c : cases) {
        EXPECT_EQ(pl::Cp1252ToUnicode(c.byte), c.cp);
        EXPECT_EQ(pl::UnicodeToCp1252(c.cp), c.byte);
    }
    EXPECT_EQ(pl::UnicodeToCp1252(0x4E2D), '?');
}

TEST(Cp1252, MalformedUtf8BecomesFallback) {
    EXPECT_EQ(pl::Utf8ToCp1252("a\xC3"), "a?");            // truncated
    EXPECT_EQ(pl::Utf8ToCp1252("\xC0\xAF"), "??");         // overlong
    EXPECT_EQ(pl::Utf8ToCp1252("\xED\xA0\x80"), "???");    // surrogate
    EXPECT_EQ(pl::Utf8ToCp1252("caf\xC3\xA9"), "caf\xE9"); // fine
}

TEST(CrtRand, MatchesTheRuntimeSequence) {
    // The first values the C runtime gives after srand(1).
    pl::CrtRand r(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int e : expected)
        EXPECT_EQ(r.Next(), e);
    ov_srand(1);
    EXPECT_EQ(ov_rand(), 41);
}

TEST(LastError, IsPerThreadAndSticky) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), 2u);
    // Another thread starts clear and sets its own, which stays its own.
    DWORD seenThere = 99, afterSet = 0;
    std::thread other([&] {
        seenThere = GetLastError();
        SetLastError(ERROR_ACCESS_DENIED);
        afterSet = GetLastError();
    });
    other.join();
    EXPECT_EQ(seenThere, 0u);
    EXPECT_EQ(afterSet, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Sticky: reading it does not clear it, and the other thread left it alone.
    EXPECT_EQ(GetLastError(), 2u);
    EXPECT_EQ(GetLastError(), 2u);
    SetLastError(0);
}
