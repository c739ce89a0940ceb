/*
 * Checks the item number class: how a number maps to a class, a text code, an icon and a set of
 * yes or no queries, and how a code is parsed back. A table drives the main test, once with plain
 * numbers and once with the online offset added. The remaining tests cover range edges, numbers
 * outside every class, malformed codes and the pattern matcher. Failures are told apart by the
 * exception's cause, 0 for bad text and 1 for a number of no class, which RinCause extracts.
 */
#include "core/data/Rin.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs f and gives the cause of the CRinException it throws, -1 for none.
template <class F> int RinCause(F&& f) {
    try {
        f();
    } catch (CRinException* e) {
        // Read before Delete, which may free the exception object.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    // Cannot be mistaken for a real cause, since the causes expected here are 0 and 1.
    return -1;
}

// One row per class. The flags word belongs to this test: each bit stands for the expected answer
// of one query, as the checks in the loop assign them.
struct ClassCase {
    long first; // the class's first number
    int classId;
    const char* code; // the code of first + 7
    UINT icon;
    DWORD flags;
};

// Every class: its first item, the code of an item in it, its icon and the
// answer of each flag query; the same again as an online number.
TEST(Rin, EveryClassByNumberCodeAndFlags) {
    const ClassCase cases[] = {
        {0, 1, "000007", 0, 0x0001},
        {1000000, 2, "pc000007", 4032, 0x0006},
        {2000000, 3, "lr000007", 4032, 0x0006},
        {3000000, 4, "mp000007", 143, 0x000C},
        {4010000, 5, "am000007", 4030, 0x1002},
        {4020000, 6, "vd000007", 4031, 0x0012},
        {4030000, 7, "si000007", 4033, 0x0042},
        {4040000, 8, "qr000007", 4035, 0x0402},
        {4050000, 9, "bu000007", 4035, 0x0802},
        {4060000, 10, "tm000007", 330, 0x0200},
        {5000000, 11, "kx000007", 0, 0x0001},
        {6000000, 12, "au000007", 187, 0x0022},
        {7000000, 13, "sy000007", 0, 0x0001},
        {8000000, 14, "ma000007", 0, 0x0001},
        {9000000, 15, "in000007", 0, 0x0004},
        {100000000, 16, "ws000007", 0, 0x0080},
        {101000000, 17, "up000007", 0, 0x0100},
    };
    for (const ClassCase& c : cases) {
        for (const bool online : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.code << (online ? " online" : ""));
            // 7 keeps the item off the range's first number, so a code that ignored the remainder
            // would show. For the class at 4010000 the two passes use 4010007 and 14010007.
            const CRin rin(c.first + 7 + (online ? CRin::OnlineOffset : 0));
            EXPECT_EQ(rin.GetClassId(), c.classId);
            EXPECT_EQ(rin.GetClassIndex(), c.classId - 1);
            // The same code is expected in both passes: it does not tell whether an item is
            // online, which is why parsing takes that as a separate argument.
            EXPECT_STREQ(rin.GetCode(), c.code);
            EXPECT_EQ(rin.GetIconId(), c.icon);
            EXPECT_EQ(rin.IsOnline(), online ? TRUE : FALSE);
            EXPECT_EQ(rin.IsTextClass(), (c.flags & 0x1) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsGraphicClass(), (c.flags & 0x2) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsPicture(), (c.flags & 0x4) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsMap(), (c.flags & 0x8) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsVideo(), (c.flags & 0x10) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsSound(), (c.flags & 0x20) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsSimulation(), (c.flags & 0x40) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsWebSite(), (c.flags & 0x80) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsUpdate(), (c.flags & 0x100) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsVirtualReality(), (c.flags & 0x400) ? TRUE : FALSE);
            EXPECT_EQ(rin.IsAnimation(), (c.flags & 0x1000) ? TRUE : FALSE);
            // 0x1410 is 0x1000, 0x400 and 0x10 together, so a movie is an animation, a virtual
            // reality item or a video.
            EXPECT_EQ(rin.IsMovie(), (c.flags & 0x1410) ? TRUE : FALSE);
            // The code reads back to the same number.
            EXPECT_EQ(CRin(rin.GetCode(), online).GetNumber(), rin.GetNumber());
        }
    }
}

