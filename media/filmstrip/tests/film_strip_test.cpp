// The film strip's rolls on the virtual clock: 4 pixels a tick, turned half
// way, finished on a whole frame and cancelled.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/mainwin/Messages.h"
#include "media/filmstrip/FilmStripWnd.h"
#include "testing/fake_wave_player.h"
#include "testing/ui_desktop.h"

namespace ov::testing {
namespace {

// The window that holds the strip: records what the strip asks of it.
class FakeOwner : public CWnd, public IFilmStripOwner {
public:
    // Starts all FALSE, so a flag that is TRUE proves the strip made the call. Later calls
    // overwrite earlier ones, so the tests see the last state asked for.
    struct Buttons {
        BOOL upEnabled = FALSE, upShown = FALSE, downEnabled = FALSE, downShown = FALSE;
    };
    void EnableScrollUp(BOOL bEnable, BOOL bShow) override {
        buttons.upEnabled = bEnable;
        buttons.upShown = bShow;
    }
    void EnableScrollDown(BOOL bEnable, BOOL bShow) override {
        buttons.downEnabled = bEnable;
        buttons.downShown = bShow;
    }
    void CheckRollTop() override { ++checks; }
    Buttons buttons;
    int checks = 0;
};

// Puts a strip with three 32-pixel frames on a fake desktop, so a full roll is 96 pixels, or 24
// ticks of 4.
class FilmStripTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The fake player goes in before the strip exists, so the sounds of the first roll are
        // already recorded.
        desk.app->SetWavePlayer(&waves);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_CHILD | WS_VISIBLE,
                                   CRect(0, 0, 60, 400), &desk.frame, 1));
        ASSERT_TRUE(strip.Create(&owner, 5, 30));
        for (int i = 0; i < 3; ++i) {
            auto* frame = new CWnd;
            ASSERT_TRUE(frame->Create(AfxRegisterWndClass(0), "frame", WS_CHILD | WS_VISIBLE,
                                      CRect(0, 0, 44, 32), &strip, 0));
            ASSERT_TRUE(strip.AddFrame(frame, 44, 32));
        }
        strip.ArrangeFrames();
    }
    // The strip is a child of the owner, so it is destroyed first. The player is unset while waves
    // still exists, so the app does not keep a pointer to a dead member.
    void TearDown() override {
        strip.DestroyWindow();
        owner.DestroyWindow();
        desk.app->SetWavePlayer(nullptr);
        UiTest::TearDown();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            desk.Advance(CFilmStripWnd::kStepPeriod);
    }
    // Back to the rolled-up film, whatever the last roll left.
    void RollUpFully() {
        // 24 steps and the tick that ends the roll make 25, so 30 ticks outlast a roll already
        // running. Only a film at rest takes the Toggle below as a roll up.
        Ticks(30);
        if (strip.GetUnrolled() > 0) {
            strip.Toggle();
            Ticks(30);
        }
        // A fatal assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_EQ(strip.GetUnrolled(), 0);
    }
    // Each comparison adds 1 or 0, so n is the number of recorded plays with this id.
    int Plays(UINT id) const {
        int n = 0;
        for (const auto& c : waves.plays)
            n += c.id == id;
        return n;
    }
    // Counts the play-state messages that reached the main frame with this value: 1 when a roll
    // starts, 0 when it ends.
    int PlayStates(LPARAM value) const {
        int n = 0;
        for (const auto& [m, w, l] : desk.frame.userMessages)
            n += m == WM_OV_MEDIA_PLAY_STATE && l == value;
        return n;
    }

    FakeWavePlayer waves;
    FakeOwner owner;
    CFilmStripWnd strip;
};

TEST_F(FilmStripTest, ThreeFramesUnrollNinetySixPixelsInTwentyFourSteps) {
    strip.Toggle();
    EXPECT_EQ(owner.checks, 1);
    EXPECT_NE(strip.GetTimerId(), 0u);
    EXPECT_EQ(strip.GetRollState().nPending, 96);
    EXPECT_EQ(Plays(CFilmStripWnd::kRollingSound), 1);
    // 23 ticks of 4 pixels make 92, one step short of the end, so the end sound must not have
    // played yet.
    Ticks(23);
    EXPECT_EQ(strip.GetUnrolled(), 92);
    EXPECT_EQ(Plays(CFilmStripWnd::kEndSound), 0);
    Ticks(1);
    EXPECT_EQ(strip.GetUnrolled(), 96);
    EXPECT_EQ(Plays(CFilmStripWnd::kEndSound), 1) << "the end sound comes with the last step";
    // The next tick ends the roll: unrolled, the film can be stepped up.
    Ticks(1);
    EXPECT_EQ(strip.GetTimerId(), 0u);
    EXPECT_TRUE(strip.GetRollState().bAtBottom);
    EXPECT_FALSE(strip.GetRollState().bAtTop);
    EXPECT_TRUE(owner.buttons.upEnabled && owner.buttons.upShown);
    EXPECT_FALSE(owner.buttons.downEnabled);
    EXPECT_EQ(PlayStates(1), 1);
    EXPECT_EQ(PlayStates(0), 1);
    // The first frame stands at the top, the bottom button below the last.
    CRect bottom;
    // GetWindowRect answers in screen coordinates; they are turned into the strip's own before the
    // comparison with 96.
    strip.GetRollBottomButton()->GetWindowRect(&bottom);
    strip.ScreenToClient(&bottom);
    EXPECT_EQ(bottom.top, 96);
}

