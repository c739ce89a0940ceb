// The benchmark's simulation: a number of bitmap actors that move every tick
// along circles of their own; the bench program says how many and takes the
// timings.
#include <cmath>
#include <vector>

#include "simulation/samples/SampleIds.h"
#include "simulation/velzim/elements/ZimPlayer.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/stage/ZimStage.h"

extern "C" {
extern int bench_actor_count;
void bench_engine_step(ZimStage* stage, double seconds, const std::vector<ZimActor*>& actors);

namespace {
std::vector<ZimActor*> g_actors;
double g_time = 0;
} // namespace

void WINAPI Default_Setup(ZimStage* stage) {
    g_actors.clear();
    g_time = 0;
    int scene = ovsim::ids::kSceneFirst;
    ZimSceneProps sp;
    sp.pSceneBitmapIds = &scene;
    stage->RegisterScenes(sp);
    for (int i = 0; i < bench_actor_count; ++i) {
        ZimActorProps ap;
        ap.nBitmapId = ovsim::ids::kBob;
        ap.nMaskId = ovsim::ids::kBobMask;
        g_actors.push_back(stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr));
    }
}

void WINAPI Default_Engine(ZimStage* stage, double seconds) {
    g_time += seconds > 0 ? seconds : 0;
    for (size_t i = 0; i < g_actors.size(); ++i) {
        const double a = g_time * (1 + 0.1 * static_cast<double>(i)) + static_cast<double>(i);
        stage->SetNumericAtt(g_actors[i], -1, 50 + 35 * std::cos(a));
        stage->SetNumericAtt(g_actors[i], -2, 50 + 35 * std::sin(a));
    }
    bench_engine_step(stage, seconds, g_actors);
}

void WINAPI Default_Cleanup(ZimStage*) {
    g_actors.clear();
}

} // extern "C"
