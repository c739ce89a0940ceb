// The pane as a reader meets it on the headless desktop: an article of the
// sample disc read, scrolled, a word dragged out and copied, a link clicked,
// Find Next wrapping; and pictures of corpus articles at each screen class.
#include <cstring>

#include "articles/textpane/tests/TextPaneFixture.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/GifWriter.h"
#include "authoring/articles/PictureDrawing.h"
#include "core/mainwin/Messages.h"
#include "platform/screen/headless_screen.h"
#include "testing/temp_dir.h"
#include "ui/dib/Dib.h"

using namespace ov::testing;

namespace {

// The hits of a word in the article's sections: what a search for it gives.
CHitList* HitsOf(const char* word, int sections, const ov::authoring::ArticleSource& a) {
    auto* hits = new CHitList;
    for (int s = 0; s < sections && s < static_cast<int>(a.sections.size()); ++s) {
        std::string text;
        for (const auto& p : a.sections[static_cast<size_t>(s)].paragraphs)
            if (p.type != 3)
                text += p.text;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            hits->Add(CTextLocation(s, static_cast<long>(at), static_cast<int>(strlen(word))));
    }
    return hits;
}

ov::authoring::ArticleSource CorpusArticle(long rin) {
    for (auto& a : ov::authoring::ReadCorpus(OV_ARTICLE_CORPUS))
        if (static_cast<long>(a.rin) == rin)
            return a;
    return {};
}

} // namespace

TEST_F(TextPaneTest, ReadingAnArticleOfTheSampleDisc) {
    LoadFromSampleDisc(100033, HitsOf("columns", 6, CorpusArticle(100033)));
    host.findActive = TRUE;
    MakeWindowPane();
    Show();
    EXPECT_GT(TextPaneProbe::PictureCount(*pane), 1);
    EXPECT_EQ(TextPaneProbe::LeadPicture(*pane), 2000461);
    // Opened at the first hit, a quarter page down (here: the top, it is early).
    const int top = pane->GetTopLine();

    // Scrolled by keys.
    pane->SetFocus();
    desk.Screen().InjectKey(VK_NEXT, true);
    desk.Screen().InjectKey(VK_NEXT, false);
    desk.Run();
    EXPECT_GT(pane->GetTopLine(), top);

    // A word dragged out and copied with Ctrl+C.
    CClientDC dc(pane.get());
    int line = pane->GetTopLine();
    // A line of plain text (centred text is copied with the spaces that centre it).
    while (line < pane->GetLineCount() &&
           (pane->GetLine(line).length < 20 || pane->GetLine(line).x != 0))
        ++line;
    ASSERT_LT(line, pane->GetLineCount());
    const TextLineRecord& r = pane->GetLine(line);
    std::unique_ptr<CArticleSection> section(host.document->GetSection(r.section));
    const char* text = section->GetText();
    long word = static_cast<long>(r.offset);
    while (text[word] == ' ')
        ++word;
    int x = 1;
    while (pane->DrawTextLine(&dc, line, x, section.get()) < word)
        ++x;
    const int y = (line - pane->GetTopLine()) * pane->GetLineHeight() + 8;
    const CPoint from = OnDesktop(CPoint(x + 1, y));
    desk.Screen().InjectMouseMove(from.x, from.y);
    desk.Screen().InjectMouseButton(from.x, from.y, 0, true);
    desk.Screen().InjectMouseMove(from.x + 1, from.y);
    desk.Screen().InjectMouseMove(from.x + 2, from.y);
    desk.Screen().InjectMouseButton(from.x + 2, from.y, 0, false);
    desk.Run();
    long end = word;
    while (text[end + 1] != ' ' && end + 1 < static_cast<long>(r.offset + r.length))
        ++end;
    const std::string expected(text + word, static_cast<size_t>(end - word + 1));
    std::unique_ptr<CString> selected(pane->GetSelectedText(-1));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(std::string(*selected), expected);
    desk.Screen().InjectKey(VK_CONTROL, true);
    desk.Screen().InjectKey('C', true);
    desk.Screen().InjectKey('C', false);
    desk.Screen().InjectKey(VK_CONTROL, false);
    desk.Run();
    EXPECT_EQ(desk.Screen().GetClipboardText().value_or(""), expected);
    desk.Screen().SavePng("reading_selected.png");

    // A quick drag: the first move the pane sees is already words away; the
    // selection still starts where the button went down.
    pane->ClearSelection();
    desk.Screen().InjectMouseButton(from.x, from.y, 0, true);
    desk.Screen().InjectMouseMove(from.x + 60, from.y);
    desk.Screen().InjectMouseButton(from.x + 60, from.y, 0, false);
    desk.Run();
    selected.reset(pane->GetSelectedText(-1));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(std::string(*selected).rfind(expected, 0), 0u) << std::string(*selected);
    EXPECT_GT(selected->GetLength(), static_cast<int>(expected.size()));

    // A link clicked: the window hears of it.
    pane->Scroll(SB_THUMBTRACK, 0);
    desk.Run();
    desk.Advance(1000);
    ASSERT_GT(TextPaneProbe::HotAreaCount(*pane), 0);
    const CPoint link = OnDesktop(TextPaneProbe::HotArea(*pane, 0).CenterPoint());
    desk.Screen().InjectMouseMove(link.x, link.y);
    desk.Screen().InjectClick(link.x, link.y);
    desk.Run();
    const auto opens = host.Received(WM_OV_OPEN_REFERENCE);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].text, "ov://100001");

    // Find Next to the last hit and round again.
    host.Forget();
    std::string last;
    for (int i = 0; i < 40 && last.empty(); ++i) {
        pane->FindNext();
        desk.Run();
        const auto status = host.Received(WM_OV_STATUS_TEXT);
        if (!status.empty())
            last = status.back().text;
    }
    EXPECT_EQ(last, "Find Next passed the end of the article");
    const TextLineRecord& shown = pane->GetLine(pane->GetTopLine());
    EXPECT_LE(shown.section, 1); // back at the first hit, near the top
}

