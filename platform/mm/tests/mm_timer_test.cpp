// Multimedia timers: their own thread, periodic and one-shot, killing, and
// the virtual clock.
#include "platform/kernel/event.h"
#include "platform/mm/mm_timer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

// Checks multimedia timers by recording when and on which thread their callbacks run. Most tests
// move a virtual clock one millisecond at a time and compare the exact times of the calls; the
// last one uses the host clock and only waits for three ticks. A Calls object goes to the timer as
// its user value, and Record fills it in from the timer's thread, so it must outlive the timer's
// calls.
struct Calls {
    std::mutex mutex;
    std::vector<uint64_t> at; // virtual ms of each call
    std::vector<std::thread::id> threads;
    UINT killOnCall = 0; // kill the timer from inside its callback on this call
    UINT id = 0;
};

void CALLBACK Record(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* c = reinterpret_cast<Calls*>(user);
    std::lock_guard lock(c->mutex);
    c->at.push_back(pl::clock::NowMs());
    c->threads.push_back(std::this_thread::get_id());
    // Zero means never. The kill comes while this callback is still running and holds the mutex,
    // so timeKillEvent must succeed without waiting for the callback to return.
    if (c->killOnCall && c->at.size() == c->killOnCall) {
        EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    }
}

class MmTimerTest : public ::testing::Test {
protected:
    void SetUp() override { pl::clock::UseVirtual(true); }
    void TearDown() override { pl::clock::UseVirtual(false); }
    // Moves the clock in steps of 1 ms, as the message loop does when it waits.
    static void Walk(uint32_t ms) {
        for (uint32_t i = 0; i < ms; ++i)
            pl::clock::Advance(1);
    }
};

TEST_F(MmTimerTest, PeriodicAndOneShotTimersFireInVirtualTimeOnTheirOwnThread) {
    Calls periodic, once;
    UINT p = timeSetEvent(10, 1, Record, reinterpret_cast<DWORD_PTR>(&periodic), TIME_PERIODIC);
    UINT o = timeSetEvent(25, 1, Record, reinterpret_cast<DWORD_PTR>(&once), TIME_ONESHOT);
    ASSERT_NE(p, 0u);
    ASSERT_NE(o, 0u);
    EXPECT_NE(p, o);
    Walk(9);
    EXPECT_TRUE(periodic.at.empty()) << "nothing before its time";
    // The clock is now at 55 ms, which leaves room for five periodic calls, the last at 50, and
    // the single one at 25.
    Walk(46);
    EXPECT_EQ(periodic.at, (std::vector<uint64_t>{10, 20, 30, 40, 50}));
    EXPECT_EQ(once.at, (std::vector<uint64_t>{25}));
    for (auto t : periodic.threads)
        EXPECT_NE(t, std::this_thread::get_id());
    EXPECT_EQ(timeKillEvent(p), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    Walk(30);
    EXPECT_EQ(periodic.at.size(), 5u) << "killed: no more calls";
    // A one-shot timer gives up its id once it has fired, so killing it afterwards is an error, as
    // is killing a timer twice.
    EXPECT_EQ(timeKillEvent(o), static_cast<MMRESULT>(MMSYSERR_INVALPARAM)) << "a one-shot ends";
    EXPECT_EQ(timeKillEvent(p), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
}

TEST_F(MmTimerTest, ATimerKilledFromItsOwnCallbackStops) {
    Calls c;
    c.killOnCall = 3;
    ASSERT_NE(timeSetEvent(5, 0, Record, reinterpret_cast<DWORD_PTR>(&c), TIME_PERIODIC), 0u);
    // Fifty milliseconds would give ten calls; the kill in the third, at 15 ms, must hold back the
    // other seven.
    Walk(50);
    EXPECT_EQ(c.at, (std::vector<uint64_t>{5, 10, 15}));
}

TEST_F(MmTimerTest, AnEventCanStandForTheCallback) {
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    // With TIME_CALLBACK_EVENT_SET the callback argument is an event handle, which the timer sets
    // instead of calling a function.
    UINT id = timeSetEvent(7, 0, reinterpret_cast<LPTIMECALLBACK>(e), 0,
                           TIME_ONESHOT | TIME_CALLBACK_EVENT_SET);
    ASSERT_NE(id, 0u);
    Walk(6);
    // A zero timeout only looks at the event's state: unset after 6 ms, set at the seventh.
    EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    Walk(1);
    EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(e);
}

TEST_F(MmTimerTest, DeviceCapsPeriodsAndBadArguments) {
    TIMECAPS caps{};
    EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_EQ(caps.wPeriodMax, 1000000u);
    // A size one byte short is refused, as is a null pointer with the right size.
    EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps - 1), static_cast<MMRESULT>(TIMERR_STRUCT));
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), static_cast<MMRESULT>(TIMERR_STRUCT));

    EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), static_cast<MMRESULT>(TIMERR_NOERROR));
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), static_cast<MMRESULT>(TIMERR_NOERROR));
    // Two begins allow two ends; a third has nothing left to undo.
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), static_cast<MMRESULT>(TIMERR_NOCANDO));
    EXPECT_EQ(timeBeginPeriod(0), static_cast<MMRESULT>(TIMERR_NOCANDO));

    Calls c;
    auto user = reinterpret_cast<DWORD_PTR>(&c);
    EXPECT_EQ(timeSetEvent(0, 0, Record, user, TIME_PERIODIC), 0u);
    // One above wPeriodMax, just as the 0 before it is one below wPeriodMin.
    EXPECT_EQ(timeSetEvent(1000001, 0, Record, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(10, 0, nullptr, user, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeKillEvent(0), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
    EXPECT_EQ(timeGetTime(), static_cast<DWORD>(pl::clock::NowMs()));
}

TEST(MmTimerRealTimeTest, APeriodicTimerRunsOnTheHostClock) {
    // A manual-reset event stays set, so the wait succeeds even if the third tick comes first.
    HANDLE third = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    struct Count {
        std::atomic<int> n{0};
        HANDLE done;
    } count{0, third};
    auto tick = [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
        auto* c = reinterpret_cast<Count*>(user);
        if (++c->n == 3)
            SetEvent(c->done);
    };
    UINT id = timeSetEvent(5, 1, tick, reinterpret_cast<DWORD_PTR>(&count), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // Three ticks need about 15 ms; the ten seconds only keep a broken timer from hanging the
    // test.
    EXPECT_EQ(WaitForSingleObject(third, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    // The timer is killed before count, which lives on this stack, goes away.
    EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_NOERROR));
    int after = count.n;
    EXPECT_GE(after, 3);
    CloseHandle(third);
}

} // namespace
