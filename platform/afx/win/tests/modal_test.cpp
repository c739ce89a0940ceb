// Modal loops: nesting, ending order, owners, and windows that go while a loop runs.
#include "platform/afx/win/tests/afx_desktop.h"

#include <csignal>

using namespace afxtest;

// Exercises modal loops through windows whose timers act while a loop runs: they start nested
// loops, end loops, quit the program, raise a signal or destroy their own window. The timer
// periods set the order of events, so the gaps between them matter. A nested loop runs inside a
// handler of the outer one, so the outer loop cannot return until that handler has finished. The
// tests then check results, the order of events and the flags left behind. The last one runs a
// dialog from a template in memory that is ended before its loop begins.
BEGIN_MESSAGE_MAP(TestWnd, CWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_USER + 1, OnUser)
END_MESSAGE_MAP()

namespace {

class ModalTest : public DesktopTest {
protected:
    std::vector<std::string> order;
};

TEST_F(ModalTest, NestedLoopsEndInnermostFirstEvenWhenTheOuterIsEndedEarly) {
    TestWnd outer, inner;
    ASSERT_TRUE(outer.Make("outer"));
    ASSERT_TRUE(inner.Make("inner"));
    outer.onTimer = [&](UINT_PTR id) {
        outer.KillTimer(id);
        if (id == 1) {
            order.push_back("inner runs");
            // The argument is worked out first, so this entry is added only after the inner loop
            // has returned.
            order.push_back("inner ended " + std::to_string(inner.RunModalLoop()));
        } else {
            order.push_back("outer asked to end");
            // This runs inside the inner loop. It marks the outer loop as ended with 11, but that
            // loop can return only when the handler of timer 1, which holds the inner loop, has
            // come back.
            outer.EndModalLoop(11); // while the inner loop still runs
        }
    };
    inner.onTimer = [&](UINT_PTR id) {
        inner.KillTimer(id);
        order.push_back("inner asked to end");
        inner.EndModalLoop(22);
    };
    outer.SetTimer(1, 10, nullptr);
    outer.SetTimer(2, 20, nullptr);
    // The periods give the order: at 10 ms the inner loop starts, at 20 ms the outer one is asked
    // to end, and at 30 ms the inner one is.
    inner.SetTimer(3, 30, nullptr);
    int r = outer.RunModalLoop();
    order.push_back("outer ended " + std::to_string(r));
    EXPECT_EQ(order,
              (std::vector<std::string>{"inner runs", "outer asked to end", "inner asked to end",
                                        "inner ended 22", "outer ended 11"}));
    EXPECT_EQ(outer.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL), 0u);
}

TEST_F(ModalTest, ShowOnIdleShowsAHiddenWindowOnceTheQueueIsEmpty) {
    TestWnd w;
    // Created without WS_VISIBLE, so only the loop can have made it visible by the time the timer
    // fires.
    ASSERT_TRUE(w.Make("hidden", nullptr, WS_POPUP));
    bool visibleWhenTimerFired = false;
    w.onTimer = [&](UINT_PTR id) {
        w.KillTimer(id);
        visibleWhenTimerFired = w.IsWindowVisible();
        w.EndModalLoop(3);
    };
    w.SetTimer(1, 5, nullptr);
    EXPECT_EQ(w.RunModalLoop(MLF_SHOWONIDLE), 3);
    EXPECT_TRUE(visibleWhenTimerFired);
}

TEST_F(ModalTest, QuitInsideANestedLoopEndsItAndReachesTheOuterLoop) {
    TestWnd outer, inner;
    ASSERT_TRUE(outer.Make("outer"));
    ASSERT_TRUE(inner.Make("inner"));
    int innerResult = 0;
    outer.onTimer = [&](UINT_PTR id) {
        outer.KillTimer(id);
        innerResult = inner.RunModalLoop();
    };
    inner.onTimer = [&](UINT_PTR id) {
        inner.KillTimer(id);
        ::PostQuitMessage(9);
    };
    outer.SetTimer(1, 10, nullptr);
    inner.SetTimer(2, 20, nullptr);
    // The quit message ends the inner loop with -1 and must be passed on, or the outer loop would
    // go on waiting with no timer left to end it.
    EXPECT_EQ(outer.RunModalLoop(), -1);
    EXPECT_EQ(innerResult, -1);
    // Left once, with its code, for the program's own loop outside both.
    MSG m{};
    ASSERT_TRUE(::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 9u);
    // A second quit message would mean that the loops had passed it on more than once.
    EXPECT_FALSE(::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(outer.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL), 0u);
}

