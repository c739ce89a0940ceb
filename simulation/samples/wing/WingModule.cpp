// The wing: a small aeroplane in 3-D whose wing meets the air at the angle
// of attack the reader sets. Lift follows the thin-wing rule, grows with the
// square of the airspeed and with the density of the air, and falls away
// past the stall; the side view turns the wing and draws the lift as an
// arrow.
#include "simulation/samples/Physics.h"
#include "simulation/samples/SampleStage.h"
#include "simulation/velzim/elements/ZimVRMLActor.h"

namespace {

enum Att {
    kAngle, // degrees
    kSpeed, // m/s
    kLift,  // kN
    kCoefficient,
    kStall,
    kHigh,  // 1: at 5 km
    kGauge, // 1 low, 2 high, 3 stalled
    kArrowX,
    kArrowY,
    kAtts
};

// The 3-D actor's attributes its links read: the pitch in radians, the
// pitch axis and the place.
enum PlaneAtt { kPitch, kAxisX, kAxisY, kAxisZ, kPlaceX, kPlaceY, kPlaceZ, kScale, kPlaneAtts };

struct State {
    ovsim::Wing wing;
    ZimActor* background = nullptr;
    ZimActor* model = nullptr; // also the side view's chord line
    ZimActor* plane = nullptr;
};
State g;

ZimDecoratorProps Control(int att, int px, int py) {
    ZimDecoratorProps dp;
    dp.pAnchorActor = g.background;
    dp.nOptions = ZIM_OPTION_PIXELS;
    dp.dAnchorOffsetX = px;
    dp.dAnchorOffsetY = py;
    dp.pAttActor = g.model;
    dp.nAttIndex = att;
    return dp;
}

void Solve(ZimStage* stage) {
    double* a = stage->GetNumericAttPtr(g.model);
    const double angle = a[kAngle], speed = a[kSpeed];
    const double density =
        a[kHigh] != 0 ? ovsim::Wing::kHighDensity : ovsim::Wing::kSeaLevelDensity;
    const double lift = g.wing.Lift(angle, speed, density);
    a[kLift] = lift / 1000;
    a[kCoefficient] = g.wing.LiftCoefficient(angle);
    a[kStall] = g.wing.Stalled(angle) ? 1 : 0;
    a[kGauge] = g.wing.Stalled(angle) ? 3 : (lift > 40000 ? 2 : 1);
    // The lift arrow: 1 pixel for 1 kN, straight up from the side view.
    a[kArrowX] = 0;
    a[kArrowY] = lift / 1000;
    CString text;
    text.Format("%s: %.0f m/s in air of %.3f kg/m3. The lift coefficient is 2 pi times the "
                "angle in radians up to %.0f degrees.",
                g.wing.Stalled(angle) ? "Stalled" : "Flying", speed, density, g.wing.stallAngle);
    stage->SetStringAtt(g.model, 0, text);
    stage->SetNumericAtt(g.model, -3, angle * M_PI / 180);
    stage->NotifyChanged(g.model, TRUE);
    stage->SetNumericAtt(g.plane, kPitch, angle * M_PI / 180);
}

} // namespace

