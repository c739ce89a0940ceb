// The stage with the test module on the headless desktop and the virtual
// clock: module loading and its diagnostics, registration errors, scenes and
// buttons, the requests, the engine's pacing under voice-overs and held
// effects, dirty rectangles, and the embedding functions.
#include "simulation/velzim/tests/stage_fixture.h"

extern "C" {
// Test and module exchange settings and counters through this one object. Being global, it
// outlives the stage, so counters such as cleanups can still be read after the stage is destroyed.
TestModuleControl test_control;
}

using namespace ov::velzim_testing;

namespace {

TEST_F(StageTest, AnEmptyNameFindsTheDefaultEntries) {
    Make();
    ASSERT_TRUE(control);
    EXPECT_EQ(stage->GetSimName(), "Default");
    // The folder was passed without a trailing backslash; the stage adds it.
    EXPECT_EQ(stage->GetFolder(), "D:\\SIMS\\");
    EXPECT_EQ(control->setups, 1);
    EXPECT_EQ(stage->GetPixelWidth(), 200);
    EXPECT_EQ(stage->GetPixelHeight(), 150);
    DestroyEmbeddedSimulation(stage);
    // Cleared so that TearDown does not destroy the stage a second time.
    stage = nullptr;
    EXPECT_EQ(control->cleanups, 1);
}

TEST_F(StageTest, AMissingModuleOrEntryPaintsWhyAndNeverRuns) {
    struct Case {
        const char* name;
        const char* file;
        bool line1, line2, line3;
    };
    // The first case has no module at all, so all three lines apply. In the second the module
    // loads but has no entries for the name "Lame", which leaves only the second line.
    const Case cases[] = {
        {"", "si999999.dll", true, true, true},
        {"Lame", "si000001.dll", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(c.name, c.file);
        if (c.line1) {
            // Without a module the window takes 440 by 300, not the 200 by 150 that Make asked
            // for.
            EXPECT_EQ(stage->GetPixelWidth(), 440);
            EXPECT_EQ(stage->GetPixelHeight(), 300);
        }
        CRect r;
        stage->GetWindowRect(&r);
        // Each line that applies leaves black letters on the grey plate.
        auto inked = [&](int y) {
            // Looks for one black pixel in a band 115 wide and 6 high, so it tells whether a line
            // is there, not what it says.
            for (int x = r.left + 5; x < r.left + 120; ++x)
                for (int dy = 3; dy < 9; ++dy)
                    if (desk.Pixel(x, r.top + y + dy) == RGB(0, 0, 0))
                        return true;
            return false;
        };
        EXPECT_EQ(inked(5), c.line1);
        EXPECT_EQ(inked(20), c.line2);
        EXPECT_EQ(inked(35), c.line3);
        EXPECT_EQ(desk.Pixel(r.left + 150, r.top + 100), RGB(192, 192, 192));
        // The engine must stay silent even while time passes, not just at creation.
        Ticks(3);
        EXPECT_EQ(control->engines, 0);
        DestroyEmbeddedSimulation(stage);
        stage = nullptr;
    }
}

TEST_F(StageTest, RegistrationFailuresAreNumberedFromZero) {
    Make();
    // -1 stands for no failure yet. The number then rises with each failure recorded, whatever its
    // kind, so the refused actor is 0 and the refused decorator after it is 1.
    EXPECT_EQ(stage->GetLastErrorItemRegNumber(), -1);
    EXPECT_STREQ(*stage->GetLastErrorMessage(), "no errors");
    ZimActorProps ap;
    EXPECT_EQ(stage->RegisterActor(static_cast<ZimActorType>(4), ap, nullptr), nullptr);
    EXPECT_EQ(stage->GetLastErrorItemRegNumber(), 0);
    EXPECT_STREQ(*stage->GetLastErrorMessage(), "operator new failure registering actor");
    ZimDecoratorProps dp;
    EXPECT_EQ(stage->RegisterDecorator(static_cast<ZimDecoratorType>(12), dp, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(stage->GetLastErrorItemRegNumber(), 1);
    EXPECT_STREQ(*stage->GetLastErrorMessage(), "operator new failure registering decorator (a)");
}

TEST_F(StageTest, AReadOutsRangeIsCompletedFromWhatIsGiven) {
    Make();
    struct Case {
        double min, max, wantMin, wantMax;
    };
    // These two constants mean "not given". One limit on its own is mirrored to the other side, so
    // a maximum of 50 gives -50 to 50; with neither given the range is -1 to 1.
    const double none = ZimDecoratorProps::kNoMinimum, top = ZimDecoratorProps::kNoMaximum;
    for (const Case& c : {Case{none, top, -1, 1}, Case{none, 50, -50, 50}, Case{-5, top, -5, 5}}) {
        ZimDecoratorProps dp;
        dp.dMin = c.min;
        dp.dMax = c.max;
        stage->RegisterDecorator(ZIM_DECORATOR_READOUT, dp, nullptr, nullptr);
        // The completed range is written back into the caller's own props.
        EXPECT_EQ(dp.dMin, c.wantMin);
        EXPECT_EQ(dp.dMax, c.wantMax);
    }
}

TEST_F(StageTest, ANarrowWindowScrollsTheSceneFromItsMiddle) {
    Make();
    // The extra height is that of the scroll bar, so the scene's 150 rows still fit and only the
    // width has to scroll.
    stage->MoveWindow(10, 10, 150, 150 + ::GetSystemMetrics(SM_CYHSCROLL));
    desk.Run();
    // 200 pixels of scene in 150 of window: a range of 50, shown from 25.
    EXPECT_EQ(stage->GetScrolledOffset(), CSize(25, 0));
    stage->SetSceneNum(1);
    desk.Run();
    CRect win;
    stage->GetWindowRect(&win);
    // The masked actor stands at scene (20, 15) to (30, 25): 25 pixels along,
    // its place on the window shows what lies right of it.
    const COLORREF shifted = desk.Pixel(win.left + 25, win.top + 20);
    stage->SendMessage(WM_HSCROLL, SB_TOP, 0);
    desk.Run();
    // With the offset at 0, window column 25 is scene column 25, inside the actor. At the offset
    // of 25 it showed scene column 50, to the right of it, so the two colours must differ.
    const COLORREF body = desk.Pixel(win.left + 25, win.top + 20);
    EXPECT_NE(shifted, body);
    EXPECT_EQ(stage->GetScrolledOffset(), CSize(0, 0));
}

TEST_F(StageTest, ModuleMistakesAreRecordedAndIgnored) {
    Make();
    ZimActor* bg = control->background;
    // A decorator linked to something that is no actor of this stage.
    ZimDecoratorProps dp;
    // A readable address that no registered actor has, so the stage must look the pointer up among
    // its actors before it uses it.
    dp.pAnchorActor = reinterpret_cast<ZimActor*>(&dp);
    EXPECT_EQ(stage->RegisterDecorator(ZIM_DECORATOR_TEXT, dp, nullptr, nullptr), nullptr);
    // A strip of no frames is one picture.
    ZimActorProps ap;
    ap.nBitmapId = ovsim::ids::kStrip;
    ap.nFrames = 0;
    auto* strip = static_cast<ZimBitmapActor*>(stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr));
    ASSERT_TRUE(strip);
    // The full height of the strip: zero frames are treated as one, where three frames would give
    // 90 / 3 = 30.
    EXPECT_EQ(strip->GetHeight(), 90);
    // Taken after the refused decorator, so that exactly the three mistakes that follow are
    // counted: a scene that does not exist, attribute 7 and attribute -3 of the background.
    const int before = stage->GetLastErrorItemRegNumber();
    stage->SetSceneNum(4);
    // A refused scene number leaves the current scene in place.
    EXPECT_EQ(stage->GetSceneNum(), 1);
    stage->SetNumericAtt(bg, 7, 1.0);
    EXPECT_EQ(stage->GetNumericAtt(bg, -3), 0.0);
    EXPECT_EQ(stage->GetLastErrorItemRegNumber(), before + 3);
}

TEST_F(StageTest, AStripOfFramesShowsOneBand) {
    Make();
    ZimActorProps ap;
    ap.nBitmapId = ovsim::ids::kStrip;
    ap.nFrames = 3;
    auto* a = static_cast<ZimBitmapActor*>(stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetWidth(), 60);
    EXPECT_EQ(a->GetHeight(), 30);
    stage->SetBitmapFrame(a, 2);
    // Callers count frames from 1 while the actor stores them from 0, so frame 2 is kept as 1.
    EXPECT_EQ(a->GetFrame(), 1);
    // Cleared by hand, so that the flag could only come back from the call that follows.
    a->ClearStateFlags(ZIM_STATE_CHANGED);
    stage->SetBitmapSource(a, ovsim::ids::kStrip, ovsim::ids::kBobMask, 1);
    EXPECT_FALSE(a->HasState(ZIM_STATE_CHANGED)) << "the same picture changes nothing";
    EXPECT_EQ(a->GetFrameCount(), 3);
}

TEST_F(StageTest, LineEndsTurnWithTheAngle) {
    Make();
    // The world has the size of the window, so one unit is one pixel. World y points up and pixel
    // y down, hence y = 100 lies at 150 - 100 = 50.
    stage->SetWorldRange(0, 200, 0, 150);
    ZimActorProps ap;
    ap.nShape = 2;
    ap.dLength = 20;
    ap.x = 100;
    ap.y = 100; // pixel (100, 50)
    auto* line = static_cast<ZimLineActor*>(stage->RegisterActor(ZIM_ACTOR_LINE, ap, nullptr));
    CPoint a, b;
    ASSERT_TRUE(line->GetEnds(&a, &b));
    // The length counts both end pixels: 20 pixels from row 50 reach row 69, not 70.
    EXPECT_EQ(a, CPoint(100, 69));
    EXPECT_EQ(b, CPoint(100, 50));
    // Attribute -3 is the line's angle in radians. The second end is the actor's position and
    // stays fixed; a quarter turn swings the other end from below it to its left, where 100 - 19 =
    // 81.
    stage->SetNumericAtt(line, -3, 3.14159265358979 / 2);
    line->GetEnds(&a, &b);
    EXPECT_EQ(a, CPoint(81, 50));
    EXPECT_EQ(b, CPoint(100, 50));
}

TEST_F(StageTest, WorldAndPixelsMapBothWays) {
    ZimDataScaler s;
    s.SetPixelRect(0, 0, 440, 300);
    // Before a world range is set, both axes run from 0 to 100, so (50, 50) is the middle of the
    // 440 by 300 rectangle.
    EXPECT_EQ(s.WorldToPixel(50, 50), CPoint(220, 150));
    EXPECT_EQ(s.WorldToPixel(0, 0), CPoint(0, 300));
    s.SetWorldRange(0, 10, 0, 100);
    double x, y;
    // A distance is scaled without an origin: 44 pixels of 440 are 1 unit of 10, and 30 pixels
    // down out of 300 are -10 units of 100, because the y axis is flipped.
    s.PixelDistanceToWorld(44, 30, &x, &y);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, -10.0);
    s.PixelToWorld(220, 150, &x, &y);
    EXPECT_DOUBLE_EQ(x, 5.0);
    EXPECT_DOUBLE_EQ(y, 50.0);
}

TEST_F(StageTest, SceneMasksAndTheSceneButtons) {
    Make();
    ZimActor* a = control->masked;
    // The actor's mask covers scenes 1 and 3 but not 2.
    const bool expected[3] = {true, false, true};
    for (int scene = 1; scene <= 3; ++scene) {
        stage->SetSceneNum(scene);
        EXPECT_EQ(stage->GetVisibleState(a), expected[scene - 1] ? 1 : 0) << "scene " << scene;
    }
    // The hot spot's actor stays hidden in its scenes until the spot is active.
    EXPECT_EQ(stage->GetVisibleState(control->attached), 0);
    stage->SetSceneNum(1);
    ZimStdButton* next = stage->GetStdButton(ZIM_BUTTON_NEXT);
    ZimStdButton* prev = stage->GetStdButton(ZIM_BUTTON_PREV);
    Click(ZIM_BUTTON_NEXT);
    Click(ZIM_BUTTON_NEXT);
    EXPECT_EQ(stage->GetSceneNum(), 3);
    // Scene 3 is the last one, so there is nothing for Next to lead to, just as Prev is disabled
    // in scene 1 below.
    EXPECT_FALSE(next->IsWindowEnabled());
    EXPECT_TRUE(prev->IsWindowEnabled());
    // Two clicks leave a single pending request, and reading it clears it.
    EXPECT_EQ(stage->GetSceneRequestStatus(), 1);
    EXPECT_EQ(stage->GetSceneRequestStatus(), 0);
    Click(ZIM_BUTTON_PREV);
    EXPECT_EQ(stage->GetSceneNum(), 2);
    EXPECT_TRUE(next->IsWindowEnabled());
    Click(ZIM_BUTTON_PREV);
    EXPECT_EQ(stage->GetSceneNum(), 1);
    EXPECT_FALSE(prev->IsWindowEnabled());
}

TEST_F(StageTest, AHotSpotShowsItsActorsWhileTheMouseIsOver) {
    Make();
    stage->SetSceneNum(1);
    ZimHotSpot* spot = control->spot;
    ASSERT_EQ(spot->GetActionFilter(), 0);
    const CRect r = spot->GetRect();
    // The return value tells whether the state changed, not whether the spot is active, so the
    // second call answers 0.
    EXPECT_EQ(spot->SetActive(1), 1);
    EXPECT_EQ(spot->SetActive(1), 0) << "moving on inside changes nothing";
    stage->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 2, r.top + 2));
    EXPECT_EQ(stage->GetVisibleState(control->attached), 1);
    stage->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.right + 5, r.top + 2));
    EXPECT_EQ(stage->GetVisibleState(control->attached), 0);
    // While running a stopped-only spot ignores the mouse.
    Click(ZIM_BUTTON_RUNSTOP);
    stage->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 2, r.top + 2));
    EXPECT_EQ(stage->GetVisibleState(control->attached), 0);
}

