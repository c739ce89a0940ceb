// The article window's side panes on the headless desktop. The film strip:
// an article with 40 media items loaded into the strip (a thumbnail and its
// picture per item), the roll-top pressed and the first step of the roll
// painted: the time to the first complete frame. The outline: the 200-section
// article with 20 tables and 100 media between its headings, its lines built
// and put into the list. Beside each, the part of it that is not the window
// system's: building the outline's lines alone, and loading the strip alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "articles/data/ArticleServices.h"
#include "articles/document/ArticleDocument.h"
#include "articles/panes/ArticleMediaStrip.h"
#include "articles/panes/ArticleOutlineWin.h"
#include "articles/textpane/ArticlePaneHost.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "bench/bench_main.h"
#include "core/data/Reference.h"
#include "media/filmstrip/FilmStripWnd.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/ui_desktop.h"
#include "ui/dib/Dib.h"

using namespace ov::authoring;

namespace {

// Leads the document's loader to a record kept in a file of its own: the path given here is
// returned as the file name, and the location starts at 0, the beginning of that file. The 100001
// differs from the rin 100901 that Article() puts in the record.
class FileReference : public CReference {
public:
    explicit FileReference(CString path) : CReference(100001, ""), m_path(path) {
        SetRomLocation(100001, 0, 255);
    }
    CString GetFileName() override { return m_path; }
    BOOL IsAvailable() override { return TRUE; }

private:
    CString m_path;
};

// The graphic records: every item a small picture.
class Records : public IMediaRecordReader {
public:
    // Either pointer may be null, so a caller can ask for the caption or the picture alone. The
    // reference is ignored, so every item gets the same ones. Each picture is a new CDib to which
    // no pointer is kept here, so freeing it falls to the caller.
    BOOL ReadMediaRecord(CReference*, CString* pCaption, CDib** ppPicture) override {
        if (pCaption)
            *pCaption = "A picture";
        if (ppPicture)
            *ppPicture = new CDib(605);
        return TRUE;
    }
};

class Host : public CWnd, public IArticlePaneHost {
public:
    CArticleDocument* GetDocument() const override { return doc; }
    BOOL IsFindActive() const override { return FALSE; }
    void CopySelection() override {}
    void Refresh(BOOL) override {}
    TextPaneNeighbours GetNeighbours() const override { return {}; }
    // Borrowed from Bench, which owns the document and sets this before it creates the window.
    CArticleDocument* doc = nullptr;
};

ArticleSource Article(int sections, int media, int tables) {
    ArticleSource a;
    a.rin = 100901;
    a.title = "Panes";
    for (int s = 0; s < sections; ++s) {
        SectionSource section;
        // Titles 0, 3, 6 and so on start at the margin, and the two after each of them begin with
        // two spaces.
        section.title = (s % 3 ? "  Part " : "Part ") + std::to_string(s);
        ParagraphSource p;
        p.text = "Text of part " + std::to_string(s) + ".";
        section.paragraphs.push_back(p);
        a.sections.push_back(section);
    }
    int line = 0;
    // Media go on every second line: item 0 gets 2, item 39 gets 80, item 99 gets 200. The
    // position is one byte, so from item 127 on (256) it stays at 255 instead of wrapping to 0.
    for (int m = 0; m < media; ++m) {
        a.media.push_back({static_cast<uint32_t>(2000461 + m), 'P',
                           static_cast<uint8_t>(std::min(255, (line += 2)))});
        a.mediaCaptions.push_back("Picture " + std::to_string(m));
    }
    // Tables are numbered from 1 and placed nine lines apart: 1, 10, 19, up to 172 for the
    // twentieth. Some share a line with a media item, as the second table and the fifth item do at
    // 10.
    for (int t = 0; t < tables; ++t)
        a.tables.push_back({"Table " + std::to_string(t),
                            static_cast<uint8_t>(t + 1),
                            static_cast<uint8_t>(std::min(255, 1 + 9 * t)),
                            {0, 0, 0, 0}});
    // Sections take entries 0 to 199 and tables those from 200 on; the limit keeps the sections of
    // a longer article out of the tables' entries. The values for tables count from 0 here, though
    // the number stored with each table counts from 1.
    for (size_t s = 0; s < a.sections.size() && s < 200; ++s)
        a.idMap[s] = static_cast<uint8_t>(s);
    for (int t = 0; t < tables; ++t)
        a.idMap[200 + static_cast<size_t>(t)] = static_cast<uint8_t>(t);
    return a;
}

// Each benchmark builds one of these ahead of its timed loop. The service hooks it sets are
// program-wide, so the destructor empties them again, and two of these alive at once would
// overwrite each other's.
struct Bench {
    Bench(const ArticleSource& a) {
        desk.Open(1024, 768);
        desk.app->makeFilmStrip = [] { return new CFilmStripWnd; };
        // Borrowed: this points at the member below, which is still alive when the destructor's
        // body closes the desktop.
        desk.app->mediaRecords = &records;
        ov::articles::Services().log = [](const std::string&) {};
        DocumentServices().createReference = [](long rin) { return new CReference(rin, ""); };
        const std::vector<uint8_t> bytes = WriteArticleRecord(a);
        drives.File('C', "OV01K7MS/DOWNLOAD/bench.rcv", std::string(bytes.begin(), bytes.end()));
        doc = std::make_unique<CArticleDocument>();
        doc->Load(new FileReference("C:\\OV01K7MS\\DOWNLOAD\\bench.rcv"));
        host.doc = doc.get();
        host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_CHILD | WS_VISIBLE,
                      CRect(0, 0, 1000, 740), &desk.frame, 1);
    }
    ~Bench() {
        // The window goes first, while the document it points to and the desktop it lives on still
        // exist.
        host.DestroyWindow();
        DocumentServices() = {};
        ov::articles::Services() = {};
        desk.Close();
    }
    ov::testing::UiDesktop desk;
    ov::testing::DriveFixture drives;
    ov::testing::FakeLocator locator{"D:\\INFO_DAT\\"};
    Records records;
    std::unique_ptr<CArticleDocument> doc;
    Host host;
};

