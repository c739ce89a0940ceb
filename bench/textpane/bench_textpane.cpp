// The article text pane on the headless desktop with a long article (200
// sections, about 180,000 characters, styled runs, links, centred headings,
// 20 pictures and search hits): what the reader waits for when an article opens (the first 7
// sections laid out, and that with the first paint), one idle step, the whole
// article laid out, a full paint with hits and a selection, and a scroll by
// one line with its repaint. The peers are the same article broken into lines
// by measuring every character with the layer's text extent, and over a width
// table per font; the counters give text-extent calls per laid-out character,
// and text_lines the lines that hold text, which must be the pane's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "articles/data/ArticleServices.h"
#include "articles/textpane/ArticleTextPane.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/GifWriter.h"
#include "authoring/articles/PictureDrawing.h"
#include "bench/bench_main.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"

using namespace ov::authoring;

namespace {

// Prose from a small vocabulary: sections of two or three paragraphs, a
// centred heading each, bold and italic words, a link every few sentences,
// and a picture of the sample corpus in every tenth section.
ArticleSource LongArticle() {
    const std::vector<uint8_t> picture = WriteGif(DrawPicture(
        ov::testing::ReadHostFile(std::string(OV_ARTICLE_CORPUS) + "/pictures/columns.pic")));
    static const char* const words[] = {
        "rock",    "lava",    "the",   "of",      "basalt",  "cools",     "slowly", "into",
        "columns", "a",       "river", "carries", "sand",    "and",       "mud",    "to",
        "sea",     "where",   "delta", "grows",   "in",      "layers",    "over",   "many",
        "years",   "granite", "forms", "deep",    "beneath", "mountains", "which",  "rise"};
    ArticleSource a;
    a.rin = 100900;
    a.title = "A long article";
    uint32_t x = 2001;
    auto next = [&x] { return (x = x * 1103515245u + 12345u) >> 16; };
    for (int s = 0; s < 200; ++s) {
        SectionSource section;
        section.title = "Section " + std::to_string(s + 1);
        ParagraphSource heading;
        heading.centred = true;
        heading.text = "SECTION " + std::to_string(s + 1);
        heading.runs = {static_cast<uint16_t>(heading.text.size() << 5 | 0 << 1 | 1)};
        section.paragraphs.push_back(heading);
        size_t at = heading.text.size();
        if (s % 10 == 0) {
            ParagraphSource p;
            p.type = 3;
            section.paragraphs.push_back(p);
            a.pictureBlock.insert(a.pictureBlock.end(), picture.begin(), picture.end());
        }
        for (int p = 0; p < 2 + s % 2; ++p) {
            ParagraphSource para;
            while (para.text.size() < 360) {
                const std::string w = words[next() % (sizeof words / sizeof *words)];
                const uint32_t roll = next() % 40;
                const int style = roll == 0 ? 0 : roll == 1 ? 2 : -1; // bold, italic, plain
                if (roll == 2) {
                    const uint32_t position = static_cast<uint32_t>(s) |
                                              static_cast<uint32_t>(at + para.text.size()) << 8 |
                                              static_cast<uint32_t>(w.size()) << 25;
                    if (a.links.empty())
                        a.links.push_back({"ov://100002", {}});
                    a.links[0].positions.push_back(position);
                }
                const std::string piece = w + (next() % 9 == 0 ? ". " : " ");
                if (style < 0) {
                    if (!para.runs.empty() && (para.runs.back() & 1) == 0 &&
                        (para.runs.back() >> 1) + piece.size() < 0x7FFF)
                        para.runs.back() =
                            static_cast<uint16_t>(((para.runs.back() >> 1) + piece.size()) << 1);
                    else
                        para.runs.push_back(static_cast<uint16_t>(piece.size() << 1));
                } else {
                    para.runs.push_back(static_cast<uint16_t>(w.size() << 5 | style << 1 | 1));
                    para.runs.push_back(static_cast<uint16_t>((piece.size() - w.size()) << 1));
                }
                para.text += piece;
            }
            at += para.text.size();
            section.paragraphs.push_back(para);
        }
        a.sections.push_back(section);
    }
    return a;
}

class Host : public CWnd, public IArticlePaneHost {
public:
    CArticleDocument* GetDocument() const override { return document.get(); }
    BOOL IsFindActive() const override { return TRUE; }
    void CopySelection() override {}
    void Refresh(BOOL) override {}
    TextPaneNeighbours GetNeighbours() const override { return {}; }
    std::unique_ptr<CArticleDocument> document;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_STATUS_TEXT)
            delete reinterpret_cast<CString*>(lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class StoreReference : public CReference {
public:
    StoreReference(DWORD location, DWORD blocks) { SetRomLocation(100900, location, blocks); }
    CString GetFileName() override { return "D:\\INFO_DAT\\ov.dat"; }
};

struct Scene {
    ov::testing::UiDesktop desk;
    ov::testing::DriveFixture drives;
    std::unique_ptr<ov::testing::FakeLocator> locator;
    Host host;
    CArticleTextPane pane;
    long characters = 0;
    bool ok = false;

    Scene() {
        desk.Open(1024, 768);
        locator = std::make_unique<ov::testing::FakeLocator>("D:\\INFO_DAT\\");
        ov::articles::Services().log = [](const std::string& line) {
            std::fprintf(stderr, "bench_textpane: %s\n", line.c_str());
        };
        DocumentServices().createReference = [](long rin) { return new CReference(rin, ""); };
        const ArticleSource article = LongArticle();
        for (const SectionSource& s : article.sections)
            for (const ParagraphSource& p : s.paragraphs)
                characters += static_cast<long>(p.text.size());
        const ArticleDiscResult disc = WriteArticleDisc({article}, drives.discRoot() + "/INFO_DAT");
        auto* ref = new StoreReference(static_cast<DWORD>(disc.links[0].location),
                                       static_cast<DWORD>(disc.links[0].blockCount));
        auto* hits = new CHitList;
        for (int s = 0; s < 200; s += 3)
            hits->Add(CTextLocation(s, 30, 8));
        ref->SetPositionList(hits);
        host.document = std::make_unique<CArticleDocument>();
        ok = host.document->Load(ref) &&
             host.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "bench", WS_POPUP | WS_VISIBLE,
                           CRect(0, 0, 1024, 768), nullptr, 0) &&
             pane.Create(CRect(320, 70, 1014, 768), &host, 1);
        desk.app->m_pMainWnd = &host;
        pane.ShowWindow(SW_SHOW);
        desk.Run();
    }
    ~Scene() {
        desk.Run();
        pane.DestroyWindow();
        host.DestroyWindow();
        host.document.reset();
        desk.app->m_pMainWnd = &desk.frame;
        locator.reset();
        DocumentServices() = {};
        desk.Close();
    }
    // Laid out anew from the start, nothing drawn.
    void Reset() {
        pane.ResetForArticle();
        desk.Run();
    }
    long TextLines() const {
        long n = 0;
        for (int i = 0; i < pane.GetLineCount(); ++i)
            n += pane.GetLine(i).IsText() && pane.GetLine(i).length > 0;
        return n;
    }
    long LaidOutCharacters() const {
        long n = 0;
        for (int i = 0; i < pane.GetLineCount(); ++i)
            if (pane.GetLine(i).IsText())
                n += static_cast<long>(pane.GetLine(i).length);
        return n;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void FormatFirst7Sections(benchmark::State& st) {
    Scene& s = TheScene();
    if (!s.ok)
        return st.SkipWithError("no article");
    for (auto _ : st) {
        st.PauseTiming();
        s.pane.ResetForArticle();
        st.ResumeTiming();
        s.pane.FormatSections(TRUE, FALSE, -1);
    }
    st.counters["lines"] = s.pane.GetLineCount();
}

void OpenToFirstPaint(benchmark::State& st) {
    Scene& s = TheScene();
    if (!s.ok)
        return st.SkipWithError("no article");
    for (auto _ : st) {
        st.PauseTiming();
        // What an open leaves: the pane reset, its messages not yet run (running
        // them would paint, and so lay out, before the clock starts).
        s.desk.Run();
        s.pane.ResetForArticle();
        if (s.pane.GetFormattedSections() != 0)
            return st.SkipWithError("laid out before the paint was asked for");
        st.ResumeTiming();
        s.pane.Invalidate(FALSE);
        s.pane.UpdateWindow();
        if (s.pane.GetFormattedSections() != 7)
            return st.SkipWithError("laid out before the paint");
    }
    st.counters["sections"] = s.pane.GetFormattedSections();
}

void IdleStep(benchmark::State& st) {
    Scene& s = TheScene();
    if (!s.ok)
        return st.SkipWithError("no article");
    s.Reset();
    s.pane.FormatSections(TRUE, FALSE, -1);
    double slowest = 0;
    for (auto _ : st) {
        if (s.pane.GetFormattedSections() >= 200) {
            st.PauseTiming();
            s.pane.ResetForArticle();
            s.pane.FormatSections(TRUE, FALSE, -1);
            st.ResumeTiming();
        }
        // The tenth-call step: the data folder looked for, one section laid out.
        const int before = s.pane.GetFormattedSections();
        const auto t0 = std::chrono::steady_clock::now();
        s.pane.OnIdle(5);
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - t0)
                                        .count());
        if (s.pane.GetFormattedSections() != before + 1)
            return st.SkipWithError("the idle step laid out no section");
    }
    // The goal is for every step: a section with a picture decodes it.
    st.counters["slowest_ms"] = slowest;
}

void FormatWholeArticle(benchmark::State& st) {
    Scene& s = TheScene();
    if (!s.ok)
        return st.SkipWithError("no article");
    long long calls = 0;
    for (auto _ : st) {
        st.PauseTiming();
        s.pane.ResetForArticle();
        const long long before = s.pane.GetExtentCalls();
        st.ResumeTiming();
        s.pane.FormatSections(TRUE, FALSE, 200);
        calls = s.pane.GetExtentCalls() - before;
    }
    const long laidOut = s.LaidOutCharacters();
    st.counters["lines"] = s.pane.GetLineCount();
    st.counters["text_lines"] = static_cast<double>(s.TextLines());
    st.counters["extents/char"] = static_cast<double>(calls) / static_cast<double>(laidOut);
    st.SetItemsProcessed(st.iterations() * laidOut);
}

// A line of text as both layouts give it: section, offset in the section and length.
struct TextLine {
    int section;
    long offset;
    long length;
    bool operator==(const TextLine&) const = default;
};

// Lines broken after the last space that fits, over every paragraph of the
// article; widthOf(section, its number, position, character) gives a
// character's width. The lines go into *table when it is given (the timed
// runs give none, and compile without the recording).
template <class WidthOf, class Table = std::nullptr_t>
void BreakLines(CArticleDocument& doc, int width, WidthOf widthOf, long long& lines,
                long long& laidOut, Table table = nullptr) {
    constexpr bool record = !std::is_same_v<Table, std::nullptr_t>;
    lines = laidOut = 0;
    for (int n = 0; n < doc.GetSectionCount(); ++n) {
        std::unique_ptr<CArticleSection> section(doc.GetSection(n));
        for (int p = 0; p < section->GetParagraphCount(); ++p) {
            std::unique_ptr<CParagraph> para(section->GetParagraph(p));
            const char* text = para->GetTextPosition();
            const long length = static_cast<long>(para->GetTextLength());
            const long start = static_cast<long>(text - section->GetText());
            long lineStart = 0, lastSpace = -1;
            int x = 0;
            for (long i = 0; i < length; ++i) {
                x += widthOf(*section, n, start + i, text[i]);
                if (text[i] == ' ')
                    lastSpace = i;
                if (x > width && lastSpace > lineStart) {
                    ++lines;
                    if constexpr (record)
                        table->push_back({n, start + lineStart, lastSpace + 1 - lineStart});
                    lineStart = lastSpace + 1;
                    i = lastSpace;
                    x = 0;
                }
            }
            if constexpr (record)
                if (length > lineStart)
                    table->push_back({n, start + lineStart, length - lineStart});
            laidOut += length;
            ++lines;
        }
    }
}

long RunLength(WORD w) {
    return (w & 1) ? (w >> 5) : (w >> 1);
}

int PeerWidth(const CRect& client) {
    return std::max<int>(client.right - 12, 300);
}

// The pane's lines that hold text, the whole article laid out.
std::vector<TextLine> OurTextLines(Scene& s) {
    s.pane.ResetForArticle();
    s.pane.FormatSections(TRUE, FALSE, 200);
    std::vector<TextLine> lines;
    for (int i = 0; i < s.pane.GetLineCount(); ++i) {
        const TextLineRecord& r = s.pane.GetLine(i);
        if (r.IsText() && r.length > 0)
            lines.push_back({r.section, static_cast<long>(r.offset), static_cast<long>(r.length)});
    }
    return lines;
}

// A figure beside a peer means nothing unless both broke the text into the
// same lines: a peer's table that differs from the pane's stops the run.
void ExpectSameLines(Scene& s, const char* peer, const std::vector<TextLine>& theirs) {
    const std::vector<TextLine> ours = OurTextLines(s);
    s.Reset();
    if (ours == theirs)
        return;
    size_t i = 0;
    while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i])
        ++i;
    auto show = [&](const std::vector<TextLine>& t) {
        return i < t.size() ? std::to_string(t[i].section) + ":" + std::to_string(t[i].offset) +
                                  "+" + std::to_string(t[i].length)
                            : std::string("none");
    };
    std::fprintf(stderr,
                 "bench_textpane: %s breaks the article into %zu text lines, the pane into %zu; "
                 "text line %zu is %s there and %s in the pane\n",
                 peer, theirs.size(), ours.size(), i, show(theirs).c_str(), show(ours).c_str());
    std::exit(1);
}

