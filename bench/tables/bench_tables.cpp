// The table model's screen layout, measured with the layer's text extents in
// an 11-point Arial: a 20-column table of 200 rows whose items wrap to 29
// lines, and the periodic table of the sample disc's elements. Beside it,
// the wrapping search alone three ways over the same items: ours (from an
// estimate, stepping), the plain count-down that measures every candidate
// length, and a width table of the font's 256 characters measured once.
// Counters give text-extent calls per cell.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "articles/data/ArticleServices.h"
#include "articles/document/ArticleDocument.h"
#include "articles/table/ArticleTable.h"
#include "articles/table/TableMainWin.h"
#include "articles/table/TablePaneWin.h"
#include "articles/window/TableRequest.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/RealTables.h"
#include "authoring/articles/TableBlockWriter.h"
#include "bench/bench_main.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "platform/afx/win/afxwin.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/ui_desktop.h"

using namespace ov::authoring;

namespace {

class DcMeasure : public ITableMeasure {
public:
    // With width tables, as the table window measures: the font's 256
    // extents once, then the layout sums them.
    explicit DcMeasure(bool tables = false) : m_bTables(tables) {
        dc.CreateCompatibleDC(nullptr);
        font.CreatePointFont(110, "Arial", &dc);
        dc.SelectObject(&font);
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            widths[static_cast<size_t>(c)] = dc.GetTextExtent(&ch, 1).cx;
        }
    }
    int TextWidth(int, const char* text, int n) override {
        ++calls;
        return n > 0 ? dc.GetTextExtent(text, n).cx : 0;
    }
    const int* CharWidths(int) override { return m_bTables ? widths.data() : nullptr; }
    CDC dc;
    CFont font;
    std::vector<int> widths = std::vector<int>(256);
    long long calls = 0;

private:
    bool m_bTables;
};

std::string Words(int n, unsigned seed) {
    static const char* const words[] = {"basalt", "flows", "cool",  "into",  "columns", "of",
                                        "dark",   "stone", "whose", "sides", "number",  "five",
                                        "or",     "six,",  "and",   "the",   "sea",     "wears"};
    std::string s;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += words[(seed >> 16) % 18];
        s += i + 1 < n ? " " : ".";
    }
    return s;
}

// 20 columns (90 pixels of text each) of `rows` rows of `words` words each;
// a block holds 64 KB of text, so long items come in few rows.
std::vector<uint8_t> WideBlock(int rows, int words) {
    TableBlockSource t;
    std::vector<std::string> heading;
    for (int c = 0; c < 20; ++c)
        heading.push_back("Column " + std::to_string(c + 1));
    t.rows.push_back(heading);
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 20; ++c)
            row.push_back(Words(words, static_cast<unsigned>(r * 20 + c)));
        t.rows.push_back(row);
    }
    return WriteTableBlock(t);
}
std::vector<uint8_t> WideLongBlock() {
    return WideBlock(200, 2);
}
std::vector<uint8_t> LongItemBlock() {
    return WideBlock(8, 60);
}

std::vector<uint8_t> PeriodicBlock() {
    const char* path = "/usr/share/dictd/elements.dict.dz";
    if (!std::ifstream(path))
        return {};
    return ParseCorpusArticle(ElementsArticleText(ReadGzipFile(path))).tables[0].data;
}

void Layout(benchmark::State& state, const std::vector<uint8_t>& block, bool tables) {
    if (block.empty()) {
        state.SkipWithError("dict-elements is not installed");
        return;
    }
    DcMeasure m(tables);
    long long cells = 0;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = block;
        m.calls = 0;
        CArticleTable t(bytes.data(), static_cast<DWORD>(bytes.size()), 0, nullptr, m);
        benchmark::DoNotOptimize(t.m_screenResults.totalLines);
        cells = t.m_nCells;
    }
    state.counters["extents_per_cell"] = static_cast<double>(m.calls) / cells;
}

// Ours measuring each text (as before, and as printing still does), and
// ours with the window's width tables.
void BM_LayOut20x200(benchmark::State& state) {
    Layout(state, WideLongBlock(), false);
}
void BM_LayOut20x200WidthTables(benchmark::State& state) {
    Layout(state, WideLongBlock(), true);
}
BENCHMARK(BM_LayOut20x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOut20x200WidthTables)->Unit(benchmark::kMillisecond);

void BM_LayOut20x8LongItems(benchmark::State& state) {
    Layout(state, LongItemBlock(), false);
}
void BM_LayOut20x8LongItemsWidthTables(benchmark::State& state) {
    Layout(state, LongItemBlock(), true);
}
BENCHMARK(BM_LayOut20x8LongItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOut20x8LongItemsWidthTables)->Unit(benchmark::kMillisecond);