void BM_FilmStripFirstFrame(benchmark::State& state) {
    Bench b(Article(20, 40, 0));
    for (auto _ : state) {
        // A new strip for each pass, so that nothing of the previous roll carries over; only
        // destroying its window is kept off the clock.
        CArticleMediaStrip strip;
        strip.Create(&b.host, CRect(160, 38, 250, 740));
        strip.LoadMedia(b.doc.get());
        strip.OnRollTop();
        b.desk.Advance(CFilmStripWnd::kStepPeriod);
        benchmark::DoNotOptimize(strip.GetFilm()->GetRollState().nPending);
        state.PauseTiming();
        strip.DestroyWindow();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FilmStripFirstFrame)->Unit(benchmark::kMillisecond);

void BM_FilmStripLoadOnly(benchmark::State& state) {
    Bench b(Article(20, 40, 0));
    CArticleMediaStrip strip;
    strip.Create(&b.host, CRect(160, 38, 250, 740));
    // The same strip is loaded again on each pass, so creating its window is not timed.
    for (auto _ : state)
        strip.LoadMedia(b.doc.get());
    strip.DestroyWindow();
}
BENCHMARK(BM_FilmStripLoadOnly)->Unit(benchmark::kMillisecond);

void BM_OutlineFill(benchmark::State& state) {
    Bench b(Article(200, 100, 20));
    CArticleOutlineWin outline;
    outline.Create(nullptr, "ARTICLE OUTLINE", WS_CHILD | WS_VISIBLE | WS_CAPTION,
                   CRect(10, 10, 247, 700), &b.host, 0, UINT{0});
    // The window is created once, outside the loop, so a pass costs the building of the lines and
    // their placing in the list.
    for (auto _ : state) {
        outline.Fill(b.doc.get());
        benchmark::DoNotOptimize(outline.GetLines().size());
    }
    state.counters["lines"] = static_cast<double>(outline.GetLines().size());
    outline.DestroyWindow();
}
BENCHMARK(BM_OutlineFill)->Unit(benchmark::kMillisecond);

void BM_OutlineLinesOnly(benchmark::State& state) {
    Bench b(Article(200, 100, 20));
    // BuildLines needs no outline window; what BM_OutlineFill takes beyond this, for the same
    // article, is the cost of the list.
    for (auto _ : state)
        benchmark::DoNotOptimize(CArticleOutlineWin::BuildLines(b.doc.get()).size());
}
BENCHMARK(BM_OutlineLinesOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures =
             "The article window's side panes: the film strip of a 40-item article rolled out to "
             "its first painted frame, and the outline of a 200-section article filled.",
         .peers = "The part of each that is not the window system's: loading the strip alone, "
                  "building the outline's lines alone.",
         .knobs = {}});
}