// The peer: every character measured on its own, in the same fonts on the
// same layout context.
void MeasureEveryCharacter(benchmark::State& st) {
    Scene& s = TheScene();
    if (!s.ok)
        return st.SkipWithError("no article");
    CRect client;
    s.pane.GetClientRect(&client);
    long long calls = 0, lines = 0, laidOut = 0;
    auto pass = [&](auto table) {
        CClientDC dc(&s.pane);
        calls = 0;
        BreakLines(
            *s.host.document, PeerWidth(client),
            [&](CArticleSection& section, int, long at, const char& c) {
                long runStart = 0;
                for (int run = 0; run < section.GetRunCount(); ++run) {
                    const WORD w = section.GetRun(run);
                    if (at < runStart + RunLength(w)) {
                        dc.SelectObject(s.pane.GetRunFont(w));
                        break;
                    }
                    runStart += RunLength(w);
                }
                ++calls;
                return static_cast<int>(dc.GetTextExtent(&c, 1).cx);
            },
            lines, laidOut, table);
        dc.SelectObject(s.pane.GetFont(0));
    };
    for (auto _ : st)
        pass(nullptr);
    std::vector<TextLine> table;
    pass(&table);
    ExpectSameLines(s, "measuring every character", table);
    st.counters["lines"] = static_cast<double>(lines);
    st.counters["text_lines"] = static_cast<double>(table.size());
    st.counters["extents/char"] = static_cast<double>(calls) / static_cast<double>(laidOut);
    st.SetItemsProcessed(st.iterations() * laidOut);
}

