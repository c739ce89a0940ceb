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

} // namespace ovsim
