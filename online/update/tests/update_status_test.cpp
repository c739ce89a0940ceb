// The progress of a whole update and the age of the last one, on the
// virtual clock.
#include "online/update/OnlineUpdater.h"
#include "online/update/UpdateProcessStatus.h"
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace ov::testing {
namespace {

// Puts both suites below on a clock that moves only when a test advances it, so elapsed times and
// the texts made from them are exact. Tests build their objects first and then advance the time,
// since a status measures from its own construction. TearDown returns to the real clock so that
// later tests in the same program are not left with a stopped one.
class VirtualTime : public ::testing::Test {
protected:
    void SetUp() override {
        // Local time in UTC, so a day is 86,400 seconds whatever the machine's zone.
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        pl::clock::UseVirtual(true);
    }
    void TearDown() override { pl::clock::UseVirtual(false); }
    // The clock advances in milliseconds. The product is 32 bits wide, which holds about 49 days;
    // the longest step here is 82,800 seconds.
    static void Seconds(uint32_t s) { pl::clock::Advance(s * 1000); }
};

using UpdateProcessStatusTest = VirtualTime;

TEST_F(UpdateProcessStatusTest, PercentNeverZeroAfterTheFirstByteNorFullBeforeTheLast) {
    struct Case {
        // done is the bytes of finished files and now those of the current file; the percentage
        // comes from their sum. 5 of 1000 is raised to 1, 995 is held at 99, and 900 + 400 is
        // capped at 100.
        int total, done, now;
        UINT percent;
    };
    const Case cases[] = {
        {1000, 0, 5, 1}, {1000, 0, 995, 99}, {1000, 1000, 0, 100},
        {1000, 0, 0, 0}, {1000, 0, 500, 50}, {1000, 900, 400, 100}, // sizes announced too small
        {0, 0, 0, 0},    {0, 0, 10, 100},    {-1, 0, 10, 100},      // nothing announced
    };
    for (const Case& c : cases) {
        // A new status for each case, because AddBytes accumulates.
        CUpdateProcessStatus status(3, c.total);
        status.AddBytes(c.done);
        EXPECT_EQ(status.GetPercent(c.now), c.percent) << c.total << " " << c.done << " " << c.now;
    }
}

TEST_F(UpdateProcessStatusTest, TimeRemainingAtTheRateSoFar) {
    CUpdateProcessStatus status(12, 4000);
    EXPECT_STREQ(status.GetText(0), "Downloading file 1 of 12");
    status.NextFile();
    status.NextFile();
    status.AddBytes(1000);
    // No time has passed: no estimate.
    EXPECT_STREQ(status.GetText(0), "Downloading file 3 of 12");
    struct Case {
        uint32_t elapsed; // seconds since the status was made
        int bytes;        // within the current file
        const char* text;
    };
    // The estimate is elapsed time * bytes left / bytes received, cut down to whole units. With
    // 1000 bytes already counted, 2600 more after a day leave 400 of 4000: 86400 * 400 / 3600 =
    // 9600 seconds, or 2 hours. With 2999 more, one byte is left: 86400 / 3999 gives 21 seconds.
    const Case cases[] = {
        {60, 0, "3 minutes remaining"},      {600, 0, "30 minutes remaining"},
        {3600, 0, "3 hours remaining"},      {86400, 0, "3 days remaining"},
        {86400, 1000, "1 day remaining"},    {86400, 2600, "2 hours remaining"},
        {86400, 2780, "1 hour remaining"},   {86400, 2990, "3 minutes remaining"},
        {86400, 2997, "1 minute remaining"}, {86400, 2999, "21 seconds remaining"},
    };
    uint32_t at = 0;
    for (const Case& c : cases) {
        // Advances only by the difference, as elapsed counts from the start. The subtraction is
        // unsigned, so the cases must never go back in time.
        Seconds(c.elapsed - at);
        at = c.elapsed;
        EXPECT_STREQ(status.GetTimeRemainingText(c.bytes), c.text) << c.elapsed << " " << c.bytes;
    }
    CUpdateProcessStatus quick(1, 1000);
    quick.AddBytes(500);
    Seconds(1);
    EXPECT_STREQ(quick.GetTimeRemainingText(0), "1 seconds remaining");
    // 500 + 600 bytes exceed the announced 1000, so the time left stops at zero instead of turning
    // negative.
    EXPECT_STREQ(quick.GetText(600), "Downloading file 1 of 1 -- 0 seconds remaining");
    EXPECT_EQ(quick.GetTimeRemaining(600).GetTimeSpan(), 0);
    EXPECT_EQ(quick.GetPercent(600), 100u);
}

using UpdateAge = VirtualTime;

// CTime reads its arguments as local time, so this belongs inside a test, after SetUp has set the
// zone to UTC.
int64_t Noon(int year, int month, int day) {
    return CTime(year, month, day, 12, 0, 0).GetTime();
}

TEST_F(UpdateAge, MonthsAndDaysAndTheNotice) {
    const CString march20 = UpdateTimeText(Noon(2001, 3, 20));
    struct Case {
        CString last;
        int64_t now;
        // A month counts once its day is reached: from March 20, April 19 is 0 months and 30 days,
        // April 20 is 1 month and 31 days. -1 in both means that no update is on record.
        int months, days;
        const char* notice;
    };
    const Case cases[] = {
        {march20, Noon(2001, 4, 5), 0, 16, "You have not updated in 16 days."},
        {march20, Noon(2001, 4, 19), 0, 30, "You have not updated in 30 days."},
        {march20, Noon(2001, 4, 20), 1, 31, "You have not updated in 1 month."},
        {march20, Noon(2001, 3, 21), 0, 1, "You have not updated in 1 day."},
        {march20, Noon(2001, 5, 20), 2, 61, "You have not updated in 2 months."},
        {march20, Noon(2002, 4, 20), 13, 396, "You have not updated in over a year."},
        // The clock was set back: the update counts as made now.
        {march20, Noon(2001, 1, 20), 0, 0, "You have not updated in 0 days."},
        {"0", Noon(2001, 4, 5), -1, -1, "You must update to receive this month's information."},
        {"", Noon(2001, 4, 5), -1, -1, "You must update to receive this month's information."},
        // Past 2038, in the same decimal text.
        {UpdateTimeText(Noon(2040, 1, 15)), Noon(2040, 3, 16), 2, 61,
         "You have not updated in 2 months."},
    };
    for (const Case& c : cases) {
        const CTime now(c.now);
        const int months = MonthsSinceUpdate(c.last, now);
        const int days = DaysSinceUpdate(c.last, now);
        EXPECT_EQ(months, c.months) << c.last << " " << c.now;
        EXPECT_EQ(days, c.days) << c.last << " " << c.now;
        // Days are passed on only within the first month; after that -1 takes their place and the
        // notice speaks of months.
        EXPECT_STREQ(LastUpdateNotice(months, months == 0 ? days : -1), c.notice) << c.now;
    }
    // This value is above 2147483647, the limit of a signed 32-bit time, so writing and reading
    // both have to keep 64 bits.
    EXPECT_STREQ(UpdateTimeText(Noon(2040, 1, 15)), "2210241600");
    EXPECT_EQ(ReadUpdateTime("2210241600"), Noon(2040, 1, 15));
}

} // namespace
} // namespace ov::testing
