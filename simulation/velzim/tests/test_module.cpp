// A simulation module for the framework's tests. What it registers and
// counts is steered through the control block the tests fill in.
#include "simulation/samples/SampleIds.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "simulation/velzim/tests/test_module_control.h"

extern "C" {

// Builds a small stage for the tests and leaves the returned pointers in the control block. c is a
// reference, so each write lands in the block the tests read.
void WINAPI Default_Setup(ZimStage* stage) {
    TestModuleControl& c = test_control;
    ++c.setups;
    int scenes[3] = {ovsim::ids::kSceneFirst, ovsim::ids::kSceneFirst + 1,
                     ovsim::ids::kSceneFirst + 2};
    ZimSceneProps sp;
    sp.pSceneBitmapIds = scenes;
    sp.nNumScenes = 3;
    sp.nNumAtts = 1;
    c.background = stage->RegisterScenes(sp);
    stage->SetWorldRange(0, 100, 0, 100);
    ZimActorProps ap;
    ap.nBitmapId = ovsim::ids::kBob;
    ap.nMaskId = ovsim::ids::kBobMask;
    ap.x = 10;
    ap.y = 90;
    ap.nNumAtts = 2;
    // 0x0005 is binary 101: bits 0 and 2 are set and bit 1 is clear, so the mask treats the three
    // registered scenes differently.
    ap.nSceneMask = 0x0005;
    c.masked = stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr);
    ZimHotSpotProps hp;
    hp.bActiveWhileRunning = FALSE;
    hp.bActiveAlways = FALSE;
    hp.nWidth = 40;
    hp.nHeight = 40;
    hp.x = 100;
    hp.y = 50;
    hp.nOptions = ZIM_OPTION_PIXELS;
    c.spot = stage->RegisterHotSpot(hp);
    // The mask bitmap, attribute count and scene mask keep their ZimActorProps defaults here,
    // unlike in the first actor.
    ZimActorProps shown;
    shown.nBitmapId = ovsim::ids::kBob;
    shown.x = 60;
    shown.y = 60;
    // Takes the pointer just stored in c.spot, so the hot spot has to be registered first.
    c.attached = stage->RegisterActor(ZIM_ACTOR_BITMAP, shown, c.spot);
    if (c.buttons) {
        int reset[4] = {ovsim::ids::kReset, ovsim::ids::kReset + 1, ovsim::ids::kReset + 2,
                        ovsim::ids::kReset + 3};
        // Run/stop takes eight consecutive ids, the other buttons four each.
        int run[8];
        for (int i = 0; i < 8; ++i)
            run[i] = ovsim::ids::kRun + i;
        int next[4] = {ovsim::ids::kNext, ovsim::ids::kNext + 1, ovsim::ids::kNext + 2,
                       ovsim::ids::kNext + 3};
        int prev[4] = {ovsim::ids::kPrev, ovsim::ids::kPrev + 1, ovsim::ids::kPrev + 2,
                       ovsim::ids::kPrev + 3};
        stage->RegisterReset(1, 0, 120, reset, c.buttonSounds);
        stage->RegisterRunStop(1, 66, 120, run, c.buttonSounds);
        stage->RegisterScenePrev(1, 132, 100, prev, c.buttonSounds);
        stage->RegisterSceneNext(1, 132, 124, next, c.buttonSounds);
    }
    if (c.sound) {
        stage->RegisterVoiceOver("voice.wav", "segments.ini");
        stage->RegisterSoundEffects("effects.wav", "segments.ini");
    }
    // Runs last, so the hook finds the background, actors and hot spot already in the block. The
    // test matters because calling an empty std::function throws.
    if (c.onSetup)
        c.onSetup(stage);
}

// Counts the step and keeps its length before the hook runs, so onEngine sees both up to date.
void WINAPI Default_Engine(ZimStage* stage, double seconds) {
    TestModuleControl& c = test_control;
    ++c.engines;
    c.lastStep = seconds;
    // runStop holds the latest status, zero included, while runStopSeen collects only nonzero
    // ones: 0, 1, 0 leaves runStop at 0 and the list as {1}.
    if (c.readRequests) {
        c.runStop = stage->GetRunStopRequestStatus();
        if (c.runStop)
            c.runStopSeen.push_back(c.runStop);
    }
    if (c.onEngine)
        c.onEngine(stage, seconds);
}

void WINAPI Default_Cleanup(ZimStage*) {
    ++test_control.cleanups;
}

// A second simulation in the same module, with no engine.
void WINAPI Lame_Setup(ZimStage*) {
    // Shares the setups counter with Default_Setup, so the count is the sum for both simulations.
    ++test_control.setups;
}

} // extern "C"