TEST_F(StageTest, RequestsAreReadAndCleared) {
    Make();
    Click(ZIM_BUTTON_RUNSTOP);
    EXPECT_EQ(stage->GetActionState(), 1);
    EXPECT_EQ(stage->GetNumRunsThisScene(), 1);
    EXPECT_EQ(stage->GetStdButton(ZIM_BUTTON_RUNSTOP)->GetState(), 0) << "shows Stop";
    // Reading hands the request over once, so a module that polls in each engine step acts once
    // per click.
    EXPECT_EQ(stage->GetRunStopRequestStatus(), 1);
    EXPECT_EQ(stage->GetRunStopRequestStatus(), 0);
    Click(ZIM_BUTTON_RESET);
    EXPECT_EQ(stage->GetResetRequestStatus(), 1);
    EXPECT_EQ(stage->GetResetRequestStatus(), 0);
    EXPECT_EQ(stage->GetNumResetsThisScene(), 1);
}

TEST_F(StageTest, TheEngineRunsOnceAfterStopAndSeesTheRequest) {
    // Makes the module's engine read the run/stop request itself and note what it saw.
    Make("", "si000001.dll", [](TestModuleControl& c) { c.readRequests = true; });
    Click(ZIM_BUTTON_RUNSTOP);
    Ticks(4);
    const int running = control->engines;
    EXPECT_GE(running, 4);
    Click(ZIM_BUTTON_RUNSTOP);
    // Stopping runs the engine one last time, straight from the click and without a tick, so that
    // the module can still see the request. The list below holds 1 for the start and -1 for the
    // stop; the steps in between add nothing.
    EXPECT_EQ(control->engines, running + 1);
    EXPECT_EQ(control->runStopSeen, (std::vector<int>{1, -1}));
    EXPECT_FALSE(stage->IsTimerRunning());
    Ticks(5);
    EXPECT_EQ(control->engines, running + 1) << "stopped means no ticks";
    // A scene change while stopped lets the engine see the new scene.
    const int before = control->engines;
    stage->SetSceneNum(2);
    // Only an increase is demanded; how many steps a scene change takes is left open.
    EXPECT_GT(control->engines, before);
}