TEST_F(ModalTest, ATerminationSignalEndsEveryModalLoopAsCancelledAndBoxesOpenedAfter) {
    // A framework loop with a message box inside it, waiting for a reader
    // who never answers; the signal comes while the box is up.
    TestWnd outer;
    ASSERT_TRUE(outer.Make("outer"));
    int boxResult = 0, depthInBox = 0, lateBox = 0;
    outer.onTimer = [&](UINT_PTR id) {
        outer.KillTimer(id);
        boxResult = ::MessageBox(outer.m_hWnd, "Waiting", "Box", MB_YESNO);
        // Opened on the way out: it ends at once instead of holding the end up.
        lateBox = ::MessageBox(outer.m_hWnd, "Late", "Box", MB_OK);
    };
    ::SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        // Raised from a timer that belongs to no window. It fires at 30 ms, when the box opened at
        // 10 ms is already waiting.
        std::raise(SIGTERM);
    });
    pl::user::SetBlockHandler([&] {
        // Noted while the box waits: the framework loop and the box inside it make a depth of 2.
        depthInBox = pl::user::ModalLoopDepth();
        return false;
    });
    outer.SetTimer(1, 10, nullptr);
    // Must be in force before the loop starts, since the default action of SIGTERM ends the
    // process. The default is put back once the loop has returned.
    pl::user::CloseOnTerminationSignals();
    const int r = outer.RunModalLoop();
    pl::user::DefaultTerminationSignals();
    pl::user::SetBlockHandler(nullptr);
    EXPECT_EQ(depthInBox, 2);
    EXPECT_EQ(boxResult, IDCANCEL);
    EXPECT_EQ(lateBox, IDCANCEL);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(pl::user::ModalLoopDepth(), 0);
    // The late box is logged as well, although it closes at once.
    EXPECT_EQ(pl::user::MessageBoxLog().size(), 2u);
}

