// The atlas's three costs a reader feels: a type-ahead step (FindItem on the
// place list, then selecting the row) over the packaged cities and over
// 100,000 generated places, beside std::lower_bound on the same names in
// memory; one steering frame of the distance calculator's globe at D = 400
// (the view turned, the globe drawn and the pane repainted); and one line's
// scroll of a map in the Big Map picture window with its repaint.
#include "atlas/places/AtlasDistCalcVirtualList.h"
#include "atlas/window/AtlasDistanceCalculator.h"
#include "atlas/window/AtlasMessages.h"
#include "authoring/atlas/AtlasSample.h"
#include "authoring/listdata/ListDataWriter.h"
#include "bench/bench_main.h"
#include "media/grf/GrfDocument.h"
#include "media/picture/GrfPictureWin.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"
#include "ui/lists/ListCompare.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>

namespace {

using namespace ov::authoring;

// Builds n records from a fixed seed, so each run searches and sorts the same names and timings
// can be compared between runs.
std::vector<ListRecord> Generated(int n) {
    std::mt19937 rng(7);
    std::vector<ListRecord> out;
    for (int i = 0; i < n; ++i) {
        std::string name;
        for (int k = 0; k < 10; ++k)
            name += static_cast<char>((k == 0 ? 'A' : 'a') + rng() % 26);
        // The index at the end keeps titles distinct even where the ten random letters repeat. For
        // i = 1234 the record carries 234, "64.5" and "154.25", and its title ends in " 1234".
        out.push_back({"CTY", 3000301, "1", 220, i % 1000, 1, std::to_string(i % 90) + ".5",
                       std::to_string(i % 180) + ".25", name + " " + std::to_string(i)});
    }
    return out;
}

// One place list read from a disc of its own, with the same titles held in memory for the peer.
// Members are destroyed in reverse order, so the list goes before the disc its file lies on.
struct Places {
    ov::testing::MediaDisc disc; // a drive D: with its INFO_DAT folder
    std::unique_ptr<CAtlasDistCalcVirtualList> list;
    std::vector<std::string> names; // sorted as the list is
    std::vector<std::string> prefixes;
    bool ok = false;
    // The data file is written before the list is made on its folder.
    explicit Places(const std::vector<ListRecord>& records) {
        std::filesystem::create_directories(disc.drive.discRoot() + "/INFO_DAT");
        WriteListData(disc.drive.discRoot() + "/INFO_DAT/distcalc.dat", ListLayout::Distances,
                      records);
        list = std::make_unique<CAtlasDistCalcVirtualList>("D:\\INFO_DAT\\");
        for (const ListRecord& r : records)
            names.push_back(r.title);
        // LowerBound searches with this same comparison. A binary search needs its range sorted by
        // the order it compares with, so the two must change together.
        std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
            return OVCompareNoCase(a.c_str(), b.c_str()) < 0;
        });
        std::mt19937 rng(3);
        // Each prefix is the first one to five characters of a name in the list, so the searches
        // look for text that exists. substr stops at the end of a shorter name.
        for (int i = 0; i < 512; ++i) {
            const std::string& n = names[rng() % names.size()];
            prefixes.push_back(n.substr(0, 1 + rng() % 5));
        }
        // A list that loaded only part of the records, or none, would give a flattering time; the
        // count check makes both searches skip instead.
        ok = list->GetCount() == static_cast<int>(names.size());
    }
};

Places* g_real = nullptr;
Places* g_generated = nullptr;

// Each set is built on first use and kept for the rest of the run. The library may call a
// benchmark function several times while it settles the iteration count, and a filtered run builds
// only the set it needs. Returns null when the city source file does not exist.
Places* PlacesFor(bool real) {
    if (real && !g_real) {
        if (!std::filesystem::exists(OV_LOCATIONS))
            return nullptr;
        g_real = new Places(PlanAtlas(ReadWorldLocations(OV_LOCATIONS)).distances);
    }
    if (!real && !g_generated)
        g_generated = new Places(Generated(100000));
    return real ? g_real : g_generated;
}

// The list is fetched before the loop, so building it is not timed.
void TypeAhead(benchmark::State& state, bool real) {
    Places* p = PlacesFor(real);
    if (!p || !p->ok) {
        state.SkipWithError("no place list");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps after 512 prefixes. LowerBound walks the same prefixes in the same
        // order, so the two figures cover the same searches.
        const std::string& prefix = p->prefixes[i++ % p->prefixes.size()];
        // Without this the compiler could drop a search whose result goes unused.
        benchmark::DoNotOptimize(p->list->FindItem(prefix.c_str()));
    }
    state.counters["places"] = static_cast<double>(p->names.size());
}

void LowerBound(benchmark::State& state, bool real) {
    Places* p = PlacesFor(real);
    if (!p || !p->ok) {
        state.SkipWithError("no place list");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const std::string& prefix = p->prefixes[i++ % p->prefixes.size()];
        // Finds the first name that does not compare below the prefix, in about 17 comparisons for
        // 100,000 names.
        benchmark::DoNotOptimize(std::lower_bound(p->names.begin(), p->names.end(), prefix,
                                                  [](const std::string& a, const std::string& b) {
                                                      return OVCompareNoCase(a.c_str(), b.c_str()) <
                                                             0;
                                                  }));
    }
    state.counters["places"] = static_cast<double>(p->names.size());
}

