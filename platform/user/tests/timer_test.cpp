// Timers on the virtual clock.
#include "platform/user/tests/msg_log.h"

using namespace usertest;

namespace {

// Checks when timers fire, in what order, and when they stop, on a clock the tests move
// themselves. pl::clock::Advance moves the time without handling messages, like a busy program,
// while pl::user::AdvanceTime also lets due timers run on the way. The tests record ticks through
// the log or its handler, which returns false so that normal handling goes on.
class TimerTest : public DesktopTest {};

// A timer callback has no parameter for user data, so it finds its list here. It points at a local
// of the first test and is good only while that test runs.
std::vector<std::pair<DWORD, std::string>>* g_fired;

void CALLBACK ThreadTimer(HWND, UINT, UINT_PTR, DWORD time) {
    g_fired->push_back({time, "cb"});
}

TEST_F(TimerTest, TimersFireAtTheirTimesInOrder) {
    std::vector<std::pair<DWORD, std::string>> fired;
    g_fired = &fired;
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    HWND b = Make("b", WS_POPUP, 0, 0, 1, 1);
    log.handler = [&](HWND h, UINT m, WPARAM id, LPARAM, LRESULT*) {
        if (m == WM_TIMER)
            fired.push_back({GetTickCount(), log.names[h] + std::to_string(id)});
        return false;
    };
    SetTimer(a, 1, 300, nullptr);
    SetTimer(b, 2, 500, nullptr);
    // With no window the given id is not used; the returned one is what KillTimer needs below.
    UINT_PTR t = SetTimer(nullptr, 0, 200, ThreadTimer);
    EXPECT_NE(t, 0u);
    pl::user::AdvanceTime(1000);
    // Periods of 300, 500 and 200 meet at 600 and at 1000; in both ties the window's timer comes
    // before the thread's callback.
    std::vector<std::pair<DWORD, std::string>> want = {
        {200, "cb"}, {300, "a1"}, {400, "cb"}, {500, "b2"},  {600, "a1"},
        {600, "cb"}, {800, "cb"}, {900, "a1"}, {1000, "b2"}, {1000, "cb"}};
    EXPECT_EQ(fired, want);
    EXPECT_TRUE(KillTimer(nullptr, t));
    EXPECT_FALSE(KillTimer(nullptr, t));
}

TEST_F(TimerTest, TimerMessagesWaitBehindPostedMessagesAndDoNotPileUp) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    log.lines.clear();
    log.only = {WM_TIMER, WM_USER + 1};
    SetTimer(a, 1, 100, nullptr);
    pl::clock::Advance(1000); // ten periods pass while the program is busy
    PostMessage(a, WM_USER + 1, 0, 0);
    pl::user::RunUntilIdle();
    // The posted message comes first although the timer fell due earlier, and ten missed periods
    // give a single WM_TIMER.
    EXPECT_EQ(log.Joined(), "a:USER+1 a:TIMER");
}

TEST_F(TimerTest, LateHandlingDoesNotDelayTheNextTickAndALongStallFiresOnce) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    std::vector<DWORD> at;
    log.handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_TIMER)
            at.push_back(GetTickCount());
        return false;
    };
    SetTimer(a, 1, 100, nullptr);
    pl::clock::Advance(130); // busy when the first tick falls due
    pl::user::AdvanceTime(200);
    // The tick due at 100 is seen at 130, yet the next comes at 200 and not 230: the schedule
    // counts from the due time. The clock now stands at 330.
    EXPECT_EQ(at, (std::vector<DWORD>{130, 200, 300}));
    // Busy for two and a half periods: one tick, then on from there.
    at.clear();
    pl::clock::Advance(270); // now 600, the tick of 400 still due
    pl::user::AdvanceTime(150);
    EXPECT_EQ(at, (std::vector<DWORD>{600, 700}));
}

TEST_F(TimerTest, SettingAgainRestartsAndKillingStops) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    log.lines.clear();
    log.only = {WM_TIMER};
    SetTimer(a, 1, 100, nullptr);
    pl::user::AdvanceTime(60);
    SetTimer(a, 1, 100, nullptr); // restarts: next at 160
    pl::user::AdvanceTime(60);
    // The time is 120: the first setting would have fired at 100, the second is due at 160.
    EXPECT_TRUE(log.lines.empty());
    pl::user::AdvanceTime(40);
    EXPECT_EQ(log.lines.size(), 1u);
    KillTimer(a, 1);
    pl::user::AdvanceTime(1000);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(TimerTest, GetMessageJumpsTheClockToTheNextTimer) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    SetTimer(a, 11040, 300, nullptr);
    MSG m;
    // Nothing else is queued, so the wait itself moves the clock from 0 to 300 and no test code
    // has to advance it.
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 11040u);
    EXPECT_EQ(GetTickCount(), 300u);
}

TEST_F(TimerTest, TimersOfADestroyedWindowGo) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    SetTimer(a, 1, 50, nullptr);
    DestroyWindow(a);
    EXPECT_EQ(SetTimer(a, 1, 50, nullptr), 0u);
    MSG m;
    pl::clock::Advance(100);
    // The clock has passed the 50 at which the timer was due, so a timer that outlived its window
    // would show up here.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

} // namespace