TEST(Rin, EdgesOfTheClassRanges) {
    EXPECT_EQ(CRin(0L).GetClassId(), 1);
    EXPECT_STREQ(CRin(999999L).GetCode(), "999999");
    EXPECT_STREQ(CRin(1000000L).GetCode(), "pc000000");
    // The ten-millions digit is free: 30,000,000 is an article, yet not online.
    EXPECT_EQ(CRin(30000000L).GetClassId(), 1);
    // The code drops the leading 3, so it cannot be read back to this number; the round trip holds
    // for plain and online numbers alone.
    EXPECT_STREQ(CRin(30000000L).GetCode(), "000000");
    EXPECT_FALSE(CRin(30000000L).IsOnline());
    // The ten-millions digit is 2 here; without it the number is 100000042, in class 16.
    EXPECT_EQ(CRin(120000042L).GetClassId(), 16);
    // Online means that the ten-millions digit is exactly 1, also above one hundred million.
    EXPECT_TRUE(CRin(110000042L).IsOnline());
    EXPECT_FALSE(CRin(100000042L).IsOnline());
    EXPECT_STREQ(CRin(100000042L).GetCode(), "ws000042");
    const CRin anim(14011234L);
    EXPECT_TRUE(anim.IsOnline());
    EXPECT_TRUE(anim.IsAnimation());
    EXPECT_TRUE(anim.IsMovie());
    EXPECT_STREQ(anim.GetCode(), "am001234");
    EXPECT_FALSE(CRin(4050001L).IsMovie());
    EXPECT_STREQ(CRin(10123456L).GetCode(), "123456");
}

TEST(Rin, NumbersOfNoClassThrowFromEveryClassQuery) {
    // The values sit in the gap below 4010000, in the one from 4070000 to 4999999, above the last
    // class at 101000000, and below zero. Building a CRin from them succeeds; the error comes with
    // the first query that needs a class.
    for (const long n : {4000000L, 4009999L, 4070000L, 4999999L, 102000000L, 200000000L, 999999999L,
                         1000000000L, -1L, -4010000L, 2147483647L}) {
        SCOPED_TRACE(n);
        const CRin rin(n);
        EXPECT_EQ(RinCause([&] { rin.GetClassIndex(); }), 1);
        EXPECT_EQ(RinCause([&] { rin.GetCode(); }), 1);
        EXPECT_EQ(RinCause([&] { rin.IsTextClass(); }), 1);
        EXPECT_EQ(RinCause([&] { rin.IsMovie(); }), 1);
        EXPECT_EQ(RinCause([&] { rin.GetIconId(); }), 1);
        // Needs no class.
        EXPECT_EQ(RinCause([&] { rin.IsOnline(); }), -1);
    }
}

TEST(Rin, ParsingTextCodes) {
    // am stands for the range from 4010000, so 4010000 + 1234 gives 4011234; the online flag on
    // the next line adds 10000000.
    EXPECT_EQ(CRin("am001234", FALSE).GetNumber(), 4011234);
    EXPECT_EQ(CRin("am001234", TRUE).GetNumber(), 14011234);
    EXPECT_EQ(CRin("123456", FALSE).GetNumber(), 123456);
    EXPECT_EQ(CRin("ws000042", FALSE).GetNumber(), 100000042);
    // Codes need the exact length and lower case letters. am011234 has the right length, but
    // 4010000 + 11234 is 4021234, which lies in the range of vd, so the third character must be 0
    // for this class.
    for (const char* bad :
         {"AM001234", "am1234", "12345", "1234567", "", "pc00012x", "am011234", "xx000001"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RinCause([&] { CRin rin(bad, FALSE); }), 0);
    }
    EXPECT_EQ(RinCause([&] { CRin rin(nullptr, FALSE); }), 0);
}

TEST(Rin, PatternMatch) {
    EXPECT_TRUE(MatchRinPattern("", ""));
    EXPECT_FALSE(MatchRinPattern("#", ""));
    EXPECT_FALSE(MatchRinPattern("", "1"));
    // A # takes one digit, other characters match themselves with case, and pattern and text must
    // end together.
    EXPECT_TRUE(MatchRinPattern("ab#", "ab7"));
    EXPECT_FALSE(MatchRinPattern("ab#", "Ab7"));
    EXPECT_FALSE(MatchRinPattern("ab#", "ab77"));
    EXPECT_TRUE(CRin(5L).IsKindOf(RUNTIME_CLASS(CRin)));
    EXPECT_STREQ(CRin(5L).GetRuntimeClass()->m_lpszClassName, "CRin");
}

} // namespace
