/*
 * Checks the tick, sleep and wall-clock calls against a virtual clock that the tests move by hand,
 * so exact values can be expected. One last test uses real time.
 */
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

namespace {
// Switches back on leaving the scope, so the next test finds the real clock.
struct VirtualClock {
    VirtualClock() { pl::clock::UseVirtual(true); }
    ~VirtualClock() { pl::clock::UseVirtual(false); }
};
} // namespace

TEST(ClockTest, VirtualClockMovesOnlyWhenAdvancedOrSlept) {
    VirtualClock vc;
    DWORD t0 = GetTickCount();
    EXPECT_EQ(GetTickCount(), t0);
    Sleep(200);
    EXPECT_EQ(GetTickCount(), t0 + 200);
    pl::clock::Advance(50);
    EXPECT_EQ(timeGetTime(), t0 + 250);
}

TEST(ClockTest, TickCountWrapsAsADword) {
    VirtualClock vc;
    pl::clock::Advance(0xFFFFFFF0u);
    DWORD before = GetTickCount();
    // 0xFFFFFFF0 + 0x20 is 0x100000010: NowMs keeps it whole, the DWORD tick keeps 0x10.
    Sleep(0x20);
    DWORD after = GetTickCount();
    EXPECT_LT(after, before);
    EXPECT_EQ(static_cast<DWORD>(after - before), 0x20u); // elapsed time survives the wrap
    EXPECT_EQ(pl::clock::NowMs(), 0x100000010ull);
}

TEST(ClockTest, VirtualWallTimeFollowsTheVirtualClock) {
    VirtualClock vc;
    pl::clock::SetVirtualUnixMs(978307200000); // 2001-01-01 00:00:00 UTC
    // 90062 s and 3 ms, that is one day, 1:01:02.003.
    pl::clock::Advance(((25 * 60 + 1) * 60 + 2) * 1000 + 3);
    SYSTEMTIME st{};
    GetSystemTime(&st);
    EXPECT_EQ(st.wYear, 2001);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 2);
    EXPECT_EQ(st.wDayOfWeek, 2); // a Tuesday
    EXPECT_EQ(st.wHour, 1);
    EXPECT_EQ(st.wMinute, 1);
    EXPECT_EQ(st.wSecond, 2);
    EXPECT_EQ(st.wMilliseconds, 3);
    EXPECT_EQ(ov_time(nullptr), 978307200 + 25 * 3600 + 62);
}

TEST(ClockTest, RealClockRuns) {
    ASSERT_FALSE(pl::clock::IsVirtual());
    uint64_t a = pl::clock::NowMs();
    Sleep(5);
    // Only a lower bound, since a real sleep may overrun.
    EXPECT_GE(pl::clock::NowMs(), a + 5);
}
