// The virtual list window paging through 100,000 titles of a data file, page
// by page (layout and paint), beside the layer's plain list box with the same
// titles; and the in-memory list data's FindItem beside a binary search of the
// titles held in memory.
#include "bench/bench_main.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "ui/lists/ListCompare.h"
#include "ui/lists/OVVListWnd.h"
#include "ui/lists/tests/ListDataFixtures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

constexpr int kItems = 100000;

struct Scene {
    ovlists::ListFiles files;
    std::unique_ptr<ovlists::CLayoutListData> data;
    std::vector<std::string> titles; // sorted, as the list shows them
    CWnd parent;
    bool ok = false;
    Scene() {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        auto records = ovlists::GeneratedPlaces(kItems, 21);
        for (const auto& r : records)
            titles.push_back(r.title);
        std::stable_sort(titles.begin(), titles.end(), [](const auto& a, const auto& b) {
            return OVCompareNoCase(a.c_str(), b.c_str()) < 0;
        });
        ov::authoring::WriteListData(files.Host("big.dat"), ov::authoring::ListLayout::Places,
                                     records);
        data = std::make_unique<ovlists::CLayoutListData>(ov::authoring::ListLayout::Places);
        ok = data->OpenDataFile("C:\\OV01K7MS\\big.dat") &&
             data->OpenIndexFile("C:\\OV01K7MS\\big.ndx") &&
             parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE,
                             CRect(0, 0, 1024, 768), nullptr, 0);
    }
    ~Scene() {
        parent.DestroyWindow();
        pl::user::Reset();
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// One page down and its paint, back to the top at the end.
void VirtualListPageDown(benchmark::State& st) {
    Scene& s = TheScene();
    COVVListWnd list(s.data.get());
    if (!s.ok || !list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, CRect(10, 10, 310, 610),
                              &s.parent, 1)) {
        st.SkipWithError("no list");
        return;
    }
    pl::user::RunUntilIdle();
    long pages = 0;
    for (auto _ : st) {
        if (list.GetLastVisibleIndex() >= kItems - 1) // items count from 0
            list.SendMessage(WM_VSCROLL, SB_TOP, 0);
        list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        list.UpdateWindow();
        ++pages;
    }
    st.counters["items/page"] = static_cast<double>(list.GetVisibleItems().GetSize());
    st.SetItemsProcessed(pages);
}

// The same titles in the layer's list box, a page down and its paint.
void PlainListBoxPageDown(benchmark::State& st) {
    Scene& s = TheScene();
    CListBox box;
    if (!s.ok || !box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                             CRect(320, 10, 620, 610), &s.parent, 2)) {
        st.SkipWithError("no list box");
        return;
    }
    box.SetRedraw(FALSE);
    for (const std::string& t : s.titles)
        box.AddString(t.c_str());
    box.SetRedraw(TRUE);
    pl::user::RunUntilIdle();
    for (auto _ : st) {
        if (box.GetTopIndex() >= kItems - 100)
            box.SendMessage(WM_VSCROLL, SB_TOP, 0);
        box.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        box.UpdateWindow();
    }
    st.SetItemsProcessed(st.iterations());
    box.DestroyWindow();
}

std::vector<std::string> Probes(const std::vector<std::string>& titles) {
    std::mt19937 rng(17);
    std::vector<std::string> out;
    for (int i = 0; i < 4096; ++i) {
        const std::string& t = titles[rng() % titles.size()];
        out.push_back(i % 2 ? t : t.substr(0, 1 + rng() % t.size()));
    }
    return out;
}

// FindItem at random texts: each one reads its start block's pages.
void VirtualDataFindItem(benchmark::State& st) {
    Scene& s = TheScene();
    const auto probes = Probes(s.titles);
    // Both sides must land on the same item: the binary search's, one-based
    // (FindItem drops trailing blanks first and stays on the last item).
    for (std::string p : probes) {
        const std::string asked = p;
        while (!p.empty() && (p.back() == ' ' || p.back() == '\t'))
            p.pop_back();
        if (p.empty())
            continue;
        const auto at = std::lower_bound(s.titles.begin(), s.titles.end(), p,
                                         [](const std::string& a, const std::string& b) {
                                             return OVCompareNoCase(a.c_str(), b.c_str()) < 0;
                                         });
        const long n = std::min<long>(at - s.titles.begin() + 1, kItems);
        if (s.data->FindItem(asked.c_str()) != OVItemHandle(n)) {
            st.SkipWithError(
                ("FindItem and the binary search differ on \"" + asked + "\"").c_str());
            return;
        }
    }
    size_t i = 0;
    for (auto _ : st)
        benchmark::DoNotOptimize(s.data->FindItem(probes[i++ % probes.size()].c_str()));
    st.SetItemsProcessed(st.iterations());
}

// The same texts placed by a binary search in the titles held in memory.
void SortedArrayLowerBound(benchmark::State& st) {
    Scene& s = TheScene();
    const auto probes = Probes(s.titles);
    size_t i = 0;
    for (auto _ : st) {
        const std::string& p = probes[i++ % probes.size()];
        benchmark::DoNotOptimize(std::lower_bound(
            s.titles.begin(), s.titles.end(), p, [](const std::string& a, const std::string& b) {
                return OVCompareNoCase(a.c_str(), b.c_str()) < 0;
            }));
    }
    st.SetItemsProcessed(st.iterations());
}

} // namespace

BENCHMARK(VirtualListPageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainListBoxPageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(VirtualDataFindItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortedArrayLowerBound)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "Paging a 100,000-item virtual list of a data file by page (layout and "
                     "paint), and FindItem on the list data.",
         .peers = "The layer's plain list box holding the same titles, beside the page; "
                  "std::lower_bound over the same titles in memory, beside FindItem.",
         .knobs = {}});
}