TEST_F(StageTest, TheEngineGetsTheMeasuredStep) {
    Make();
    Click(ZIM_BUTTON_RUNSTOP);
    Ticks(3);
    // The step reaches the engine in seconds. The virtual clock makes it repeatable enough for
    // such a tight tolerance.
    EXPECT_NEAR(control->lastStep, 0.05, 1e-9);
}

TEST_F(StageTest, AHeldEffectKeepsTheEngineWaiting) {
    struct Case {
        UINT segment;
        int ticksHeld;
    };
    // Segment 1 lasts 120 ms and segment 2 lasts 500 ms according to the segments file, so the
    // second has to hold the engine for longer.
    for (const Case c : {Case{1, 3}, Case{2, 11}}) {
        SCOPED_TRACE(c.segment);
        Make("", "si000001.dll", [](TestModuleControl& m) { m.sound = true; });
        Click(ZIM_BUTTON_RUNSTOP);
        Ticks(1);
        ASSERT_EQ(stage->SoundEffectsAction(ZIM_AUDIO_PLAY, c.segment, TRUE), ZIM_AUDIO_DONE);
        const int start = control->engines;
        int held = 0;
        // The limit of 40 ends the loop if the engine never resumes, so a fault shows as a failed
        // comparison and not as a hang.
        while (control->engines == start && held < 40) {
            Ticks(1);
            ++held;
        }
        // The engine runs on the tick after the held ones.
        EXPECT_EQ(held - 1, c.ticksHeld);
        DestroyEmbeddedSimulation(stage);
        stage = nullptr;
    }
}

