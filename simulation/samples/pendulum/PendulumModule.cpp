// The pendulum: a bob on a 6 m rod, released from the scene's angle. Scene 1
// swings a little, scene 2 wide (slower than the small-angle formula), scene
// 3 loses its swing to air resistance.
#include "simulation/samples/Physics.h"
#include "simulation/samples/SampleStage.h"

namespace {

// The scene background is 30 pixels to the metre both ways; the beam's pin
// is at pixel (220, 30).
constexpr double kPixelsPerMetre = 30;
constexpr double kPivotX = 220 / kPixelsPerMetre;
constexpr double kPivotY = (300 - 30) / kPixelsPerMetre;
constexpr double kBobHalf = 12 / kPixelsPerMetre;

struct Scene {
    double theta0, damping;
};
const Scene kScenes[3] = {{0.35, 0}, {1.2, 0}, {0.35, 0.3}};

struct State {
    ovsim::Pendulum pendulum;
    ZimActor* rod = nullptr;
    ZimActor* bob = nullptr;
    int scene = 1;
};
State g;

void Restart() {
    const Scene& s = kScenes[g.scene - 1];
    g.pendulum = ovsim::Pendulum();
    g.pendulum.theta = s.theta0;
    g.pendulum.damping = s.damping;
}

void Place(ZimStage* stage) {
    const double th = g.pendulum.theta, L = g.pendulum.length;
    const double bx = kPivotX + L * std::sin(th), by = kPivotY - L * std::cos(th);
    stage->SetNumericAtt(g.bob, -1, bx - kBobHalf);
    stage->SetNumericAtt(g.bob, -2, by + kBobHalf);
    stage->SetNumericAtt(g.rod, -3, -th);
    stage->UpdateAction();
}

} // namespace

extern "C" {

void WINAPI Default_Setup(ZimStage* stage) {
    g = State();
    ovsim::RegisterSampleScenes(stage, 3);
    stage->SetWorldRange(0, 440 / kPixelsPerMetre, 0, 300 / kPixelsPerMetre);
    ZimActorProps rod;
    rod.nShape = 2;
    rod.x = kPivotX;
    rod.y = kPivotY;
    rod.dLength = g.pendulum.length * kPixelsPerMetre;
    g.rod = stage->RegisterActor(ZIM_ACTOR_LINE, rod, nullptr);
    g.bob = ovsim::RegisterSampleBody(stage);
    ovsim::RegisterSampleButtons(stage, "si000101.wav", "si000101f.wav", "si000101.ini");
    Restart();
    Place(stage);
    stage->VoiceOverAction(ZIM_AUDIO_QUEUE, 1u);
}

void WINAPI Default_Engine(ZimStage* stage, double seconds) {
    if (ovsim::ReadSampleRequests(stage, &g.scene))
        Restart();
    if (stage->GetActionState() == 1)
        g.pendulum.Advance(ovsim::SampleStep(seconds));
    Place(stage);
}

void WINAPI Default_Cleanup(ZimStage*) {
    g = State();
}

} // extern "C"
