// The simulation renderers on a headless desktop:
//   - trace: the curved-mirror tracer drawing a 320 by 240 picture through
//     four arcs, over the pictures' bits with its palette look-ups cached,
//     beside the same trace reading and writing every pixel through the
//     device contexts with a palette look-up per pixel;
//   - draw3d: the 3-D actor's Draw (links, placing, the two passes and the
//     masked copy) per preset at 300 by 200 and 440 by 300, with the model's
//     walks for placing counted per paint (a paint asks the actor for its
//     rectangle before and after drawing it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_main.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "simulation/velzim/elements/ZimVRMLActor.h"
#include "simulation/velzim/records/ZimProps.h"
#include "simulation/velzim/render/ZimRayTrace.h"
#include "simulation/velzim/stage/ZimStage.h"
#include "testing/idle_objects.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Desk {
    Desk() {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE,
                      CRect(0, 0, 640, 480), nullptr, 0);
        screen = std::make_unique<CClientDC>(&host);
        dc.CreateCompatibleDC(screen.get());
    }
    ~Desk() {
        dc.DeleteDC();
        screen.reset();
        host.DestroyWindow();
        ov::testing::FreeIdleObjects();
        pl::user::Reset();
    }
    CWnd host;
    std::unique_ptr<CClientDC> screen;
    CDC dc;
};

// A 6-6-6 colour cube and greys: a palette of 256 entries.
void MakePalette(CPalette* p) {
    std::vector<BYTE> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY& e = lp->palPalEntry[i];
        if (i < 216) {
            e.peRed = static_cast<BYTE>(51 * (i / 36));
            e.peGreen = static_cast<BYTE>(51 * (i / 6 % 6));
            e.peBlue = static_cast<BYTE>(51 * (i % 6));
        } else {
            e.peRed = e.peGreen = e.peBlue = static_cast<BYTE>(6 * (i - 216));
        }
    }
    p->CreatePalette(lp);
}

tagZIM_RAYTRACE_INFO FourArcs(CBitmap* target, CBitmap* source, CPalette* palette) {
    tagZIM_RAYTRACE_INFO info{};
    info.pTarget = target;
    info.pSource = source;
    info.nSourceWidth = 128;
    info.nSourceHeight = 128;
    info.dImagePlaneHeight = 4;
    info.dImagePlaneWidth = 4;
    info.dMirrorDistance = 6;
    info.dMirrorWidth = 4;
    info.dMirrorHeight = 4;
    info.nArcs = 4;
    for (int i = 0; i < 4; ++i) {
        info.dRadius[i] = 3 + i;
        info.bConcave[i] = i % 2 == 0;
    }
    info.nTargetWidth = 320;
    info.nTargetHeight = 240;
    info.dEyeZ = 2;
    info.crBelowHorizon = RGB(128, 128, 128);
    info.pPalette = palette;
    return info;
}