TEST_F(StageTest, VoiceOverQueuePausesTheEngine) {
    Make("", "si000001.dll", [](TestModuleControl& m) { m.sound = true; });
    Click(ZIM_BUTTON_RUNSTOP);
    Ticks(2);
    int engines = control->engines;
    // Queues a segment, a pause of 20 ticks and another segment. Each is taken up by a later tick,
    // so none of these three calls plays anything by itself.
    ASSERT_EQ(stage->VoiceOverAction(ZIM_AUDIO_QUEUE, 1u), ZIM_AUDIO_DONE);
    ASSERT_EQ(stage->VoiceOverAction(ZIM_AUDIO_QUEUE_PAUSE, 20u), ZIM_AUDIO_DONE);
    ASSERT_EQ(stage->VoiceOverAction(ZIM_AUDIO_QUEUE, 2u), ZIM_AUDIO_DONE);
    // The channel counts as busy as soon as something is queued, even before the first play.
    EXPECT_EQ(stage->VoiceOverAction(ZIM_AUDIO_IS_IDLE, 0u), ZIM_AUDIO_PLAYING);
    Ticks(1); // takes segment 1: one engine step, then the play
    EXPECT_EQ(control->engines, engines + 1);
    EXPECT_EQ(port.log.back(), "play zimaudio1 0-1500");
    Ticks(30); // the timer rests while the segment plays
    EXPECT_EQ(control->engines, engines + 1);
    // The end of the play reaches the stage as a posted message. Once the desktop has delivered
    // it, ticks move the queue on again.
    port.Finish("zimaudio1");
    desk.Run();
    Ticks(1); // takes the pause
    // The pause is taken on one tick and then lasts 20 more, during which the engine does not
    // step.
    for (int i = 0; i < 20; ++i)
        Ticks(1);
    EXPECT_EQ(control->engines, engines + 1);
    Ticks(1); // takes segment 2
    EXPECT_EQ(control->engines, engines + 2);
    EXPECT_EQ(port.log.back(), "play zimaudio1 2000-2600");
    port.Finish("zimaudio1");
    desk.Run();
    // Discovering the empty queue uses up a tick without an engine step; from the next tick on the
    // engine steps every time, 3 for 3.
    Ticks(1); // finds the queue empty
    EXPECT_EQ(control->engines, engines + 2);
    engines = control->engines;
    Ticks(3);
    EXPECT_EQ(control->engines, engines + 3);
    EXPECT_EQ(stage->VoiceOverAction(ZIM_AUDIO_IS_IDLE, 0u), ZIM_AUDIO_IDLE);
}