void BM_LayOutPeriodicTable(benchmark::State& state) {
    Layout(state, PeriodicBlock(), false);
}
void BM_LayOutPeriodicTableWidthTables(benchmark::State& state) {
    Layout(state, PeriodicBlock(), true);
}
BENCHMARK(BM_LayOutPeriodicTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutPeriodicTableWidthTables)->Unit(benchmark::kMillisecond);

// ---- The wrapping search alone, three ways ----

using Fit = int (*)(DcMeasure&, const std::vector<int>*, const char*, int, int);

// Ours: start from the share of the room at the rest's average width.
int FitEstimate(DcMeasure& m, const std::vector<int>*, const char* t, int rest, int room) {
    const int all = m.TextWidth(0, t, rest);
    int n = all > 0 ? static_cast<int>(static_cast<long long>(rest) * room / all) : rest;
    n = std::clamp(n, 1, rest - 1);
    if (m.TextWidth(0, t, n) < room) {
        while (n + 1 < rest && m.TextWidth(0, t, n + 1) < room)
            ++n;
    } else {
        while (n > 0 && m.TextWidth(0, t, n) >= room)
            --n;
    }
    return n;
}

// Counting down from the whole rest, measuring each length.
int FitCountDown(DcMeasure& m, const std::vector<int>*, const char* t, int rest, int room) {
    int n = rest;
    while (n > 0 && m.TextWidth(0, t, n) >= room)
        --n;
    return n;
}

// Summing the widths of single characters measured once per font.
int FitWidthTable(DcMeasure&, const std::vector<int>* widths, const char* t, int rest, int room) {
    int w = 0, n = 0;
    while (n < rest && w + (*widths)[static_cast<unsigned char>(t[n])] < room)
        w += (*widths)[static_cast<unsigned char>(t[n++])];
    return n;
}

// Every item of a laid-out table wrapped into the 90-pixel columns; the lines.
long long WrapAll(DcMeasure& m, const std::vector<int>& widths, const CArticleTable& t, Fit fit) {
    long long lines = 0;
    for (int i = 0; i < t.m_nItems; ++i) {
        const char* s = t.ItemText(i);
        int from = 0;
        const int all = t.m_pItems[i].length + 1;
        for (int d = 0; d < 28 && all - from > 1; ++d, ++lines) {
            int n = fit(m, &widths, s + from, all - from, 90);
            while (n > 0 && !std::strchr(" .;:-!?\n", s[from + n - 1]))
                --n;
            if (n == 0)
                break;
            from += n;
        }
    }
    return lines;
}

std::vector<int> WidthTable(DcMeasure& m) {
    std::vector<int> widths(256);
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        widths[static_cast<size_t>(c)] = m.dc.GetTextExtent(&ch, 1).cx;
    }
    return widths;
}

void Wrap(benchmark::State& state, Fit fit, const std::vector<uint8_t>& block) {
    DcMeasure m;
    const std::vector<int> widths = WidthTable(m);
    std::vector<uint8_t> bytes = block;
    CArticleTable t(bytes.data(), static_cast<DWORD>(bytes.size()), 0, nullptr, m);
    long long lines = 0;
    m.calls = 0;
    for (auto _ : state)
        lines += WrapAll(m, widths, t, fit);
    state.counters["extents_per_cell"] =
        static_cast<double>(m.calls) / (static_cast<double>(state.iterations()) * t.m_nCells);
    state.counters["lines"] = static_cast<double>(lines) / static_cast<double>(state.iterations());
}

void BM_WrapEstimate(benchmark::State& state) {
    Wrap(state, FitEstimate, LongItemBlock());
}
void BM_WrapCountDown(benchmark::State& state) {
    Wrap(state, FitCountDown, LongItemBlock());
}
void BM_WrapWidthTable(benchmark::State& state) {
    Wrap(state, FitWidthTable, LongItemBlock());
}
// The width-table peer over the 20x200 table's items.
void BM_WrapWidthTable20x200(benchmark::State& state) {
    Wrap(state, FitWidthTable, WideLongBlock());
}
// Ours with width tables and the width-table wrapping in turn in one loop,
// each timed on its own, so that a busy machine slows both alike: the
// counter is the ratio of their medians.
void BM_PairedLayOutWithWidthTableWrap(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::vector<uint8_t> block = WideLongBlock();
    DcMeasure ours(true), peer;
    const std::vector<int> widths = WidthTable(peer);
    std::vector<uint8_t> laid = block;
    const CArticleTable prebuilt(laid.data(), static_cast<DWORD>(laid.size()), 0, nullptr, peer);
    std::vector<double> a, b;
    for (auto _ : state) {
        std::vector<uint8_t> bytes = block;
        const auto t0 = Clock::now();
        {
            CArticleTable t(bytes.data(), static_cast<DWORD>(bytes.size()), 0, nullptr, ours);
            benchmark::DoNotOptimize(t.m_screenResults.totalLines);
        }
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(WrapAll(peer, widths, prebuilt, FitWidthTable));
        const auto t2 = Clock::now();
        a.push_back(std::chrono::duration<double>(t1 - t0).count());
        b.push_back(std::chrono::duration<double>(t2 - t1).count());
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double o = median(a), p = median(b);
    state.counters["ours_ms"] = o * 1e3;
    state.counters["width_table_ms"] = p * 1e3;
    state.counters["ratio"] = p > 0 ? o / p : 0;
}
BENCHMARK(BM_PairedLayOutWithWidthTableWrap)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WrapEstimate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapCountDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapWidthTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapWidthTable20x200)->Unit(benchmark::kMillisecond);

