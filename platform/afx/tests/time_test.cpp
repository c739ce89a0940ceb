/*
 * Tests times and time spans: calendar fields, arithmetic, formatting and conversion from Windows
 * and DOS forms. The fixture switches the process to UTC before each test and afterwards restores
 * the time zone and the real clock, since both are shared by the whole process. The current-time
 * test drives a virtual clock, so its answer does not depend on when it runs.
 */
#include "platform/afx/afx.h"
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// Local time is UTC for these tests, so dates read the same everywhere.
class TimeTest : public testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // An unset variable and an empty one are different states, so the flag records which to
        // restore.
        m_hadTz = tz != nullptr;
        if (tz)
            m_oldTz = tz;
        setenv("TZ", "UTC", 1);
        // The C library has to reread TZ after it changes.
        tzset();
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_oldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        pl::clock::UseVirtual(false);
    }

private:
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(TimeTest, CurrentTimeComesFromTheProgramClock) {
    pl::clock::SetVirtualUnixMs(978307200000LL); // 2001-01-01 00:00 UTC
    pl::clock::UseVirtual(true);
    // Ninety seconds past midnight gives 00:01:30, which the minute and second checks below read
    // back.
    pl::clock::Advance(90 * 1000);
    const CTime now = CTime::GetCurrentTime();
    EXPECT_EQ(now.GetTime(), 978307290);
    EXPECT_EQ(now.GetYear(), 2001);
    EXPECT_EQ(now.GetMinute(), 1);
    EXPECT_EQ(now.GetSecond(), 30);
    // Days count from Sunday as 1.
    EXPECT_EQ(now.GetDayOfWeek(), 2); // a Monday
}

TEST_F(TimeTest, FieldsArithmeticAndSpans) {
    const CTime t(1996, 12, 31, 23, 59, 59);
    EXPECT_EQ(t.GetTime(), 852076799);
    const CTime next = t + CTimeSpan(0, 0, 0, 1);
    EXPECT_EQ(next.GetYear(), 1997);
    EXPECT_EQ(next.GetMonth(), 1);
    EXPECT_EQ(next.GetDay(), 1);
    const CTimeSpan span = CTime(2001, 3, 2, 10, 30, 15) - CTime(2001, 3, 1, 8, 0, 0);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_EQ(span.GetMinutes(), 30);
    EXPECT_EQ(span.GetSeconds(), 15);
    // 86400 for the day, 7200 for two hours, 1800 for thirty minutes and 15 seconds.
    EXPECT_EQ(span.GetTotalSeconds(), 95415);
    EXPECT_EQ(span.Format("%D:%H:%M:%S %%"), "1:02:30:15 %");
    EXPECT_TRUE(next > t);
    SYSTEMTIME st{};
    EXPECT_TRUE(next.GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 1997);
    EXPECT_EQ(CTime(st).GetTime(), next.GetTime());
}

TEST_F(TimeTest, FormatUsesTheWindowsCodes) {
    const CTime t(1994, 11, 6, 8, 49, 37);
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S"), "1994-11-06 08:49:37");
    // The # flag drops leading zeros, so day 06 prints as 6.
    EXPECT_EQ(t.Format("%#d/%#m/%y"), "6/11/94");
    EXPECT_EQ(t.Format("%c"), "11/06/94 08:49:37");
    EXPECT_EQ(t.Format("%#x"), "Sunday, November 06, 1994");
    EXPECT_EQ(t.Format("%a, %d %b %Y"), "Sun, 06 Nov 1994");
    EXPECT_EQ(t.FormatGmt("%H"), "08");
    EXPECT_EQ(t.Format(""), "");
}

TEST_F(TimeTest, FileTimesAndDosTimes) {
    // 1994-11-06 08:49:36 as a FILETIME and as a DOS date and time.
    const uint64_t ticks = (784111776ULL + 11644473600ULL) * 10000000ULL;
    // The 64-bit count of 100-nanosecond ticks since 1601 is split into low and high halves.
    const FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_EQ(CTime(ft).GetTime(), 784111776);
    const WORD dosDate = ((1994 - 1980) << 9) | (11 << 5) | 6;
    // DOS times store seconds in steps of two, so 36 is kept as 18 and an odd second could not
    // survive.
    const WORD dosTime = (8 << 11) | (49 << 5) | (36 / 2);
    EXPECT_EQ(CTime(dosDate, dosTime).GetTime(), 784111776);
}

} // namespace
