// Send and post, the queue's order, nested pumps and registered messages.
#include "platform/kernel/kernel_object.h"
#include "platform/user/tests/msg_log.h"

#include <chrono>
#include <future>
#include <type_traits>

// The wait answers are defined once, as DWORDs, whichever header comes first.
static_assert(std::is_same_v<decltype(INFINITE), DWORD> && INFINITE == 0xFFFFFFFFu);
static_assert(std::is_same_v<decltype(WAIT_FAILED), DWORD> && WAIT_FAILED == 0xFFFFFFFFu);

using namespace usertest;

namespace {

// Adds nothing to DesktopTest. The separate type only gives these tests a suite name of their own,
// while SetUp and TearDown still run around each one.
class MessageTest : public DesktopTest {};

TEST_F(MessageTest, SendInsideSendRunsAtOnceAndReturnsEachResult) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    HWND b = Make("b", WS_POPUP, 0, 0, 1, 1);
    log.lines.clear();
    // The filter thins out only the log lines. The handler below still sees every message, so it
    // must return false for those it does not mean to answer.
    log.only = {WM_USER + 1, WM_USER + 2, WM_USER + 3};
    std::vector<std::string> after;
    log.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (h == a && m == WM_USER + 1) {
            LRESULT inner = SendMessage(b, WM_USER + 2, 0, 0);
            after.push_back("a got " + std::to_string(inner));
            *r = inner + 1;
            return true;
        }
        if (h == b && m == WM_USER + 2) {
            LRESULT inner = SendMessage(a, WM_USER + 3, 0, 0); // back into a, re-entrantly
            // Written when the inner send returns, while the log line is written on entry. That is
            // why `after` starts with b although the log starts with a.
            after.push_back("b got " + std::to_string(inner));
            *r = inner * 10;
            return true;
        }
        if (h == a && m == WM_USER + 3) {
            *r = 4;
            return true;
        }
        return false;
    };
    // The results unwind from the inside: a answers USER+3 with 4, b makes that 4 * 10 = 40, and
    // the outer handler adds 1 to give 41.
    EXPECT_EQ(SendMessage(a, WM_USER + 1, 0, 0), 41);
    EXPECT_EQ(log.Joined(), "a:USER+1 b:USER+2 a:USER+3");
    EXPECT_EQ(after, (std::vector<std::string>{"b got 4", "a got 40"}));
}

TEST_F(MessageTest, PostedMessagesArriveInOrderAfterSentOnes) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    HWND b = Make("b", WS_POPUP, 0, 0, 1, 1);
    log.lines.clear();
    log.only = {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 9};
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    // Sent last but logged first: a send goes straight to the window procedure, while the three
    // posts stay in the queue until RunUntilIdle pumps them in posting order, across both windows.
    SendMessage(b, WM_USER + 9, 0, 0);
    EXPECT_EQ(log.Joined(), "b:USER+9");
    pl::user::RunUntilIdle();
    EXPECT_EQ(log.Joined(), "b:USER+9 a:USER+1 b:USER+2 a:USER+3");
}

TEST_F(MessageTest, QuitComesAfterThePostedMessages) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    PostMessage(a, WM_USER + 1, 0, 0);
    PostQuitMessage(3);
    PostMessage(a, WM_USER + 2, 0, 0);
    MSG m;
    std::vector<UINT> got;
    // GetMessage returns 0 for WM_QUIT, so the loop ends without recording it, yet m still holds
    // that message and its exit code 3. The quit was asked for between the two posts and must
    // still come after both.
    while (GetMessage(&m, nullptr, 0, 0))
        got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(MessageTest, PeekFiltersByWindowAndRangeAndCanLeaveTheMessage) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    HWND b = Make("b", WS_POPUP, 0, 0, 1, 1);
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    MSG m;
    // PM_NOREMOVE leaves the message queued, so the next peek can find it again. A range of 0 to 0
    // means no filter on the message number.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    // b's only message was removed by the peek before. The one for a is still queued, but the
    // window filter must hide it.
    EXPECT_FALSE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
}