TEST_F(StageTest, AStoppedSimulationRestsOnceItsNarrationIsOver) {
    Make("", "si000001.dll", [](TestModuleControl& m) { m.sound = true; });
    // Narration works without the simulation running: Run was never clicked here, yet the tick
    // below takes the queued segment.
    stage->VoiceOverAction(ZIM_AUDIO_QUEUE, 1u);
    Ticks(1);
    port.Finish("zimaudio1");
    desk.Run();
    Ticks(1);
    // With the queue empty and the simulation stopped, nothing needs the timer any more, so it is
    // switched off.
    EXPECT_FALSE(stage->IsTimerRunning());
    const int engines = control->engines;
    Ticks(10);
    EXPECT_EQ(control->engines, engines);
}

TEST_F(StageTest, CommandsWhileTheQueueIsClearedAreRefused) {
    std::vector<int> answers;
    Make("", "si000001.dll", [&](TestModuleControl& m) {
        m.sound = true;
        // The engine step that clearing runs may itself try to queue.
        m.onEngine = [&](ZimStage* s, double) {
            answers.push_back(s->VoiceOverAction(ZIM_AUDIO_QUEUE, 3u));
        };
    });
    stage->VoiceOverAction(ZIM_AUDIO_CLEAR_QUEUE, 0u);
    ASSERT_FALSE(answers.empty());
    // The last answer belongs to the step run by the clear, since no tick passes in this test. The
    // refusal keeps a queue that is being emptied from being filled again.
    EXPECT_EQ(answers.back(), ZIM_AUDIO_REFUSED);
}