TEST_F(FilmStripTest, TurnsHalfWay) {
    struct Case {
        const char* name;
        int firstTicks;  // of the roll down
        int secondTicks; // after the second press
        int unrolled;    // where the film stands then
    };
    // Pressed while unrolling: the unrolling goes on. Pressed while rolling
    // up: it unrolls again by the distance it came.
    const Case cases[] = {{"while unrolling", 10, 14, 96}, {"while rolling up", 25, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RollUpFully();
        strip.Toggle();
        Ticks(c.firstTicks);
        if (c.firstTicks == 25) {
            strip.Toggle(); // roll up
            // 12 ticks take 48 of the 96 pixels back. The press that follows must leave exactly
            // those 48 pending, not a whole roll.
            Ticks(12);
            EXPECT_EQ(strip.GetUnrolled(), 48);
            strip.Toggle(); // back down
            EXPECT_EQ(strip.GetRollState().nPending, 48);
            Ticks(12);
            EXPECT_EQ(strip.GetUnrolled(), 96);
            continue;
        }
        strip.Toggle();
        Ticks(c.secondTicks);
        EXPECT_EQ(strip.GetUnrolled(), c.unrolled);
    }
}

// 40 pixels lie inside the second frame, so the finish jumps on to its lower edge at 2 * 32 = 64.
// The timer lives until the next tick, which stops it without moving the film.
TEST_F(FilmStripTest, FinishRestsOnAWholeFrame) {
    strip.Toggle();
    Ticks(10); // 40 pixels
    strip.FinishScroll();
    EXPECT_EQ(strip.GetUnrolled(), 64);
    EXPECT_EQ(strip.GetRollState().nDirection, 2);
    Ticks(1);
    EXPECT_EQ(strip.GetTimerId(), 0u);
    EXPECT_EQ(strip.GetUnrolled(), 64);
    EXPECT_FALSE(strip.GetRollState().bAtTop);
    EXPECT_FALSE(strip.GetRollState().bAtBottom);
}

TEST_F(FilmStripTest, FinishWithinAFrameOfEitherEndOnlyReports) {
    // 3 ticks stand at 12 pixels, less than a frame from the top; 22 stand at 88, with 8 left to
    // the bottom.
    for (int ticks : {3, 22}) {
        SCOPED_TRACE(ticks);
        RollUpFully();
        strip.Toggle();
        Ticks(ticks);
        const int before = strip.GetUnrolled();
        const int reports = PlayStates(0);
        strip.FinishScroll();
        desk.Run();
        EXPECT_EQ(strip.GetUnrolled(), before);
        EXPECT_NE(strip.GetRollState().nDirection, 2);
        EXPECT_EQ(PlayStates(0), reports + 1);
        // The roll was not stopped by FinishScroll, so it still runs on to the full 96.
        Ticks(30);
        EXPECT_EQ(strip.GetUnrolled(), 96);
    }
}

// Cancelling takes effect in two stages: the film and both buttons go at once, and the next tick
// stops the timer and brings the up button back, disabled because the film is at its top.
TEST_F(FilmStripTest, CancelRollsUpAtOnce) {
    strip.Toggle();
    Ticks(10);
    strip.CancelScroll();
    EXPECT_EQ(strip.GetUnrolled(), 0);
    EXPECT_FALSE(owner.buttons.upShown);
    EXPECT_FALSE(owner.buttons.downShown);
    Ticks(1);
    EXPECT_EQ(strip.GetTimerId(), 0u);
    EXPECT_TRUE(strip.GetRollState().bAtTop);
    EXPECT_TRUE(owner.buttons.upShown);
    EXPECT_FALSE(owner.buttons.upEnabled);
}

// With no frames there is nothing to roll: the owner is still asked once, but neither timer nor
// sound starts.
TEST_F(FilmStripTest, AnEmptyStripOnlyChecksTheRollTop) {
    strip.RemoveAllFrames();
    strip.Toggle();
    EXPECT_EQ(owner.checks, 1);
    EXPECT_EQ(strip.GetTimerId(), 0u);
    EXPECT_TRUE(waves.plays.empty());
}

} // namespace
} // namespace ov::testing