// Frees itself when its window goes, and notes every message it is given.
class SelfDeleting : public CWnd {
public:
    // Both pointers refer to the test's own variables, which have to outlive this object because
    // its destructor still writes through one of them.
    SelfDeleting(std::vector<UINT>* seen, bool* deleted) : seen_(seen), deleted_(deleted) {}
    ~SelfDeleting() override { *deleted_ = true; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Noted before anything else, as the object may be gone once the message has been handled.
        seen_->push_back(message);
        if (message == WM_TIMER) {
            KillTimer(wParam);
            // Posted while the window still exists, so the message is in the queue when the window
            // goes.
            PostMessage(WM_USER + 5);
            DestroyWindow(); // frees this object
            // The object no longer exists here, so nothing may touch a member or call the base
            // class.
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

protected:
    // Runs as the last step of the window's destruction. Because of the delete, objects of this
    // class must be created with new.
    void PostNcDestroy() override { delete this; }

private:
    std::vector<UINT>* seen_;
    bool* deleted_;
};

TEST_F(ModalTest, AWindowThatDestroysAndFreesItselfInItsOwnLoopEndsTheLoopSafely) {
    std::vector<UINT> seen;
    bool deleted = false;
    auto* w = new SelfDeleting(&seen, &deleted);
    ASSERT_TRUE(w->CreateEx(0, AfxRegisterWndClass(0), "self", WS_POPUP | WS_VISIBLE,
                            CRect(0, 0, 50, 50), nullptr, 0));
    // Copied now because w is dangling once the loop has returned.
    HWND h = w->m_hWnd;
    w->SetTimer(1, 10, nullptr);
    EXPECT_EQ(w->RunModalLoop(), -1); // nothing ended it: the window went
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(::IsWindow(h));
    // The message it posted to itself just before going is never delivered.
    pl::user::RunUntilIdle();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_USER + 5)), 0);
    EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(ModalTest, AWindowDestroyedInsideANestedLoopGetsNothingMore) {
    TestWnd outer;
    ASSERT_TRUE(outer.Make("outer"));
    std::vector<UINT> seen;
    bool deleted = false;
    auto* victim = new SelfDeleting(&seen, &deleted);
    ASSERT_TRUE(victim->CreateEx(0, AfxRegisterWndClass(0), "victim", WS_POPUP, CRect(0, 0, 5, 5),
                                 nullptr, 0));
    outer.onTimer = [&](UINT_PTR id) {
        outer.KillTimer(id);
        if (id == 1) {
            // The victim goes about 5 ms into the nested loop, which ends at 20 ms. The outer loop
            // runs on to 50 ms, so both have time to deliver a message wrongly.
            victim->SetTimer(9, 5, nullptr); // the victim goes inside this nested loop
            TestWnd inner;
            inner.Make("inner");
            inner.onTimer = [&](UINT_PTR i) {
                inner.KillTimer(i);
                inner.EndModalLoop(1);
            };
            inner.SetTimer(2, 20, nullptr);
            inner.RunModalLoop();
        } else {
            outer.EndModalLoop(0);
        }
    };
    outer.SetTimer(1, 10, nullptr);
    outer.SetTimer(3, 50, nullptr);
    outer.RunModalLoop();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<UINT>(WM_USER + 5)), 0);
    EXPECT_EQ(seen.back(), static_cast<UINT>(WM_NCDESTROY));
}

// An empty dialog template in memory: a captioned pop-up of 100 x 50 dialog units.
struct EmptyTemplate {
    // A dialog template has to start on a DWORD boundary. Its fixed part is 18 bytes, which is
    // nine words, and the three zero words after it stand for menu, class and title.
    alignas(4) WORD words[12] = {};
    EmptyTemplate() {
        DWORD style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
        // The 32-bit style is stored low word first.
        words[0] = LOWORD(style);
        words[1] = HIWORD(style);
        // exStyle 0, no items, at (10, 10), 100 x 50; then no menu, the dialog class, no title
        words[5] = 10;
        words[6] = 10;
        words[7] = 100;
        words[8] = 50;
    }
    // Points into this object, so the template has to live as long as the pointer is in use.
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(words); }
};

// A dialog whose start and timers are functions.
class TimedDialog : public CDialog {
public:
    std::function<void(TimedDialog&)> onInit;
    std::function<void(TimedDialog&, UINT_PTR)> onTimer;
    // A member, so that the template stays alive for as long as the dialog that was given its
    // address.
    EmptyTemplate tmpl;
    explicit TimedDialog(CWnd* parent) { InitModalIndirect(tmpl.Get(), parent); }

    BOOL OnInitDialog() override {
        // The base class goes first, so that onInit finds a dialog that is already set up and may
        // even end it.
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return TRUE;
    }

protected:
    void OnTimer(UINT_PTR id) {
        if (onTimer)
            onTimer(*this, id);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimedDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ModalTest, EndDialogInsideOnInitDialogEndsBeforeAnyLoopRuns) {
    TestWnd main;
    ASSERT_TRUE(main.Make("main"));
    TimedDialog d(&main);
    d.onInit = [](TimedDialog& self) { self.EndDialog(42); };
    // The result given inside OnInitDialog has to come through. No timer or input would end the
    // dialog, so a loop that started anyway would hang here.
    EXPECT_EQ(d.DoModal(), 42);
    // DoModal disables the owner while the dialog is up, and this early way out must enable it
    // again too.
    EXPECT_TRUE(main.IsWindowEnabled());
}

} // namespace