extern "C" {

void WINAPI Default_Setup(ZimStage* stage) {
    g = State();
    g.background = ovsim::RegisterSampleScenes(stage, 1);
    stage->SetWorldRange(0, 440, 0, 300);

    ZimActorProps ap;
    ap.nNumAtts = kPlaneAtts;
    ap.nShape = -3;
    ap.n3dParam1 = 300;
    ap.n3dParam2 = 150;
    ap.nOptions = ZIM_OPTION_3D_FOLLOW_CENTRE;
    g.plane = stage->RegisterActor(ZIM_ACTOR_3D, ap, nullptr);
    double* p = stage->GetNumericAttPtr(g.plane);
    p[kAxisZ] = 1;
    p[kPlaceY] = 560;
    p[kScale] = 3.5;
    // Drawn three and a half times its size, and lifted into the sky; the
    // pitch turns it about the wing's span.
    static tagZIM_VRML_MATRIX_PROPERTYLINK links[3] = {
        {"translate", 3, kScale, 0, 0, 0, nullptr},
        {"translate", 6, kPitch, kPlaceX, kPlaceY, kPlaceZ, nullptr},
        {"theta rotate", 1, kPitch, kAxisX, kAxisY, kAxisZ, nullptr},
    };
    stage->SetVRMLPropertyLinks(g.plane, 3, links);

    // The side view's chord line, turned by the angle.
    ap.Reset();
    ap.nNumAtts = kAtts;
    ap.nNumStringAtts = 1;
    ap.nShape = 1;
    ap.dLength = 3;
    ap.x = 362;
    ap.y = 300 - 222;
    g.model = stage->RegisterActor(ZIM_ACTOR_LINE, ap, nullptr);
    double* a = stage->GetNumericAttPtr(g.model);
    a[kAngle] = 5;
    a[kSpeed] = 50;

    ZimDecoratorProps dp = Control(kAngle, 20, 214);
    dp.dMin = -5;
    dp.dMax = 25;
    dp.dStep = 1;
    dp.dPageStep = 5;
    dp.nWidth = 48;
    dp.nHeight = 18;
    dp.nSegment = 1;
    dp.nSegment2 = 2;
    dp.strCaptionAbove = "Angle of attack (deg)";
    dp.nOptions |= ZIM_OPTION_FRAME;
    stage->SetShowSpinners(stage->RegisterDecorator(ZIM_DECORATOR_SPINNER, dp, nullptr, nullptr),
                           TRUE);
    const struct {
        int att;
        int x, y;
        double step, max;
        const char* caption;
    } readouts[] = {{kLift, 20, 246, 0.1, 999, "lift (kN)"},
                    {kCoefficient, 20, 268, 0.01, 9, "lift coefficient"},
                    {kSpeed, 150, 214, 1, 999, "airspeed (m/s)"}};
    for (const auto& r : readouts) {
        dp = Control(r.att, r.x, r.y);
        dp.dMin = -r.max;
        dp.dMax = r.max;
        dp.dStep = r.step;
        dp.nWidth = 48;
        dp.nHeight = 18;
        dp.strCaptionRight = r.caption;
        dp.nOptions |= ZIM_OPTION_FRAME;
        stage->RegisterDecorator(ZIM_DECORATOR_READOUT, dp, nullptr, nullptr);
    }
    dp = Control(kStall, 150, 250);
    dp.strCaption = "Stall";
    stage->RegisterDecorator(ZIM_DECORATOR_INDICATOR, dp, nullptr, nullptr);
    dp = Control(kHigh, 150, 270);
    dp.strCaption = "At 5 km";
    stage->RegisterDecorator(ZIM_DECORATOR_CHECKBOX, dp, nullptr, nullptr);
    dp = Control(kSpeed, 150, 186);
    for (int i = 0; i < 4; ++i)
        dp.nBitmapIds[i] = ovsim::ids::kStepButton + i;
    dp.dMin = 30;
    dp.dMax = 90;
    dp.dStep = 10;
    dp.strStartSegment = "StepStart";
    dp.strEndSegment = "StepEnd";
    stage->RegisterDecorator(ZIM_DECORATOR_BITMAPBUTTON, dp, nullptr, nullptr);
    dp = Control(kGauge, 250, 186);
    dp.nBitmapIds[0] = ovsim::ids::kIcons;
    dp.nMaskId = ovsim::ids::kIconsMask;
    dp.nFrames = 3;
    stage->RegisterDecorator(ZIM_DECORATOR_BITMAP, dp, nullptr, nullptr);
    dp = Control(0, 362, 222);
    dp.nAttIndexX = kArrowX;
    dp.nAttIndexY = kArrowY;
    dp.crForeground = RGB(0, 90, 0);
    dp.nOptions |= ZIM_OPTION_ARROW_HEAD_HEAD | ZIM_OPTION_ARROW_RELATIVE | ZIM_OPTION_ARROW_DOT;
    dp.nArrowHeadLength = 6;
    dp.nArrowHeadHalfWidth = 3;
    stage->RegisterDecorator(ZIM_DECORATOR_ARROW, dp, nullptr, nullptr);
    dp = Control(0, 10, 36);
    dp.nWidth = 200;
    dp.nHeight = 60;
    stage->RegisterDecorator(ZIM_DECORATOR_TEXTBOX, dp, nullptr, nullptr);

    ovsim::RegisterSampleButtons(stage, "si000104.wav", "si000104f.wav", "si000104.ini");
    Solve(stage);
    stage->VoiceOverAction(ZIM_AUDIO_QUEUE, 1u);
}

void WINAPI Default_Engine(ZimStage* stage, double) {
    int scene = 1;
    ovsim::ReadSampleRequests(stage, &scene);
    while (stage->FindFirstActorControlTouched()) {
    }
    Solve(stage);
    stage->UpdateAction();
}

void WINAPI Default_Cleanup(ZimStage*) {
    g = State();
}

} // extern "C"