// The peer a layout written today would be: the same line breaking over a
// width table per font (its 256 extents measured once, before the clock).
void WidthTablePerFont(benchmark::State& st) {
    Scene& s = TheScene();
    if (!s.ok)
        return st.SkipWithError("no article");
    CRect client;
    s.pane.GetClientRect(&client);
    CClientDC dc(&s.pane);
    std::vector<std::pair<CFont*, std::vector<int>>> tables;
    auto tableOf = [&](CFont* font) -> const std::vector<int>& {
        for (auto& t : tables)
            if (t.first == font)
                return t.second;
        dc.SelectObject(font);
        std::vector<int> w(256);
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            w[static_cast<size_t>(c)] = dc.GetTextExtent(&ch, 1).cx;
        }
        tables.emplace_back(font, std::move(w));
        return tables.back().second;
    };
    for (int n = 0; n < 16; ++n)
        tableOf(s.pane.GetRunFont(static_cast<WORD>(n << 1 | 1)));
    tableOf(s.pane.GetRunFont(0));
    long long lines = 0, laidOut = 0;
    auto pass = [&](auto table) {
        // The run of the character: on from the last one, or back after a
        // line went back to its last space.
        int current = -1;
        int run = 0;
        long runStart = 0;
        const std::vector<int>* widths = nullptr;
        BreakLines(
            *s.host.document, PeerWidth(client),
            [&](CArticleSection& section, int number, long at, const char& c) {
                const int runs = section.GetRunCount();
                bool moved = current != number;
                if (moved) {
                    current = number;
                    run = 0;
                    runStart = 0;
                }
                while (at < runStart && run > 0) {
                    runStart -= RunLength(section.GetRun(--run));
                    moved = true;
                }
                while (run + 1 < runs && at >= runStart + RunLength(section.GetRun(run))) {
                    runStart += RunLength(section.GetRun(run++));
                    moved = true;
                }
                if (moved || !widths)
                    widths = &tableOf(s.pane.GetRunFont(runs > 0 ? section.GetRun(run) : 0));
                return (*widths)[static_cast<unsigned char>(c)];
            },
            lines, laidOut, table);
    };
    for (auto _ : st)
        pass(nullptr);
    std::vector<TextLine> table;
    pass(&table);
    dc.SelectObject(s.pane.GetFont(0));
    ExpectSameLines(s, "the width-table layout", table);
    st.counters["lines"] = static_cast<double>(lines);
    st.counters["text_lines"] = static_cast<double>(table.size());
    st.SetItemsProcessed(st.iterations() * laidOut);
}