// The trace as single pixels through the device contexts, a palette look-up
// for every pixel written.
class DeviceContextPixels : public IZimTracePixels {
public:
    DeviceContextPixels(CDC* target, CDC* source, CPalette* palette)
        : m_target(target), m_source(source), m_palette(palette) {
        m_entries.resize(256);
        palette->GetPaletteEntries(0, 256, m_entries.data());
    }
    BOOL Source(int u, int v, COLORREF* c) override {
        *c = m_source->GetPixel(u, v);
        return *c != CLR_INVALID;
    }
    void SetTarget(int i, int j, COLORREF c) override { m_target->SetPixel(i, j, Map(c)); }
    void FillTarget(int top, COLORREF c) override {
        m_target->FillSolidRect(0, top, 319, 239 - top, Map(c));
    }

private:
    COLORREF Map(COLORREF c) {
        const PALETTEENTRY& e = m_entries[m_palette->GetNearestPaletteIndex(c)];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    CDC *m_target, *m_source;
    CPalette* m_palette;
    std::vector<PALETTEENTRY> m_entries;
};

// A sum over the traced picture's pixels, so that the two forms can be seen
// to draw the same picture.
double PictureSum(CBitmap& target) {
    std::vector<uint32_t> bits(320 * 240);
    target.GetBitmapBits(static_cast<DWORD>(bits.size() * 4), bits.data());
    double sum = 0;
    for (size_t i = 0; i < bits.size(); ++i)
        sum += static_cast<double>((bits[i] & 0xFFFFFF) % 9973) * static_cast<double>(i % 97 + 1);
    return sum;
}

struct Pictures {
    CBitmap source, target;
    CPalette palette;
    explicit Pictures(Desk& d) {
        source.CreateCompatibleBitmap(d.screen.get(), 128, 128);
        target.CreateCompatibleBitmap(d.screen.get(), 320, 240);
        CBitmap* old = d.dc.SelectObject(&source);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                d.dc.SetPixel(x, y, RGB(x * 2, y * 2, (x ^ y) & 0xFF));
        d.dc.SelectObject(old);
        MakePalette(&palette);
    }
};

void TraceOverBits(benchmark::State& st) {
    Desk desk;
    Pictures p(desk);
    for (auto _ : st) {
        tagZIM_RAYTRACE_INFO info = FourArcs(&p.target, &p.source, &p.palette);
        ZimTraceMirrorBitmaps(info);
    }
    st.counters["picture_sum"] = PictureSum(p.target);
    st.SetLabel("320x240, 4 arcs, bits");
}

void TracePerPixel(benchmark::State& st) {
    Desk desk;
    Pictures p(desk);
    CDC target, source;
    target.CreateCompatibleDC(desk.screen.get());
    source.CreateCompatibleDC(desk.screen.get());
    CBitmap* oldTarget = target.SelectObject(&p.target);
    CBitmap* oldSource = source.SelectObject(&p.source);
    for (auto _ : st) {
        tagZIM_RAYTRACE_INFO info = FourArcs(&p.target, &p.source, nullptr);
        DeviceContextPixels pixels(&target, &source, &p.palette);
        ZimTraceMirror(info, pixels);
    }
    target.SelectObject(oldTarget);
    source.SelectObject(oldSource);
    st.counters["picture_sum"] = PictureSum(p.target);
    st.SetLabel("320x240, 4 arcs, GetPixel/SetPixel (peer)");
}

void Draw3d(benchmark::State& st) {
    Desk desk;
    const int preset = static_cast<int>(st.range(0));
    const int w = static_cast<int>(st.range(1)), h = static_cast<int>(st.range(2));
    ZimStage stage("", "none.dll", "");
    ZimActorProps ap;
    ap.nShape = preset;
    ap.n3dParam1 = w;
    ap.n3dParam2 = h;
    ap.nNumAtts = 4;
    ap.nOptions = ZIM_OPTION_3D_FOLLOW_CENTRE;
    ZimVRMLActor actor(nullptr, &stage, ap, ZIM_STATE_VISIBLE | ZIM_STATE_DRAWN);
    double* a = stage.GetNumericAttPtr(&actor);
    a[2] = 1; // turning about y
    tagZIM_VRML_MATRIX_PROPERTYLINK link{"theta rotate", 1, 0, 1, 2, 3, nullptr};
    actor.SetPropertyLinks(1, &link);
    CBitmap back;
    back.CreateCompatibleBitmap(desk.screen.get(), 440, 300);
    CBitmap* old = desk.dc.SelectObject(&back);
    const int placings = actor.GetPlacings();
    int paints = 0;
    for (auto _ : st) {
        a[0] += 0.01;    // the model turns a little each paint
        actor.GetRect(); // the stage's UpdateAction
        actor.Draw(&desk.dc, nullptr, nullptr, nullptr);
        actor.GetRect(); // where the paint loop records it
        ++paints;
    }
    desk.dc.SelectObject(old);
    st.counters["walks_per_paint"] =
        paints ? static_cast<double>(actor.GetPlacings() - placings) / paints : 0;
    st.SetLabel(preset == -3 ? "winged" : preset == -2 ? "cone near" : "cone far");
}

} // namespace

BENCHMARK(TraceOverBits)->Unit(benchmark::kMillisecond);
BENCHMARK(TracePerPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(Draw3d)
    ->Args({-3, 300, 200})
    ->Args({-3, 440, 300})
    ->Args({-2, 300, 200})
    ->Args({-2, 440, 300})
    ->Args({0, 300, 200})
    ->Args({0, 440, 300})
    ->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures =
             "The simulation renderers on a headless desktop: the curved-mirror tracer at 320 by "
             "240 with four arcs over the pictures' bits, and the 3-D actor's Draw per preset at "
             "300 by 200 and 440 by 300 with the model's walks counted per paint.",
         .peers = "The same trace through per-pixel GetPixel and SetPixel calls with a palette "
                  "look-up per pixel.",
         .knobs = {}});
}
