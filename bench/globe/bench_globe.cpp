// The globe turning on a 1024x768 desktop: frames per second of one step of
// the turn (the view angles set, the globe drawn into its view and the view
// copied into the window), for the largest globe (a 600x600 view, radius 255)
// and the distance calculator's largest (400x400). Beside it, the same frame
// from a straightforward renderer that works out every pixel's place with
// floating-point trigonometry, and from one written as renderers are today:
// each view pixel's map row and its column at longitude 0 kept in tables for
// the view's tilt, so that a turn is an add and a wrap a pixel (the tables
// made again when the tilt changes). Each is timed turning, and turning
// while the view also tilts a degree a frame. The table renderer runs twice:
// handing its pixels to the view bitmap, and writing into a section of its
// own as ours does on a 32-bit display (tables_section).
#include "bench/bench_main.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "testing/idle_objects.h"
#include "ui/globe/Globe.h"
#include "ui/palette/GlbeDIB.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

bool OvRegisterProgramResources();

namespace {

constexpr UINT kWorldMap = 240;

struct Scene {
    CWnd window;
    CGlobe globe;
    CRect view;
    bool ok = false;
    explicit Scene(int size) {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        ok = window.CreateEx(0, AfxRegisterWndClass(0), "globe", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 1024, 768), nullptr, 0);
        if (!ok)
            return;
        globe.LoadMap(kWorldMap);
        view = CRect(CPoint((1024 - size) / 2, (768 - size) / 2), CSize(size, size));
        CClientDC dc(&window);
        globe.CreateViewBitmap(&dc, &view, RGB(0, 0, 40));
        ok = globe.GetRadius() > 2 && globe.GetMapSize().cx > 0;
    }
    ~Scene() {
        window.DestroyWindow();
        ov::testing::FreeIdleObjects();
        pl::user::Reset();
    }
};