void FullPaintWithHitsAndSelection(benchmark::State& st) {
    Scene& s = TheScene();
    if (!s.ok)
        return st.SkipWithError("no article");
    s.Reset();
    s.pane.Invalidate(FALSE);
    s.pane.UpdateWindow();
    // A picture's band in view, and everything selected: every layer draws every line.
    s.pane.Scroll(SB_THUMBTRACK, 20 * s.pane.GetLineHeight());
    s.pane.ToggleSelectAll();
    s.desk.Run();
    for (auto _ : st) {
        s.pane.Invalidate(FALSE);
        s.pane.UpdateWindow();
    }
    s.pane.ClearSelection();
}

void ScrollOneLine(benchmark::State& st) {
    Scene& s = TheScene();
    if (!s.ok)
        return st.SkipWithError("no article");
    s.Reset();
    s.pane.Invalidate(FALSE);
    s.pane.UpdateWindow();
    s.pane.Scroll(SB_THUMBTRACK, 40 * s.pane.GetLineHeight());
    s.desk.Run();
    bool down = true;
    for (auto _ : st) {
        s.pane.Scroll(down ? SB_LINEDOWN : SB_LINEUP, 0);
        down = !down;
    }
}

} // namespace

BENCHMARK(FormatFirst7Sections)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenToFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleStep)->Unit(benchmark::kMillisecond);
BENCHMARK(FormatWholeArticle)->Unit(benchmark::kMillisecond);
BENCHMARK(MeasureEveryCharacter)->Unit(benchmark::kMillisecond);
BENCHMARK(WidthTablePerFont)->Unit(benchmark::kMillisecond);
BENCHMARK(FullPaintWithHitsAndSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollOneLine)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "The article text pane with a 200-section article: the first 7 sections laid "
                     "out on opening (and with the first paint), an idle step, the whole article "
                     "laid out, a full paint with hits and a selection, a one-line scroll with its "
                     "repaint; text-extent calls per laid-out character.",
         .peers =
             "The same article broken into lines by measuring every character with the layer's "
             "text extent, and by a width table of 256 extents measured once per font; each "
             "peer's text lines are checked against the pane's (the run stops if they differ).",
         .knobs = {}});
}