TEST_F(MessageTest, WindowDestroyedInsideANestedPumpGetsNoLaterMessages) {
    HWND victim = Make("victim", WS_POPUP, 0, 0, 1, 1);
    HWND pumper = Make("pumper", WS_POPUP, 0, 0, 1, 1);
    log.lines.clear();
    // WM_TIMER and USER+3 are let through so that a tick or a post reaching the victim too late
    // would show up in the joined log.
    log.only = {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_DESTROY, WM_NCDESTROY, WM_TIMER};
    SetTimer(victim, 5, 10, nullptr);
    log.handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (h == pumper && m == WM_USER + 1) {
            // A nested pump, as a wait loop runs one, dispatches the destroying message.
            MSG msg;
            // The range takes USER+2 alone, so USER+3 is still queued for the victim when the
            // victim is destroyed. Its absence from the log shows that waiting posts go with their
            // window.
            while (PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE))
                DispatchMessage(&msg);
            return true;
        }
        if (h == pumper && m == WM_USER + 2) {
            DestroyWindow(victim);
            return true;
        }
        return false;
    };
    PostMessage(pumper, WM_USER + 1, 0, 0);
    PostMessage(pumper, WM_USER + 2, 0, 0);
    PostMessage(victim, WM_USER + 3, 0, 0);
    pl::user::AdvanceTime(100);
    EXPECT_EQ(log.Joined(), "pumper:USER+1 pumper:USER+2 victim:DESTROY victim:NCDESTROY");
    // A message fetched before the window went is dropped at dispatch.
    MSG stale{victim, WM_USER + 3, 0, 0, 0, {}};
    EXPECT_EQ(DispatchMessage(&stale), 0);
    EXPECT_FALSE(PostMessage(victim, WM_USER + 3, 0, 0));
    EXPECT_EQ(SendMessage(victim, WM_USER + 3, 0, 0), 0);
    // Still the four lines from the pump: the dispatch, the post and the send to the dead handle
    // added none.
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(MessageTest, RegisteredMessagesAreSharedByNameWithoutRegardToCase) {
    UINT a = RegisterWindowMessage("OV:MainMenu:Exit");
    UINT b = RegisterWindowMessage("ov:mainmenu:exit");
    UINT c = RegisterWindowMessage("OVWM:CCloud:StateChange");
    // Registered messages have the range 0xC000 to 0xFFFF to themselves, above WM_USER and WM_APP,
    // so they cannot collide with a window's private numbers.
    EXPECT_GE(a, 0xC000u);
    EXPECT_LE(a, 0xFFFFu);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(MessageTest, SendFromAnotherThreadRunsOnTheWindowsThread) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    std::thread::id ranOn;
    log.handler = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
        if (m != WM_USER + 5)
            return false;
        ranOn = std::this_thread::get_id();
        *r = l * 2;
        return true;
    };
    LRESULT result = 0;
    std::thread worker([&] {
        // Blocks until the window's thread has run the handler, which doubles 21 to 42. The post
        // after it can therefore serve as the end mark for the loop below.
        result = SendMessage(a, WM_USER + 5, 0, 21);
        PostMessage(a, WM_USER + 6, 0, 0);
    });
    pl::clock::UseVirtual(false); // a real wait for a real thread
    MSG m;
    // GetMessage runs the other thread's send while it waits and does not hand it back as a
    // message. Only the posted USER+6 ends the loop.
    while (GetMessage(&m, nullptr, 0, 0) && m.message != WM_USER + 6)
        DispatchMessage(&m);
    // Joining before the loop would deadlock, because the worker waits in SendMessage until this
    // thread pumps. After the join, result can be read without a race.
    worker.join();
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(ranOn == std::this_thread::get_id());
}

TEST_F(MessageTest, ReplyMessageLetsTheSendingThreadGoOnWhileTheHandlerRuns) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    std::promise<LRESULT> senderGot;
    std::future<LRESULT> got = senderGot.get_future();
    // Each flag starts as the opposite of what is expected, so the checks at the end fail if the
    // handler never ran.
    bool replied = false, gotWhileHandling = false, secondReply = true;
    log.handler = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m == WM_USER + 7) {
            // Not sent by another thread: nothing to answer.
            EXPECT_FALSE(ReplyMessage(1));
            *r = 0;
            return true;
        }
        if (m != WM_USER + 5)
            return false;
        replied = ReplyMessage(7);
        // The first reply already released the sender with 7, so this one must be refused. The
        // wait that follows has a limit, so a sender that stays blocked fails the test instead of
        // hanging it.
        secondReply = ReplyMessage(8);
        // The sender has its answer before this handler ends.
        gotWhileHandling = got.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        *r = 99; // too late: the answer was given
        return true;
    };
    SendMessage(a, WM_USER + 7, 0, 0);
    std::thread worker([&] {
        senderGot.set_value(SendMessage(a, WM_USER + 5, 0, 0));
        PostMessage(a, WM_USER + 6, 0, 0);
    });
    pl::clock::UseVirtual(false);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) && m.message != WM_USER + 6)
        DispatchMessage(&m);
    worker.join();
    EXPECT_TRUE(replied);
    EXPECT_FALSE(secondReply);
    EXPECT_TRUE(gotWhileHandling);
    // Neither 8 nor 99 may arrive: the first reply fixes the answer.
    EXPECT_EQ(got.get(), 7);
}

TEST_F(MessageTest, SendNotifyMessageReportsAGoneWindowAndDoesNotWaitForAnotherThread) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    HWND gone = Make("gone", WS_POPUP, 0, 0, 1, 1);
    DestroyWindow(gone);
    // Cleared first, so that the error code read below can only come from the failed call.
    SetLastError(0);
    EXPECT_FALSE(SendNotifyMessage(gone, WM_USER + 1, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    log.lines.clear();
    log.only = {WM_USER + 1, WM_USER + 2, WM_USER + 3};
    EXPECT_TRUE(SendNotifyMessage(a, WM_USER + 1, 0, 0)); // on this thread: handled at once
    EXPECT_EQ(log.Joined(), "a:USER+1");
    // From another thread the call returns before the window has the message, which then
    // comes before the posted ones, as a sent message does.
    BOOL ok = FALSE;
    std::thread worker([&] {
        // Posted before the notify is sent, yet expected after it in the log.
        PostMessage(a, WM_USER + 3, 0, 0);
        ok = SendNotifyMessage(a, WM_USER + 2, 0, 0);
    });
    // This thread pumps nothing before the join, so a SendNotifyMessage that waited for the window
    // would deadlock here.
    worker.join();
    EXPECT_TRUE(ok);
    pl::user::RunUntilIdle();
    EXPECT_EQ(log.Joined(), "a:USER+1 a:USER+2 a:USER+3");
}

TEST_F(MessageTest, WaitingWithNothingToComeInVirtualTimeAsksTheBlockHandler) {
    HWND a = Make("a", WS_POPUP, 0, 0, 1, 1);
    int asked = 0;
    // On the virtual clock no real time passes that could bring a message, so a wait on an empty
    // queue would never end by itself. The handler posts one message, which GetMessage then
    // returns after a single call here.
    pl::user::SetBlockHandler([&] {
        ++asked;
        PostMessage(a, WM_USER + 1, 0, 0);
        return true;
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(asked, 1);
}

} // namespace
