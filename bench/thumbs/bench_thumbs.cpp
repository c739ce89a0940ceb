// The mini-article view laying out 1,000 and 5,000 words (its own way: every
// word measured with the font) beside a layout that measures the 256
// characters of each font once and breaks the same words by the same rule;
// and a page of 40 thumbnails made through the factory, first lines and
// pictures read from the main database and the graphic records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "bench/bench_main.h"
#include "core/data/Reference.h"
#include "core/data/XDatabase.h"
#include "media/thumbs/MiniArtThumb.h"
#include "media/thumbs/ThumbnailFactory.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"

namespace {

// Pieces come in a fixed cycle of 16, so equal counts give equal text for both layouts; 1,000
// words are 62 full cycles and the first 8 pieces. Each piece ends in a space, which keeps
// neighbours apart.
std::string Words(int n) {
    static const char* const words[] = {"the ",         "Moon ", "orbits ",  "Earth ",
                                        "<B>once</B> ", "in ",   "about ",   "twenty-seven ",
                                        "days; ",       "its ",  "surface ", "<I>shows</I> ",
                                        "craters, ",    "seas ", "and ",     "mountains. "};
    std::string text;
    for (int i = 0; i < n; ++i)
        text += words[i % 16];
    return text;
}

struct LayoutScene {
    ov::testing::UiDesktop desk;
    CWnd pane;
    std::unique_ptr<CMiniArtThumb> view;
    explicit LayoutScene(int words) {
        desk.Open(1024, 768);
        pane.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE,
                      CRect(0, 0, 600, 700), &desk.frame, 0);
        view = std::make_unique<CMiniArtThumb>(TRUE);
        // Hidden: the layout's own repaint is not part of what is measured.
        view->Create(WS_CHILD | WS_VSCROLL, CRect(0, 0, 400, 600), &pane);
        view->SetText(Words(words).c_str(), FALSE, nullptr);
        desk.Run();
    }
    // Windows go child first: the view, its pane, then the desktop whose frame is the pane's
    // parent. Members are destroyed only after this body, which would be too late for desk.Close.
    ~LayoutScene() {
        view.reset();
        pane.DestroyWindow();
        desk.Close();
    }
};

