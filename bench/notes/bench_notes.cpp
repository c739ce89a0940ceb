// The reader's stores saved whole after a change, as the program does it
// (archive into a temporary file, flush it to the disk, rename it over the
// old one), beside the plain overwrite in place that the saving replaces
// (same bytes, no flush), and beside the same bytes replaced with the host's
// calls, flushed and renamed (the floor of a save that survives a crash). And
// printing a 200-section article to the recording printer: the layout into
// pages and the drawing, per page.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "articles/document/ArticleDocument.h"
#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/notes/UserDataFile.h"
#include "articles/textpane/ArticleTextPane.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"
#include "bench/bench_main.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "platform/print/print.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/ui_desktop.h"

namespace {

struct Stores {
    ov::testing::DriveFixture drives;
    std::unique_ptr<CStickyRecordSet> notes;
    std::unique_ptr<CHiliteRecordSet> marks;
    Stores() {
        notes = std::make_unique<CStickyRecordSet>("C:\\OV01K7MS\\sticky.nte");
        marks = std::make_unique<CHiliteRecordSet>("C:\\OV01K7MS\\hilite.dat");
        for (int i = 0; i < 10000; ++i) {
            auto* n = new CStickyNote;
            n->m_strTitle.Format("Article %d", i);
            n->m_strText = "A note of a few words, as readers write them.";
            n->m_dwRin = static_cast<DWORD>(100000 + i);
            n->m_wPosition = {static_cast<WORD>(i % 7), 2, 0, static_cast<WORD>(i)};
            notes->Add(n);
        }
        for (int i = 0; i < 1000; ++i) {
            const DWORD rin = static_cast<DWORD>(100000 + i);
            marks->GetHilites(rin);
            for (int k = 0; k < 10; ++k)
                marks->AddHilite(rin, static_cast<WORD>(k), static_cast<WORD>(k * 40), 12, 2001);
        }
    }
};

void BM_SaveStores(benchmark::State& state) {
    Stores s;
    for (auto _ : state) {
        if (!s.notes->Save() || !s.marks->Save())
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(
        ov::testing::ReadHostFile(s.drives.programFolder() + "/sticky.nte").size() +
        ov::testing::ReadHostFile(s.drives.programFolder() + "/hilite.dat").size());
}
BENCHMARK(BM_SaveStores)->Unit(benchmark::kMillisecond);

// The peer: the same archive written over the old file in place, unflushed.
void BM_OverwriteInPlace(benchmark::State& state) {
    Stores s;
    for (auto _ : state) {
        for (auto [arr, path] :
             {std::pair<const CObArray*, const char*>{s.notes.get(), "C:\\OV01K7MS\\sticky.nte"},
              {s.marks.get(), "C:\\OV01K7MS\\hilite.dat"}}) {
            CFile file;
            if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
                state.SkipWithError("open failed");
                return;
            }
            WriteUserDataArchive(file, *arr);
            file.Close();
        }
    }
}
BENCHMARK(BM_OverwriteInPlace)->Unit(benchmark::kMillisecond);

// Each file through a temporary one, flushed and renamed over the old.
bool RawReplace(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [path, bytes] : files) {
        const std::string temp = path + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size() ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()))
            return false;
    }
    return true;
}

// The floor of a save that survives a crash: the same bytes written with the
// host's calls into a temporary file, flushed to the disk and renamed over the
// old one, for both stores. On a shared disk the flush is most of the time.
void BM_RawReplaceWithFlush(benchmark::State& state) {
    Stores s;
    if (!s.notes->Save() || !s.marks->Save()) {
        state.SkipWithError("save failed");
        return;
    }
    const std::string folder = s.drives.programFolder();
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"/sticky.nte", "/hilite.dat"})
        files.push_back({folder + name, ov::testing::ReadHostFile(folder + name)});
    for (auto _ : state)
        if (!RawReplace(files)) {
            state.SkipWithError("write failed");
            return;
        }
}
BENCHMARK(BM_RawReplaceWithFlush)->Unit(benchmark::kMillisecond);

