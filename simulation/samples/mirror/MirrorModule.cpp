// The curved mirror: a tree stands 6 m in front of a mirror, and the eye
// beside it sees the tree's image in the mirror. The radius is set with a
// spinner or the Flatter button, concave or convex with a check box (or the
// scene buttons); the read-outs give the mirror equation's answers and the
// lamp says whether the image is real. Hovering over the arrow icon opens
// the rule.
#include <utility>
#include <vector>

#include "simulation/samples/Physics.h"
#include "simulation/samples/SampleStage.h"
#include "simulation/velzim/elements/ZimBitmapActor.h"
#include "simulation/velzim/elements/ZimPopUp.h"
#include "simulation/velzim/render/ZimRayTrace.h"

namespace {

// 10 pixels to the metre; the picture of the tree stands at the image plane.
constexpr double kPx = 10;
constexpr double kObjectDistance = 6; // m, the tracer's mirror distance too

enum Att {
    kRadius,
    kFocal,
    kImage,
    kMagnification,
    kReal,
    kConcave,
    kUpright, // 1 upright, 2 upside down
    kArrowX,
    kArrowY,
    kAtts
};

struct State {
    ZimActor* model = nullptr;
    ZimActor* source = nullptr;
    ZimActor* target = nullptr;
    ZimActor* view = nullptr;
    ZimActor* background = nullptr;
    int scene = 1;
    double tracedRadius = -1;
    int tracedConcave = -1;
};
State g;

// A world point of a pixel point.
double X(int px) {
    return px / kPx;
}
double Y(int py) {
    return (300 - py) / kPx;
}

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

void Explain(ZimStage* stage, const ovsim::MirrorImage& m, bool concave) {
    CString text;
    if (m.atInfinity)
        text = "The tree stands at the focus: the reflected rays run parallel and no image "
               "forms.";
    else if (!concave)
        text = "A convex mirror spreads the light: the image is virtual, upright and smaller, "
               "behind the mirror.";
    else if (m.real)
        text = "The tree stands beyond the focus: the rays meet in front of the mirror in a "
               "real image, upside down.";
    else
        text = "The tree stands inside the focus: the image is virtual, upright and larger, "
               "behind the mirror.";
    stage->SetStringAtt(g.model, 0, text);
}

// Traces what the eye sees and turns it the right way up for the view.
void Trace(ZimStage* stage) {
    const double radius = stage->GetNumericAtt(g.model, kRadius);
    const int concave = stage->GetNumericAtt(g.model, kConcave) != 0 ? 1 : 0;
    if (radius == g.tracedRadius && concave == g.tracedConcave)
        return;
    g.tracedRadius = radius;
    g.tracedConcave = concave;
    tagZIM_RAYTRACE_INFO info{};
    info.nSourceWidth = 64;
    info.nSourceHeight = 64;
    info.dImagePlaneHeight = 4;
    info.dImagePlaneWidth = 4;
    info.dMirrorDistance = kObjectDistance;
    info.dMirrorWidth = 4;
    info.dMirrorHeight = 4;
    info.nArcs = 1;
    info.dRadius[0] = radius;
    info.bConcave[0] = static_cast<BYTE>(concave);
    info.nTargetWidth = 120;
    info.nTargetHeight = 160;
    info.dEyeZ = 2;
    info.crBackground = RGB(250, 246, 236);
    info.crBelowHorizon = RGB(160, 160, 160);
    info.pPalette = stage->GetStagePalette();
    stage->ReflectImageInMirror(g.source, g.target, &info);
    CBitmap* traced = static_cast<ZimBitmapActor*>(g.target)->GetBitmapObject();
    CBitmap* shown = static_cast<ZimBitmapActor*>(g.view)->GetBitmapObject();
    if (!traced || !shown)
        return;
    // Columns of the trace look up and down, its rows across.
    std::vector<uint32_t> in(120 * 160), out(160 * 120);
    traced->GetBitmapBits(static_cast<DWORD>(in.size() * 4), in.data());
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            out[static_cast<size_t>(y) * 160 + x] = in[static_cast<size_t>(x) * 120 + (119 - y)];
    shown->SetBitmapBits(static_cast<DWORD>(out.size() * 4), out.data());
    stage->NotifyChanged(g.view, FALSE);
}

void Solve(ZimStage* stage) {
    const double radius = stage->GetNumericAtt(g.model, kRadius);
    const bool concave = stage->GetNumericAtt(g.model, kConcave) != 0;
    const ovsim::MirrorImage m = ovsim::SphericalMirrorImage(radius, concave, kObjectDistance);
    double* a = stage->GetNumericAttPtr(g.model);
    a[kFocal] = m.focal;
    a[kImage] = m.atInfinity ? 0 : m.distance;
    a[kMagnification] = m.magnification;
    a[kReal] = m.real ? 1 : 0;
    a[kUpright] = m.magnification < 0 ? 2 : 1;
    // Half a pixel-metre: the arrow stays clear of the buttons.
    a[kArrowX] = m.atInfinity ? 0 : m.distance / 2;
    a[kArrowY] = 0;
    Explain(stage, m, concave);
    stage->NotifyChanged(g.model, TRUE);
    Trace(stage);
}

} // namespace