void Ours(benchmark::State& st) {
    Scene scene(static_cast<int>(st.range(0)));
    if (!scene.ok) {
        st.SkipWithError("no globe");
        return;
    }
    CClientDC dc(&scene.window);
    int lon = 0;
    for (auto _ : st) {
        lon = lon >= 179 ? -180 : lon + 1;
        scene.globe.SetViewAngles(20, lon);
        scene.globe.RenderView();
        scene.globe.Draw(&dc);
    }
    st.counters["fps"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

// What the peers share: the map's and the view's pixels in memory, and the
// view bitmap shown as ours is. With a section of its own, a peer writes the
// shown bitmap's pixels themselves and a frame is only the copy to the window.
struct PeerFrame {
    Scene& scene;
    CSize map;
    int mapRow;
    std::vector<uint8_t> mapBits;
    CBitmap& viewBitmap;
    BITMAP bm{};
    std::vector<uint8_t> viewBits;
    CBitmap section;
    uint8_t* sectionBits = nullptr;
    int R, cx = 0, cy = 0;
    CClientDC dc;
    CDC mem;
    PeerFrame(Scene& s, bool ownSection)
        : scene(s), map(s.globe.GetMapSize()), mapRow(map.cx * 4),
          mapBits(static_cast<size_t>(mapRow) * map.cy), viewBitmap(s.globe.GetViewBitmap()),
          R(s.globe.GetRadius()), dc(&s.window) {
        ::GetBitmapBits(s.globe.GetMapPicture()->GetBitmapHandle(),
                        static_cast<LONG>(mapBits.size()), mapBits.data());
        viewBitmap.GetObject(sizeof bm, &bm);
        viewBits.resize(static_cast<size_t>(bm.bmWidthBytes) * bm.bmHeight);
        viewBitmap.GetBitmapBits(static_cast<DWORD>(viewBits.size()), viewBits.data());
        cx = (bm.bmWidth - 1) / 2;
        cy = (bm.bmHeight - 1) / 2;
        mem.CreateCompatibleDC(&dc);
        if (ownSection) {
            BITMAPINFO info{};
            info.bmiHeader = {
                sizeof(BITMAPINFOHEADER), bm.bmWidth, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            void* bits = nullptr;
            section.Attach(
                ::CreateDIBSection(dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
            sectionBits = static_cast<uint8_t*>(bits);
            if (sectionBits)
                std::memcpy(sectionBits, viewBits.data(), viewBits.size());
        }
    }
    uint8_t* Bits() { return sectionBits ? sectionBits : viewBits.data(); }
    void Show() {
        if (!sectionBits)
            viewBitmap.SetBitmapBits(static_cast<DWORD>(viewBits.size()), viewBits.data());
        CBitmap* old = mem.SelectObject(sectionBits ? &section : &viewBitmap);
        dc.BitBlt(scene.view.left, scene.view.top, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
        benchmark::DoNotOptimize(Bits());
    }
};

// The peer: each pixel's place by the inverse orthographic projection in
// doubles (a square root, two arc functions, sines and cosines of the view),
// then the map pixel there; the view bitmap and the copy as ours.
void Trigonometric(benchmark::State& st) {
    Scene scene(static_cast<int>(st.range(0)));
    if (!scene.ok) {
        st.SkipWithError("no globe");
        return;
    }
    PeerFrame peer(scene, false);
    const CSize map = peer.map;
    const int mapRow = peer.mapRow, R = peer.R, cx = peer.cx, cy = peer.cy;
    const std::vector<uint8_t>& mapBits = peer.mapBits;
    std::vector<uint8_t>& viewBits = peer.viewBits;
    const BITMAP& bm = peer.bm;
    const double pi = 3.14159265359;
    int lon = 0;
    for (auto _ : st) {
        lon = lon >= 179 ? -180 : lon + 1;
        const double f = 20 * pi / 180, l = lon * pi / 180;
        const double sf = std::sin(f), cf = std::cos(f), sl = std::sin(l), cl = std::cos(l);
        for (int y = -(R - 1); y <= R - 1; ++y) {
            const int h = static_cast<int>(std::sqrt(static_cast<double>(R * R - y * y)) - 0.5);
            uint8_t* out = &viewBits[static_cast<size_t>(cy + y) * bm.bmWidthBytes +
                                     static_cast<size_t>(cx - h) * 4];
            for (int x = -h; x <= h; ++x, out += 4) {
                const double z = std::sqrt(static_cast<double>(R * R - x * x - y * y));
                const double u = z * cf + y * sf;
                const double w = y * cf - z * sf;
                const double lat = -std::asin(std::clamp(w / R, -1.0, 1.0));
                const double lo = std::atan2(u * sl + x * cl, u * cl - x * sl);
                const int col =
                    std::clamp(static_cast<int>((lo + pi) / (2 * pi) * map.cx), 0, map.cx - 1);
                const int row =
                    std::clamp(static_cast<int>((pi / 2 - lat) / pi * map.cy), 0, map.cy - 1);
                std::memcpy(out, &mapBits[static_cast<size_t>(row) * mapRow + col * 4], 4);
            }
        }
        peer.Show();
    }
    st.counters["fps"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

// The peer's tables for one tilt: a view pixel's offset into the view, its
// map row's offset and its map column at longitude 0.
struct PixelTables {
    std::vector<int> out, row, col;
    int tilt = 1000;
    void Make(int tiltDegrees, int R, int cx, int cy, int viewRow, CSize map, int mapRow) {
        tilt = tiltDegrees;
        out.clear();
        row.clear();
        col.clear();
        const double pi = 3.14159265359;
        const double f = tiltDegrees * pi / 180, sf = std::sin(f), cf = std::cos(f);
        for (int y = -(R - 1); y <= R - 1; ++y) {
            const int h = static_cast<int>(std::sqrt(static_cast<double>(R * R - y * y)) - 0.5);
            for (int x = -h; x <= h; ++x) {
                const double z = std::sqrt(static_cast<double>(R * R - x * x - y * y));
                const double u = z * cf + y * sf;
                const double w = y * cf - z * sf;
                const double lat = -std::asin(std::clamp(w / R, -1.0, 1.0));
                const double lo = std::atan2(static_cast<double>(x), u);
                out.push_back((cy + y) * viewRow + (cx + x) * 4);
                row.push_back(
                    std::clamp(static_cast<int>((pi / 2 - lat) / pi * map.cy), 0, map.cy - 1) *
                    mapRow);
                col.push_back(
                    std::clamp(static_cast<int>((lo + pi) / (2 * pi) * map.cx), 0, map.cx - 1));
            }
        }
    }
};

void Tables(benchmark::State& st, bool tilting, bool ownSection) {
    Scene scene(static_cast<int>(st.range(0)));
    if (!scene.ok) {
        st.SkipWithError("no globe");
        return;
    }
    PeerFrame peer(scene, ownSection);
    if (ownSection && !peer.sectionBits) {
        st.SkipWithError("no section");
        return;
    }
    const CSize map = peer.map;
    const int mapRow = peer.mapRow, R = peer.R, cx = peer.cx, cy = peer.cy;
    const std::vector<uint8_t>& mapBits = peer.mapBits;
    uint8_t* const viewBits = peer.Bits();
    const BITMAP& bm = peer.bm;
    PixelTables t;
    int lon = 0, frame = 0;
    for (auto _ : st) {
        lon = lon >= 179 ? -180 : lon + 1;
        const int tilt = tilting ? 20 + (frame++ % 40) : 20;
        if (tilt != t.tilt)
            t.Make(tilt, R, cx, cy, bm.bmWidthBytes, map, mapRow);
        const int shift = ((lon + 360) % 360) * map.cx / 360;
        const uint32_t* in = reinterpret_cast<const uint32_t*>(mapBits.data());
        for (size_t i = 0; i < t.out.size(); ++i) {
            int c = t.col[i] + shift;
            if (c >= map.cx)
                c -= map.cx;
            std::memcpy(viewBits + t.out[i], in + t.row[i] / 4 + c, 4);
        }
        peer.Show();
    }
    st.counters["fps"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

void OursTilting(benchmark::State& st) {
    Scene scene(static_cast<int>(st.range(0)));
    if (!scene.ok) {
        st.SkipWithError("no globe");
        return;
    }
    CClientDC dc(&scene.window);
    int lon = 0, frame = 0;
    for (auto _ : st) {
        lon = lon >= 179 ? -180 : lon + 1;
        scene.globe.SetViewAngles(20 + (frame++ % 40), lon);
        scene.globe.RenderView();
        scene.globe.Draw(&dc);
    }
    st.counters["fps"] =
        benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}

// The tables are filled once a map: what opening the distance calculator costs.
void LoadMap(benchmark::State& st) {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    pl::user::Reset();
    for (auto _ : st) {
        CGlobe globe;
        globe.LoadMap(kWorldMap);
        benchmark::DoNotOptimize(&globe);
    }
}

} // namespace

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures = "The globe turning on a 1024x768 desktop, frames per second of one step (the "
                     "view angles set, the globe drawn into its view, the view copied into the "
                     "window) at 600x600 and 400x400, turning and turning while the view tilts a "
                     "degree a frame; and loading the map.",
         .peers = "A renderer that works out every pixel's place with floating-point trigonometry, "
                  "and one that keeps each view pixel's map row and column at longitude 0 in "
                  "tables for the tilt (a turn is an add and a wrap a pixel, the tables made again "
                  "when the tilt changes), timed both handing its pixels to the view bitmap and "
                  "writing into a section of its own (tables_section).",
         .knobs = {}});
    ov::bench::Initialize(&argc, argv);
    if (!OvRegisterProgramResources()) {
        std::fprintf(stderr, "bench_globe: the program's resources are missing\n");
        return 1;
    }
    for (int size : {600, 400}) {
        benchmark::RegisterBenchmark("GlobeFrame/ours", Ours)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GlobeFrame/trigonometric", Trigonometric)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GlobeFrame/tables", Tables, false, false)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GlobeFrame/tables_section", Tables, false, true)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GlobeFrameTilting/ours", OursTilting)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GlobeFrameTilting/tables", Tables, true, false)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GlobeFrameTilting/tables_section", Tables, true, true)
            ->Arg(size)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("GlobeLoadMap", LoadMap)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