TEST_F(StageTest, ClipsTakeAliasesAndSegmentsFromTheFiles) {
    Make("", "si000001.dll", [](TestModuleControl& m) { m.sound = true; });
    // Aliases are numbered in the order the clips are set up, voice-over first.
    EXPECT_EQ(stage->GetVoiceOverClip().GetAlias(), "zimaudio1");
    EXPECT_EQ(stage->GetSoundEffectsClip().GetAlias(), "zimaudio2");
    EXPECT_EQ(stage->GetVoiceOverClip().GetDeviceTypeName(), "waveaudio");
    // Play returns the length of the segment, 3400 - 3000 = 400, so 0 can stand for "nothing
    // played".
    EXPECT_EQ(stage->GetVoiceOverClip().Play(CString("Default Voice Over"), 3u, nullptr, FALSE),
              400);
    EXPECT_EQ(port.log.back(), "play zimaudio1 3000-3400");
    EXPECT_EQ(stage->GetVoiceOverClip().Play(CString("Default Voice Over"), 9u, nullptr, FALSE), 0)
        << "a segment the file does not name plays nothing";
    ZimAudioClip other(&port);
    // The file type decides the device, and a .txt file has none. The clip then stays unplayable,
    // and Play answers 0 instead of failing.
    EXPECT_FALSE(other.Setup("D:\\SIMS\\notes.txt", "", 0, 0));
    EXPECT_FALSE(other.IsPlayable());
    EXPECT_EQ(other.Play(0, 100, nullptr, FALSE), 0);
}

TEST_F(StageTest, DestroyingStopsAndClosesBothChannelsFirst) {
    Make("", "si000001.dll", [](TestModuleControl& m) { m.sound = true; });
    stage->VoiceOverAction(ZIM_AUDIO_PLAY, 1u);
    // Opening and playing are dropped from the log, so the comparison covers the shutdown alone.
    port.log.clear();
    DestroyEmbeddedSimulation(stage);
    stage = nullptr;
    EXPECT_EQ(port.log,
              (std::vector<std::string>{"stop zimaudio1", "close zimaudio2", "close zimaudio1"}));
    EXPECT_EQ(control->cleanups, 1);
}