// ---- The table window on the headless desktop ----

class StoreReference : public CReference {
public:
    StoreReference(DWORD location, DWORD blocks) { SetRomLocation(100950, location, blocks); }
    CString GetFileName() override { return "D:\\INFO_DAT\\ov.dat"; }
};

// An article whose table is the 20x200 one, opened in the table window.
struct TableScene {
    ov::testing::UiDesktop desk;
    ov::testing::DriveFixture drives;
    std::unique_ptr<ov::testing::FakeLocator> locator;
    std::unique_ptr<CArticleDocument> document;
    CWnd host;
    CTableMainWin window;
    bool ok = false;

    TableScene() {
        desk.Open(1024, 768);
        locator = std::make_unique<ov::testing::FakeLocator>("D:\\INFO_DAT\\");
        DocumentServices().createReference = [](long rin) { return new CReference(rin, ""); };
        ArticleSource a;
        a.rin = 100950;
        a.title = "A wide table";
        SectionSource section;
        section.title = "Table";
        ParagraphSource p;
        p.text = "The table.";
        section.paragraphs.push_back(p);
        a.sections.push_back(section);
        TableSource table;
        table.title = "Twenty columns";
        table.data = WideLongBlock();
        a.tables.push_back(table);
        const ArticleDiscResult disc = WriteArticleDisc({a}, drives.discRoot() + "/INFO_DAT");
        document = std::make_unique<CArticleDocument>();
        ok = !disc.links.empty() &&
             document->Load(new StoreReference(static_cast<DWORD>(disc.links[0].location),
                                               static_cast<DWORD>(disc.links[0].blockCount))) &&
             host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE,
                           CRect(0, 0, 1024, 768), nullptr, 0) &&
             window.Create(CRect(0, 0, 1024, 768), &host);
        if (!ok)
            return;
        desk.app->m_pMainWnd = &host;
        document->SetCurrentTable(0);
        window.ShowWindow(SW_SHOW);
        window.SendMessage(WM_OV_OPEN_REFERENCE, 0,
                           reinterpret_cast<LPARAM>(new CTableRequest(document.get())));
        desk.Run();
        ok = window.GetTable() && window.GetTable()->IsValid() && window.GetTextPane();
    }
    ~TableScene() {
        desk.Run();
        window.DestroyWindow();
        host.DestroyWindow();
        document.reset();
        desk.app->m_pMainWnd = &desk.frame;
        locator.reset();
        DocumentServices() = {};
        desk.Close();
    }
};

// A scroll by one line with the repaint it causes, down and up in turn.
void BM_RepaintAfterOneLineScroll(benchmark::State& state) {
    TableScene s;
    if (!s.ok) {
        state.SkipWithError("the table did not open");
        return;
    }
    CTableTextWin* pane = s.window.GetTextPane();
    for (int i = 0; i < 40; ++i)
        pane->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    s.desk.Run();
    const int top = pane->GetFirstVisibleLine();
    bool down = true;
    for (auto _ : state) {
        pane->SendMessage(WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
        pane->UpdateWindow();
        down = !down;
    }
    if (top == 0)
        state.SkipWithError("the table did not scroll");
    state.counters["top_line"] = top;
}
BENCHMARK(BM_RepaintAfterOneLineScroll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures =
             "The table model's layout of a 20-column table of 200 rows and of the periodic table, "
             "with text-extent calls per cell; the table window's repaint after a one-line scroll.",
         .peers = "The wrapping search alone three ways over the same items: ours (from an "
                  "estimate), the count-down that measures every candidate length, and a width "
                  "table of the font's 256 characters measured once.",
         .knobs = {}});
}