TEST_F(TextPaneTest, EveryPictureOfTheCorpusReadsBackAsItWasDrawn) {
    int pictures = 0;
    for (const auto& entry :
         std::vector<std::string>{"columns", "cooling", "hardness", "cube", "layers"}) {
        const ov::authoring::IndexedPicture drawn =
            ov::authoring::DrawPicture(ov::testing::ReadHostFile(std::string(OV_ARTICLE_CORPUS) +
                                                                 "/pictures/" + entry + ".pic"));
        const std::vector<uint8_t> gif = ov::authoring::WriteGif(drawn);
        CDib dib(gif.data(), static_cast<UINT>(gif.size()));
        ASSERT_NE(dib.GetHeader(), nullptr) << entry;
        ASSERT_EQ(dib.GetWidth(), drawn.width);
        ASSERT_EQ(dib.GetHeight(), drawn.height);
        const int stride = (drawn.width + 3) & ~3;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x) {
                // Bottom-up rows.
                const BYTE index = dib.GetBits()[(drawn.height - 1 - y) * stride + x];
                const auto& want =
                    drawn.colours[drawn.pixels[static_cast<size_t>(y) * drawn.width + x]];
                const RGBQUAD got = dib.GetColorTable()[index];
                ASSERT_EQ((std::array<uint8_t, 3>{got.rgbRed, got.rgbGreen, got.rgbBlue}), want)
                    << entry << " at " << x << "," << y;
            }
        ++pictures;
    }
    EXPECT_EQ(pictures, 5);
}

namespace {

class ScreenClassTest : public TextPaneTest, public ::testing::WithParamInterface<SIZE> {
protected:
    SIZE ScreenSize() const override { return GetParam(); }
};

} // namespace

TEST_P(ScreenClassTest, CorpusArticlesAsTheReaderSeesThem) {
    host.neighbours.thumbnails = nullptr; // as in the program today: no thumbnails yet
    for (long rin : {100033L, 100034L, 100036L, 100037L}) {
        LoadFromSampleDisc(rin);
        if (!pane)
            MakeWindowPane();
        Show();
        host.Invalidate(FALSE);
        desk.Run();
        ASSERT_GT(pane->GetLineCount(), 10) << rin;
        // Something of every kind of text is on the first page.
        const std::string name =
            "article_" + std::to_string(rin) + "_w" + std::to_string(GetParam().cx) + ".png";
        EXPECT_TRUE(desk.Screen().SavePng(name));
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, ScreenClassTest, OV_SCREEN_CLASSES, ScreenClassName);