void MiniArticleLayout(benchmark::State& state) {
    LayoutScene s(static_cast<int>(state.range(0)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.view->LayoutWords(400, 600, FALSE, &dc));
    state.counters["lines"] = s.view->GetLineCount();
}

// Whether the view's lines are the ones the width table gives: each word
// after a line's first fits after the words before it, and a line's next
// word would not have fitted.
bool SameLines(const CMiniArtThumb& view, const std::vector<MiniArtWord>& words,
               const int (&widths)[4][256], double limit, int lines) {
    if (view.GetLineCount() != lines)
        return false;
    // From kManyWords words on, all the text is measured in font 0. Below that, a word that opens
    // or closes a tag sets the font, which holds for the words after it; italic wins over bold.
    // WidthTableLayout makes the same choice, and the two must stay alike.
    const bool many = words.size() >= CMiniArtThumb::kManyWords;
    std::vector<int> width;
    int font = 0;
    for (const MiniArtWord& w : words) {
        if (!many && (w.opened || w.closed))
            font = (w.attributes & kMiniItalicOn) ? 2 : (w.attributes & kMiniBoldOn) ? 1 : 0;
        int sum = 0;
        for (const char* p = w.text; *p; ++p)
            sum += widths[font][static_cast<unsigned char>(*p)];
        width.push_back(sum);
    }
    int next = 0;
    for (int n = 0; n < lines; ++n) {
        const auto [first, last] = view.GetLine(n);
        // Lines must follow on without gap or overlap and hold at least one word. The bound on
        // last also keeps the width look-ups inside the vector.
        if (first != next || last < first || last >= static_cast<int>(words.size()))
            return false;
        // The first word gets no limit check, since a word wider than the whole line still has to
        // stand somewhere.
        int x = CMiniArtThumb::kLeftMargin + width[static_cast<size_t>(first)];
        for (int i = first + 1; i <= last; ++i) {
            x += width[static_cast<size_t>(i)];
            if (limit < x)
                return false;
        }
        next = last + 1;
        // x still holds the full line here, so this catches a line that broke too early. The last
        // line has no next word and skips the test.
        if (next < static_cast<int>(words.size()) &&
            !(limit < x + width[static_cast<size_t>(next)]))
            return false;
    }
    return next == static_cast<int>(words.size());
}

// The same words and the same rule, each word's width summed from a table
// of the font's 256 characters measured once.
void WidthTableLayout(benchmark::State& state) {
    LayoutScene s(static_cast<int>(state.range(0)));
    const std::vector<MiniArtWord> words =
        ParseMiniArtMarkup(Words(static_cast<int>(state.range(0))).c_str());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    int widths[4][256];
    CFont* fonts[4] = {CTextThumb::NormalFont(), CTextThumb::BoldFont(), CTextThumb::ItalicFont(),
                       CTextThumb::UnderlineFont()};
    CFont* old = dc.SelectObject(fonts[0]);
    // The table is filled before the timed loop, so the figure covers adding widths and breaking
    // lines but not the measuring.
    for (int f = 0; f < 4; ++f) {
        dc.SelectObject(fonts[f]);
        for (int c = 1; c < 256; ++c) {
            // Codes from 128 up turn negative where char is signed. The look-ups cast back to
            // unsigned char, so code 233 is stored and read at index 233.
            const char ch = static_cast<char>(c);
            widths[f][c] = dc.GetTextExtent(&ch, 1).cx;
        }
        widths[f][0] = 0;
    }
    dc.SelectObject(old);
    const bool many = words.size() >= CMiniArtThumb::kManyWords;
    CRect client;
    s.view->GetClientRect(&client);
    // A client 400 pixels wide gives a limit of 376 for a long text and 392 for a short one.
    const double limit = client.Width() * (many ? 0.94 : 0.98);
    int lines = 0;
    for (auto _ : state) {
        int x = CMiniArtThumb::kLeftMargin, y = 0, font = 0, start = 0;
        lines = 1;
        for (int i = 0; i < static_cast<int>(words.size()); ++i) {
            const MiniArtWord& w = words[static_cast<size_t>(i)];
            if (!many && (w.opened || w.closed))
                font = (w.attributes & kMiniItalicOn) ? 2 : (w.attributes & kMiniBoldOn) ? 1 : 0;
            int width = 0;
            for (const char* p = w.text; *p; ++p)
                width += widths[font][static_cast<unsigned char>(*p)];
            // A word that ends exactly on the limit stays: with limit 376 and x at 370, a 6-pixel
            // word fits and a 7-pixel one moves down. The test on start keeps an overwide word on
            // the line it begins, so no empty line arises.
            if (limit < x + width && i > start) {
                start = i;
                x = CMiniArtThumb::kLeftMargin;
                y += 16;
                ++lines;
            }
            x += width;
        }
        benchmark::DoNotOptimize(y);
    }
    state.counters["lines"] = lines;
    // Run once after the timing, so that the view holds lines to compare, measured on the same DC
    // as the table.
    s.view->LayoutWords(400, 600, FALSE, &dc);
    if (!SameLines(*s.view, words, widths, limit, lines))
        state.SkipWithError("the two layouts broke the text differently");
}

// A page of 40: 20 article cards and 20 pictures.
void FactoryPageOf40(benchmark::State& state) {
    ov::testing::UiDesktop desk;
    desk.Open(1024, 768);
    {
        // This inner block ends before desk.Close, so the pane, database and disc are gone while
        // the desktop is still open.
        ov::testing::MediaDisc disc;
        ov::testing::WriteCardsAndPictures(disc, 20, 1000100);
        COVDatabase database;
        disc.services.database = &database;
        database.Open();
        CWnd pane;
        pane.CreateEx(0, AfxRegisterWndClass(0), "pane", WS_CHILD | WS_VISIBLE,
                      CRect(0, 0, 1000, 700), &desk.frame, 0);
        CThumbnailFactory factory;
        std::vector<std::unique_ptr<CReference>> refs;
        for (int i = 0; i < 20; ++i) {
            auto article = std::make_unique<CReference>(1000100 + i, "Article");
            article->SetRin(1000100 + i);
            article->SetMediaType(OV_MEDIA_ARTICLE);
            refs.push_back(std::move(article));
            auto picture = std::make_unique<CReference>(3000100 + i, "Picture");
            picture->SetMediaType(OV_MEDIA_PICTURE);
            refs.push_back(std::move(picture));
        }
        size_t made = 0;
        for (auto _ : state) {
            std::vector<std::unique_ptr<CThumbnail>> page;
            for (auto& ref : refs) {
                // The unique_ptr owns the thumbnail at once, so one whose Create fails is freed
                // here and left out of the page. A full page makes the counter 40.
                std::unique_ptr<CThumbnail> t(factory.CreateThumbnail(ref.get()));
                if (t && t->Create(&pane, CPoint(0, 0)))
                    page.push_back(std::move(t));
            }
            made = page.size();
            // Destroying the thumbnails and the factory's idle work stay out of the time. The page
            // is cleared while the pane that its windows were created on still exists.
            state.PauseTiming();
            page.clear();
            factory.OnIdle(0);
            state.ResumeTiming();
        }
        state.counters["made"] = static_cast<double>(made);
        pane.DestroyWindow();
        factory.CloseRecordsets();
        database.Close();
    }
    desk.Close();
}

} // namespace

BENCHMARK(MiniArticleLayout)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(WidthTableLayout)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(FactoryPageOf40)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    return ov::bench::Main(
        argc, argv,
        {.measures = "The mini-article view laying out 1,000 and 5,000 words, and a page of 40 "
                     "thumbnails made through the factory with its database look-ups.",
         .peers = "A layout that measures each font's 256 characters once and breaks the same "
                  "words by the same rule.",
         .knobs = {}});
}
