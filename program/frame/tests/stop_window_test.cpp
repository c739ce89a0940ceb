// The stop window over the frame during a long operation: a click on its Stop
// button stops the operation at its next check, a click elsewhere beeps, and
// the status bar shows the text, the progress and the activity square.
#include "platform/kernel/clock.h"
#include "program/frame/tests/FrameFixture.h"
#include "program/toolbar/ModalStopWnd.h"

namespace frametest {
namespace {

class StopWindow : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        MakeFrame();
        // The whole toolbar on the screen: the Stop button is not cut off.
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        Run();
    }
    POINT CentreOf(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return POINT{r.CenterPoint().x, r.CenterPoint().y};
    }
};

TEST_F(StopWindow, AClickOnStopEndsALongOperationAtItsNextCheck) {
    CModalStopWnd stop;
    ASSERT_TRUE(stop.m_hWnd);
    CModalStopButtonWnd* button = stop.GetStopButton();
    ASSERT_TRUE(button->m_hWnd) << "the Stop button lies inside the toolbar";
    // Over the toolbar's own Stop button, exactly.
    CRect real, copy;
    frame->GetToolbar()->GetButton(COVToolbar::idStop)->GetWindowRect(&real);
    button->GetWindowRect(&copy);
    EXPECT_EQ(copy, real);
    CRect line, bar;
    frame->GetStatusWnd()->GetWindowRect(&line);
    stop.GetStatusBar()->GetWindowRect(&bar);
    EXPECT_EQ(bar, line);

    // The operation: a thousand steps, each checking for a stop.
    const POINT at = CentreOf(button);
    EXPECT_EQ(::WindowFromPoint(at), button->m_hWnd);
    int steps = 0;
    int stoppedAt = -1;
    for (; steps < 1000; ++steps) {
        if (steps == 10)
            desk.Screen().InjectClick(at.x, at.y);
        if (stop.CheckForStop()) {
            stoppedAt = steps;
            break;
        }
    }
    ASSERT_GE(stoppedAt, 10) << "stopped by the click";
    EXPECT_LT(stoppedAt, 20) << "within a few checks of it";
    EXPECT_TRUE(stop.CheckForStop()) << "and stays stopped";
}

TEST_F(StopWindow, APressThatLeavesTheButtonStopsNothing) {
    CModalStopWnd stop;
    CModalStopButtonWnd* button = stop.GetStopButton();
    ASSERT_TRUE(button->m_hWnd);
    const POINT at = CentreOf(button);
    auto& screen = desk.Screen();
    screen.InjectMouseMove(at.x, at.y);
    screen.InjectMouseButton(at.x, at.y, 0, true);
    for (int i = 0; i < 5; ++i)
        stop.CheckForStop();
    EXPECT_EQ(button->GetState(), CModalStopButtonWnd::kPressed);
    screen.InjectMouseMove(at.x, at.y + 300);
    screen.InjectMouseButton(at.x, at.y + 300, 0, false);
    BOOL stopped = FALSE;
    for (int i = 0; i < 10; ++i)
        stopped |= stop.CheckForStop();
    EXPECT_FALSE(stopped);
    EXPECT_EQ(button->GetState(), CModalStopButtonWnd::kUp);
}

TEST_F(StopWindow, AStopButtonOutsideTheToolbarGetsNoCopy) {
    frame->ShowWindow(SW_RESTORE); // 796 pixels: the right group runs past the edge
    Run();
    CModalStopWnd stop;
    EXPECT_FALSE(stop.GetStopButton()->m_hWnd);
    EXPECT_TRUE(stop.GetStatusBar()->m_hWnd);
    EXPECT_FALSE(stop.CheckForStop());
}

TEST_F(StopWindow, TheStatusBarShowsTextProgressAndTheActivitySquare) {
    static_cast<CWinApp*>(desk.app.get())->WriteProfileString("Online", "ShowActivity", "true");
    CModalStopWnd stop;
    CModalStatusBarWnd* bar = stop.GetStatusBar();
    EXPECT_EQ(bar->GetActivityCounter(), 0u);
    stop.SetStatusText("Downloading updates");
    EXPECT_TRUE(bar->GetProgressRect().IsRectEmpty());
    stop.SetProgress(40);
    CRect client;
    bar->GetClientRect(&client);
    const int right = std::max<int>(client.right, 470);
    EXPECT_EQ(bar->GetProgressRect(),
              CRect(right - 110, client.top + 3, right - 10, client.top + 3 + client.Height() - 4));
    Run();
    // 40 of 98 inside pixels in blue, the rest grey.
    CRect onScreen = bar->GetProgressRect();
    bar->ClientToScreen(&onScreen);
    const int y = onScreen.CenterPoint().y;
    EXPECT_EQ(desk.Pixel(onScreen.left + 1, y), RGB(0, 0, 255));
    EXPECT_EQ(desk.Pixel(onScreen.left + 1 + 38, y), RGB(0, 0, 255));
    EXPECT_EQ(desk.Pixel(onScreen.left + 1 + 40, y), RGB(191, 191, 191));
    stop.ClearStatus();
    EXPECT_TRUE(bar->GetProgressRect().IsRectEmpty());
    const DWORD before = bar->GetActivityCounter();
    stop.CheckForStop();
    EXPECT_GE(bar->GetActivityCounter(), before + 1);
    // The square walks round: 57 entries, each one of the eight frames.
    EXPECT_EQ(CModalStatusBarWnd::ActivityFrame(57), CModalStatusBarWnd::ActivityFrame(0));
    EXPECT_EQ(CModalStatusBarWnd::ActivityFrame(9), CModalStatusBarWnd::ActivityFrame(1));
}

// A loop that only waits on a transfer sleeps between its events rather
// than spinning: with nothing queued a wait lasts the window's interval (on
// the virtual clock); a message waiting ends it at once.
TEST_F(StopWindow, WaitingOnEventsSleepsUntilAMessageComes) {
    CModalStopWnd stop;
    Run();
    uint64_t before = pl::clock::NowMs();
    EXPECT_FALSE(stop.WaitForStop());
    EXPECT_GE(pl::clock::NowMs() - before, static_cast<uint64_t>(CModalStopWnd::kWaitMs));
    Run();
    ::PostMessage(stop.m_hWnd, WM_NULL, 0, 0);
    before = pl::clock::NowMs();
    EXPECT_FALSE(stop.WaitForStop());
    EXPECT_EQ(pl::clock::NowMs(), before) << "no sleep with a message waiting";
}

} // namespace
} // namespace frametest
