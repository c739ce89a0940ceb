// The projectile: a ball thrown at 25 m/s and 45 degrees over a 100 m field,
// without air in scene 1 and with air drag in scene 2, leaving dots along its
// path.
#include "simulation/samples/Physics.h"
#include "simulation/samples/SampleStage.h"

namespace {

// 4.4 pixels to the metre; the ground line is at pixel y 262.
constexpr double kPixelsPerMetre = 4.4;
constexpr double kGroundPixel = 262;
constexpr double kBallHalf = 6 / kPixelsPerMetre;
constexpr double kDotHalf = 2 / kPixelsPerMetre;
constexpr double kSpeed = 25, kAngle = M_PI / 4;
constexpr int kDots = 40;
constexpr double kDotEvery = 0.1; // s

const double kDrag[2] = {0, 0.2};

struct State {
    ovsim::Projectile ball;
    ZimActor* body = nullptr;
    ZimActor* dots[kDots] = {};
    int dotsShown = 0;
    double nextDot = 0;
    bool landed = false;
    int scene = 1;
};
State g;

void Restart(ZimStage* stage) {
    g.ball = ovsim::Projectile();
    g.ball.drag = kDrag[g.scene - 1];
    g.ball.Launch(kSpeed, kAngle);
    g.landed = false;
    g.nextDot = 0;
    g.dotsShown = 0;
    for (ZimActor* d : g.dots)
        if (d && stage->GetVisibleState(d))
            stage->SetVisibleState(d, FALSE);
}

void Place(ZimStage* stage) {
    stage->SetNumericAtt(g.body, -1, g.ball.x - kBallHalf);
    stage->SetNumericAtt(g.body, -2, g.ball.y + kBallHalf);
    stage->UpdateAction();
}

} // namespace

extern "C" {

void WINAPI Default_Setup(ZimStage* stage) {
    g = State();
    ovsim::RegisterSampleScenes(stage, 2);
    const double yMin = -(300 - kGroundPixel) / kPixelsPerMetre;
    stage->SetWorldRange(0, 440 / kPixelsPerMetre, yMin, 300 / kPixelsPerMetre);
    for (ZimActor*& d : g.dots) {
        ZimActorProps dot;
        dot.nBitmapId = ovsim::ids::kTrail;
        d = stage->RegisterActor(ZIM_ACTOR_BITMAP, dot, nullptr);
        stage->SetVisibleState(d, FALSE);
    }
    g.body = ovsim::RegisterSampleBody(stage);
    ovsim::RegisterSampleButtons(stage, "si000102.wav", "si000102f.wav", "si000102.ini");
    Restart(stage);
    Place(stage);
    stage->VoiceOverAction(ZIM_AUDIO_QUEUE, 1u);
}

void WINAPI Default_Engine(ZimStage* stage, double seconds) {
    if (ovsim::ReadSampleRequests(stage, &g.scene))
        Restart(stage);
    if (stage->GetActionState() == 1 && !g.landed) {
        g.ball.Advance(ovsim::SampleStep(seconds));
        if (g.ball.y < 0) {
            // Down: the ball rests where its path met the ground.
            g.ball.y = 0;
            g.landed = true;
        }
        while (g.ball.time >= g.nextDot && g.dotsShown < kDots) {
            ZimActor* d = g.dots[g.dotsShown++];
            stage->SetNumericAtt(d, -1, g.ball.x - kDotHalf);
            stage->SetNumericAtt(d, -2, g.ball.y + kDotHalf);
            stage->SetVisibleState(d, TRUE);
            g.nextDot += kDotEvery;
        }
    }
    Place(stage);
}

void WINAPI Default_Cleanup(ZimStage*) {
    g = State();
}

} // extern "C"