extern "C" {

void WINAPI Default_Setup(ZimStage* stage) {
    g = State();
    ZimSceneProps sp;
    int scenes[2] = {ovsim::ids::kSceneFirst, ovsim::ids::kSceneFirst + 1};
    sp.pSceneBitmapIds = scenes;
    sp.nNumScenes = 2;
    g.background = stage->RegisterScenes(sp);
    stage->SetWorldRange(0, 44, 0, 30);

    ZimActorProps ap;
    ap.nNumAtts = kAtts;
    ap.nNumStringAtts = 2;
    g.model = stage->RegisterActor(ZIM_ACTOR_LINE, ap, nullptr); // shape 0: not drawn
    ap.Reset();
    ap.nBitmapId = ovsim::ids::kObject;
    ap.x = X(30);
    ap.y = Y(60);
    stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr);
    // The tracer's two pictures belong to no scene, so no scene shows them.
    ap.nSceneMask = 0;
    ap.nBitmapId = ovsim::ids::kObjectTraced;
    g.source = stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr);
    stage->SetVisibleState(g.source, FALSE);
    ap.nBitmapId = ovsim::ids::kTraceTarget;
    g.target = stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr);
    stage->SetVisibleState(g.target, FALSE);
    ap.nSceneMask = 0xFFFF;
    ap.nBitmapId = ovsim::ids::kMirrorView;
    ap.x = X(250);
    ap.y = Y(60);
    g.view = stage->RegisterActor(ZIM_ACTOR_BITMAP, ap, nullptr);
    // A ray from the tree toward the mirror, turned a little up.
    ap.Reset();
    ap.nShape = 1;
    ap.x = X(130);
    ap.y = Y(92);
    ap.dAngle = 0.12;
    ap.dLength = 2;
    stage->RegisterActor(ZIM_ACTOR_LINE, ap, nullptr);

    double* a = stage->GetNumericAttPtr(g.model);
    a[kRadius] = 8;
    a[kConcave] = 1;

    ZimDecoratorProps dp = Control(kRadius, 30, 150);
    dp.dMin = 3;
    dp.dMax = 30;
    dp.dStep = 1;
    dp.dPageStep = 5;
    dp.nWidth = 52;
    dp.nHeight = 18;
    dp.nSegment = 1;
    dp.nSegment2 = 2;
    dp.strCaptionAbove = "Radius (m)";
    dp.nOptions |= ZIM_OPTION_FRAME;
    ZimDecorator* spinner = stage->RegisterDecorator(ZIM_DECORATOR_SPINNER, dp, nullptr, nullptr);
    stage->SetShowSpinners(spinner, TRUE);

    const struct {
        int att;
        int y;
        double step;
        const char* caption;
    } readouts[] = {{kFocal, 180, 0.1, "focal length (m)"},
                    {kImage, 202, 0.1, "image distance (m)"},
                    {kMagnification, 224, 0.01, "magnification"}};
    for (const auto& r : readouts) {
        dp = Control(r.att, 30, r.y);
        dp.dMin = -100;
        dp.dMax = 100;
        dp.dStep = r.step;
        dp.nWidth = 52;
        dp.nHeight = 18;
        dp.strCaptionRight = r.caption;
        dp.nOptions |= ZIM_OPTION_FRAME;
        stage->RegisterDecorator(ZIM_DECORATOR_READOUT, dp, nullptr, nullptr);
    }

    dp = Control(kConcave, 120, 150);
    dp.strCaption = "Concave";
    stage->RegisterDecorator(ZIM_DECORATOR_CHECKBOX, dp, nullptr, nullptr);
    dp = Control(kReal, 200, 152);
    dp.strCaption = "Real image";
    stage->RegisterDecorator(ZIM_DECORATOR_INDICATOR, dp, nullptr, nullptr);

    // The Flatter button makes the radius 2 m larger, with a click.
    dp = Control(kRadius, 250, 192);
    for (int i = 0; i < 4; ++i)
        dp.nBitmapIds[i] = ovsim::ids::kStepButton + i;
    dp.dMin = 3;
    dp.dMax = 30;
    dp.dStep = 2;
    dp.strStartSegment = "StepStart";
    dp.strEndSegment = "StepEnd";
    stage->RegisterDecorator(ZIM_DECORATOR_BITMAPBUTTON, dp, nullptr, nullptr);

    // Which way up the image stands; the rule opens while the mouse is over it.
    dp = Control(kUpright, 384, 186);
    dp.nBitmapIds[0] = ovsim::ids::kIcons;
    dp.nMaskId = ovsim::ids::kIconsMask;
    dp.nFrames = 2;
    stage->RegisterDecorator(ZIM_DECORATOR_BITMAP, dp, nullptr, nullptr);
    ZimHotSpotProps hp;
    hp.bActiveWhileRunning = TRUE;
    hp.bActiveAlways = TRUE;
    hp.x = 380;
    hp.y = 182;
    hp.nWidth = 32;
    hp.nHeight = 32;
    hp.nOptions = ZIM_OPTION_PIXELS;
    ZimHotSpot* spot = stage->RegisterHotSpot(hp);
    dp = Control(0, 250, 120);
    dp.nWidth = 170;
    dp.nHeight = 58;
    dp.strStartSegment = "OpenStart";
    dp.strEndSegment = "OpenEnd";
    auto* popUp =
        static_cast<ZimPopUp*>(stage->RegisterDecorator(ZIM_DECORATOR_POPUP, dp, spot, nullptr));
    stage->SetStringAtt(g.model, 1,
                        "The mirror equation:\n \n1/f = 1/d + 1/d'\nf = R/2, d = 6 m\n");
    dp = Control(0, 6, 6);
    dp.nAttIndex = 1;
    dp.nOptions |= ZIM_OPTION_TRANSPARENT;
    stage->RegisterDecorator(ZIM_DECORATOR_TEXT, dp, nullptr, popUp);

    // Where the image stands, as an arrow from the mirror: to the right in
    // front of it, to the left behind it.
    dp = Control(0, 330, 228);
    dp.nAttIndexX = kArrowX;
    dp.nAttIndexY = kArrowY;
    dp.dMin = -60;
    dp.dMax = 60;
    dp.dStep = 0.1;
    dp.crForeground = RGB(160, 0, 0);
    dp.nOptions |= ZIM_OPTION_ARROW_HEAD_HEAD | ZIM_OPTION_ARROW_RELATIVE | ZIM_OPTION_ARROW_DOT;
    stage->RegisterDecorator(ZIM_DECORATOR_ARROW, dp, nullptr, nullptr);

    dp = Control(0, 30, 244);
    dp.nWidth = 210;
    dp.nHeight = 40;
    stage->RegisterDecorator(ZIM_DECORATOR_TEXTBOX, dp, nullptr, nullptr);

    ovsim::RegisterSampleButtons(stage, "si000103.wav", "si000103f.wav", "si000103.ini");
    Solve(stage);
    stage->VoiceOverAction(ZIM_AUDIO_QUEUE, 1u);
}

void WINAPI Default_Engine(ZimStage* stage, double) {
    int scene = g.scene;
    if (ovsim::ReadSampleRequests(stage, &scene) && scene != g.scene) {
        g.scene = scene;
        stage->SetNumericAtt(g.model, kConcave, scene == 1 ? 1 : 0);
    } else {
        // The check box chooses the scene that pictures the mirror.
        const int wanted = stage->GetNumericAtt(g.model, kConcave) != 0 ? 1 : 2;
        if (wanted != g.scene) {
            g.scene = wanted;
            stage->SetSceneNum(wanted);
        }
    }
    while (stage->FindFirstActorControlTouched()) {
    }
    Solve(stage);
    stage->UpdateAction();
}

void WINAPI Default_Cleanup(ZimStage*) {
    g = State();
}

} // extern "C"
