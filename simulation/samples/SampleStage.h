#pragma once
// What both sample simulations do alike: scenes from consecutive pictures,
// the four standard buttons along the bottom, and their sounds.
#include "simulation/samples/SampleIds.h"
#include "simulation/velzim/elements/ZimPlayer.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"

namespace ovsim {

inline ZimActor* RegisterSampleScenes(ZimStage* stage, int count) {
    int scenes[8];
    for (int i = 0; i < count && i < 8; ++i)
        scenes[i] = ids::kSceneFirst + i;
    ZimSceneProps sp;
    sp.pSceneBitmapIds = scenes;
    sp.nNumScenes = count;
    return stage->RegisterScenes(sp);
}

// The buttons sit in the bottom right corner, in pixels.
inline void RegisterSampleButtons(ZimStage* stage, const char* voice, const char* effects,
                                  const char* segments) {
    int reset[4], run[8], next[4], prev[4];
    for (int i = 0; i < 4; ++i) {
        reset[i] = ids::kReset + i;
        next[i] = ids::kNext + i;
        prev[i] = ids::kPrev + i;
    }
    for (int i = 0; i < 8; ++i)
        run[i] = ids::kRun + i;
    const int y = stage->GetPixelHeight() - 60;
    stage->RegisterRunStop(1, 368, y, run, TRUE);
    stage->RegisterReset(1, 368, y + 26, reset, TRUE);
    stage->RegisterScenePrev(1, 300, y + 26, prev, TRUE);
    stage->RegisterSceneNext(1, 300, y, next, TRUE);
    stage->RegisterVoiceOver(voice, segments);
    stage->RegisterSoundEffects(effects, segments);
}

// The moving body both samples show, with its mask.
inline ZimActor* RegisterSampleBody(ZimStage* stage) {
    ZimActorProps body;
    body.nBitmapId = ids::kBob;
    body.nMaskId = ids::kBobMask;
    return stage->RegisterActor(ZIM_ACTOR_BITMAP, body, nullptr);
}

// What the buttons asked of the engine since its last step: a new scene
// (shown, the simulation stopped and its narration queued), a reset, or
// nothing. Either of the first two wants the physics started over.
inline bool ReadSampleRequests(ZimStage* stage, int* pScene) {
    bool restart = false;
    if (stage->GetSceneRequestStatus() != 0) {
        *pScene = stage->GetSceneNum();
        stage->SetSceneNum(*pScene);
        stage->SetActionState(0);
        stage->VoiceOverAction(ZIM_AUDIO_QUEUE, static_cast<UINT>(*pScene));
        restart = true;
    }
    if (stage->GetResetRequestStatus())
        restart = true;
    stage->GetRunStopRequestStatus();
    return restart;
}

// A step of more than a fifth of a second is a stall, not time that passed.
inline double SampleStep(double seconds) {
    return seconds < 0 ? 0 : (seconds < 0.2 ? seconds : 0.2);
}

} // namespace ovsim