// Our save and the raw replace in turn in one loop, each timed on its own,
// so that the shared disk's slow moments weigh on both alike: medians, and
// the ratio of ours to the floor.
void BM_PairedSaveWithRawReplace(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Stores s;
    if (!s.notes->Save() || !s.marks->Save()) {
        state.SkipWithError("save failed");
        return;
    }
    const std::string folder = s.drives.programFolder();
    // The floor writes the same bytes beside the stores, under names of its own.
    const std::vector<std::pair<std::string, std::string>> files = {
        {folder + "/raw-sticky.nte", ov::testing::ReadHostFile(folder + "/sticky.nte")},
        {folder + "/raw-hilite.dat", ov::testing::ReadHostFile(folder + "/hilite.dat")}};
    std::vector<double> ours, raw;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!s.notes->Save() || !s.marks->Save()) {
            state.SkipWithError("save failed");
            return;
        }
        const auto t1 = Clock::now();
        if (!RawReplace(files)) {
            state.SkipWithError("write failed");
            return;
        }
        const auto t2 = Clock::now();
        ours.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        raw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double o = median(ours), r = median(raw);
    state.counters["ours_ms"] = o;
    state.counters["raw_ms"] = r;
    state.counters["ratio"] = r > 0 ? o / r : 0;
}
BENCHMARK(BM_PairedSaveWithRawReplace)->Unit(benchmark::kMillisecond);

// A plain host with the article: the pane prints on the recording printer.
class Host : public CWnd, public IArticlePaneHost {
public:
    CArticleDocument* GetDocument() const override { return document.get(); }
    BOOL IsFindActive() const override { return FALSE; }
    void CopySelection() override {}
    void Refresh(BOOL) override {}
    TextPaneNeighbours GetNeighbours() const override { return {}; }
    std::unique_ptr<CArticleDocument> document;
};

class StoreReference : public CReference {
public:
    StoreReference(DWORD location, DWORD blocks) { SetRomLocation(100900, location, blocks); }
    CString GetFileName() override { return "D:\\INFO_DAT\\ov.dat"; }
};

void BM_PrintLongArticle(benchmark::State& state) {
    ov::testing::UiDesktop desk;
    ov::testing::DriveFixture drives;
    desk.Open(1024, 768);
    ov::testing::FakeLocator locator{"D:\\INFO_DAT\\"};
    DocumentServices().createReference = [](long rin) { return new CReference(rin, ""); };
    std::string text = "rin: 100900\nedition: 2001\ntitle: Long Print\n";
    for (int s = 0; s < 200; ++s) {
        text += "section: Part " + std::to_string(s) + "\n";
        for (int p = 0; p < 4; ++p)
            text += "The river carries sand and mud to the sea, where the delta grows in layers "
                    "over many years, and the granite forms deep beneath the mountains.\n\n";
    }
    const ov::authoring::ArticleSource a = ov::authoring::ParseCorpusArticle(text, "bench");
    const ov::authoring::ArticleDiscResult disc =
        ov::authoring::WriteArticleDisc({a}, drives.discRoot() + "/INFO_DAT");
    Host host;
    host.document = std::make_unique<CArticleDocument>();
    CArticleTextPane pane;
    const bool ok =
        host.document->Load(new StoreReference(static_cast<DWORD>(disc.links[0].location),
                                               static_cast<DWORD>(disc.links[0].blockCount))) &&
        host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE,
                      CRect(0, 0, 1024, 768), nullptr, 0) &&
        pane.Create(CRect(320, 70, 1014, 768), &host, 1);
    if (!ok) {
        state.SkipWithError("the article does not load");
        return;
    }
    pane.ShowWindow(SW_SHOW);
    desk.Run();
    size_t pages = 0;
    {
        pl::print::RecordingPrinter printer;
        for (auto _ : state) {
            pl::print::AnswerNextPrintDialog({});
            pane.SendMessage(WM_OV_PRINT_PART, 0, CArticleTextPane::kPrintAll);
            pages = printer.Documents().empty() ? 0 : printer.Documents().back().pages.size();
        }
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["ms_per_page"] = benchmark::Counter(
        static_cast<double>(pages) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    pane.DestroyWindow();
    host.DestroyWindow();
    host.document.reset();
    DocumentServices() = {};
    desk.Close();
}
BENCHMARK(BM_PrintLongArticle)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "The reader's notes and highlights (10,000 of each) saved whole as the "
                     "program does it (temporary file, flush, rename); and the print layout of a "
                     "200-section article to the recording printer, per page.",
         .peers = "A plain overwrite in place of the same bytes (no flush), and the same bytes "
                  "replaced with the host's calls, flushed and renamed; the paired benchmark "
                  "alternates ours and the latter.",
         .knobs = {}});
}