void BM_TypeAhead_Cities(benchmark::State& s) {
    TypeAhead(s, true);
}
void BM_LowerBound_Cities(benchmark::State& s) {
    LowerBound(s, true);
}
void BM_TypeAhead_100k(benchmark::State& s) {
    TypeAhead(s, false);
}
void BM_LowerBound_100k(benchmark::State& s) {
    LowerBound(s, false);
}
BENCHMARK(BM_TypeAhead_Cities);
BENCHMARK(BM_LowerBound_Cities);
BENCHMARK(BM_TypeAhead_100k);
BENCHMARK(BM_LowerBound_100k);

// The headless desktop with the program's palettes and resource library, and
// a parent window for the panes.
struct Desk {
    ov::testing::UiDesktop desk;
    CWnd parent;
    bool ok = false;
    Desk() {
        desk.Open(1024, 768);
        ok = parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 1024, 768), nullptr, 0);
    }
    // The window is destroyed while the desktop it was created on is still open.
    ~Desk() {
        parent.DestroyWindow();
        desk.Close();
    }
};

void BM_GlobeSteeringFrame(benchmark::State& state) {
    // Called for its side effect as well: it puts the generated list on drive D:, in the folder
    // the locator below is given.
    Places* p = PlacesFor(false);
    Desk desk;
    if (!p || !desk.ok) {
        state.SkipWithError("no desktop");
        return;
    }
    ov::testing::FakeLocator locator("D:\\INFO_DAT\\");
    auto calc = std::make_unique<CAtlasDistanceCalculator>();
    if (!calc->Create(0, 0, &desk.parent, 11052)) {
        state.SkipWithError("no calculator");
        return;
    }
    // Large enough for the largest globe.
    calc->SetWindowPos(nullptr, 0, 0, 780, 680, SWP_NOZORDER | SWP_SHOWWINDOW);
    pl::user::RunUntilIdle();
    // The cost depends on the globe's size, so a smaller globe must not be reported under the D =
    // 400 figure.
    if (calc->GetGlobeDiameter() != 400) {
        state.SkipWithError("the globe is not at its largest");
        return;
    }
    calc->SendMessage(WM_OV_STOP, 0, 0);
    const CRect g = calc->GetGlobeRect();
    // The ring east of the globe: one steering step east a frame.
    const LPARAM at = MAKELPARAM(g.right + 10, g.CenterPoint().y);
    // SendMessage returns only after the handler has run, so the work done there falls inside the
    // iteration. The pointer stays at one spot; the repeated message, not a movement, drives each
    // frame.
    for (auto _ : state)
        calc->SendMessage(WM_MOUSEMOVE, 0, at);
    state.counters["D"] = calc->GetGlobeDiameter();
    // The calculator is released while its parent window and the locator still exist.
    calc.reset();
}
BENCHMARK(BM_GlobeSteeringFrame)->Unit(benchmark::kMillisecond);

void BM_MapScrollRepaint(benchmark::State& state) {
    Desk desk;
    if (!desk.ok) {
        state.SkipWithError("no desktop");
        return;
    }
    ov::testing::MediaDisc disc;
    GrfSource map;
    map.rin = 3000301;
    map.title = "Europe";
    map.thumbnail = ov::testing::TestGif(4, 4);
    // The picture is larger than the 500 by 400 asked for the window below, which leaves about 260
    // pixels of sideways travel for the scroll.
    map.picture = ov::testing::TestGif(760, 520);
    disc.Add(map, '6');
    disc.Write();
    // Declared before the picture window, which is given its address, so the document outlives it.
    CGrfDocument doc;
    auto ref = disc.Ref(3000301);
    if (!doc.Open(ref.get(), FALSE)) {
        state.SkipWithError("no map");
        return;
    }
    CGrfPictureWin pic(PALETTERGB(255, 255, 231), PALETTERGB(195, 176, 108));
    if (!pic.Create(&desk.parent, CSize(500, 400), &doc, TRUE, FALSE)) {
        state.SkipWithError("no picture window");
        return;
    }
    pic.ShowWindow(SW_SHOW);
    pl::user::RunUntilIdle();
    // Alternating directions keeps the view within a line of its start however many iterations
    // run. Scrolling one way would soon reach the edge, where nothing moves and there is nothing
    // to repaint.
    bool right = true;
    for (auto _ : state) {
        pic.SendMessage(WM_HSCROLL, right ? SB_LINERIGHT : SB_LINELEFT, 0);
        // Paints the invalidated area at once. Otherwise the paint would wait for a message loop
        // that does not run here, and only the scroll would be timed.
        pic.UpdateWindow();
        right = !right;
    }
    pic.DestroyWindow();
}
BENCHMARK(BM_MapScrollRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

// The place lists are built inside the benchmarks, so --help or an unknown flag ends the program
// before that work starts.
int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "A type-ahead step on the place lists (FindItem, then the row selected) over "
                     "the packaged cities and over 100,000 generated places; one steering frame of "
                     "the distance calculator's globe at D = 400; one line's scroll of a map in "
                     "the Big Map window with its repaint.",
         .peers = "std::lower_bound on the same names in memory, beside each type-ahead step.",
         .knobs = {}});
}