TEST_F(StageTest, DirtyRectanglesAreBoundedAndOverflowToTheWholeArea) {
    Make();
    // The cast holds because Make creates a TestStage, which opens the protected AddInvalidRect.
    auto* open = static_cast<TestStage*>(stage);
    const ZimDirtyRects& d = stage->GetDirtyRects();
    CRect client;
    stage->GetClientRect(&client);
    const CRect a(10, 10, 20, 20), b(0, 30, 5, 40);
    open->AddInvalidRect(&a);
    open->AddInvalidRect(&b);
    EXPECT_EQ(d.count, 2);
    // The bounds are the union of both: left 0 and bottom 40 come from b, top 10 and right 20 from
    // a.
    EXPECT_EQ(d.bounds, CRect(0, 10, 20, 40));
    // The same rectangle is added again and again, and each one takes a place: duplicates are not
    // merged.
    for (int i = 2; i < ZIM_MAX_DIRTY_RECTS; ++i)
        open->AddInvalidRect(&a);
    EXPECT_EQ(d.count, ZIM_MAX_DIRTY_RECTS);
    // The 200th cannot be recorded, so the paint copies everything.
    open->AddInvalidRect(&b);
    // On overflow the list collapses to the client area as its single entry, so no change is lost,
    // at the price of a larger copy.
    EXPECT_EQ(d.count, 1);
    EXPECT_EQ(d.rects[0], client);
    desk.Run();
    // Painting empties the list, ready for the next round of changes.
    EXPECT_EQ(d.count, 0);
}

TEST_F(StageTest, AMovedActorIsRepaintedWhereItWasAndWhereItIs) {
    Make();
    stage->SetSceneNum(1);
    desk.Run();
    CRect win;
    stage->GetWindowRect(&win);
    ZimActor* a = control->masked;
    const CRect was = a->GetRect();
    // Actor rectangles are relative to the window, so the window's corner is added to reach
    // desktop pixels.
    auto centre = [&](const CRect& r) {
        return desk.Pixel(win.left + r.CenterPoint().x, win.top + r.CenterPoint().y);
    };
    const COLORREF body = centre(was);
    const COLORREF ground = desk.Pixel(win.left + 150, win.top + 60);
    // If actor and background looked the same, the two checks at the end could not tell a missing
    // repaint from a good one.
    ASSERT_NE(body, ground);
    stage->SetNumericAtt(a, -1, 50);
    stage->UpdateAction();
    desk.Run();
    const CRect now = a->GetRect();
    // The old place must show the background again, which needs the rectangle from before the move
    // to be repainted as well as the new one.
    EXPECT_EQ(centre(was), ground);
    EXPECT_EQ(centre(now), body);
}

TEST(EmbeddedLayout, CalcSizeCentresOrMakesRoomForBars) {
    struct Case {
        CRect available;
        CRect expected;
    };
    const int bar = ::GetSystemMetrics(SM_CYHSCROLL);
    // In the first case the spare room is halved: (640 - 440) / 2 = 100 and (480 - 300) / 2 = 90.
    // The second fits exactly. In the third the width of 400 is too small, so it is used whole and
    // the height grows by a scroll bar, still centred on 240. In the fourth both sides are short
    // and the whole area is taken.
    const Case cases[] = {
        {CRect(0, 0, 640, 480), CRect(100, 90, 540, 390)},
        {CRect(10, 20, 450, 320), CRect(10, 20, 450, 320)},
        {CRect(0, 0, 400, 480),
         CRect(0, 240 - (300 + bar) / 2, 400, 240 - (300 + bar) / 2 + 300 + bar)},
        {CRect(0, 0, 400, 250), CRect(0, 0, 400, 250)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZimCalcEmbeddedRect(440, 300, c.available), c.expected);
    // With no arguments at all the function answers 0 and does not touch the pointers.
    EXPECT_EQ(CalcSizeEmbeddedSimulation(nullptr, nullptr, nullptr), 0);
}

TEST(EmbeddedLibrary, TheFunctionsAreFoundByNumber) {
    // Loads the built library as a host program would, so that the export numbers themselves are
    // tested and not just the functions linked into the test.
    HINSTANCE h = pl::dll::LoadLibraryFromHostPath(VELZIM_PATH);
    ASSERT_TRUE(h);
    // Equal addresses mean that the number leads to the very function the test is linked with.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(h, MAKEINTRESOURCE(5))),
              reinterpret_cast<void*>(&CalcSizeEmbeddedSimulation));
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(h, MAKEINTRESOURCE(2))),
              reinterpret_cast<void*>(&CreateEmbeddedSimulation));
    // A number that is not exported has to give null, not a neighbouring function.
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(9)), nullptr);
    FreeLibrary(h);
}

} // namespace
