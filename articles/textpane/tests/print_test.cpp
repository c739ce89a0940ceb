// Printing the article: pages with their heading, title and footer, the
// page limit, the parts, highlighted words underlined, and a long article
// through PDF that loses no line.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "articles/notes/HiliteRecordSet.h"
#include "articles/textpane/tests/TextPaneFixture.h"
#include "platform/print/print.h"
#include "testing/temp_dir.h"

using namespace ov::testing;

namespace {

// An article of n sections, each of `lines` short paragraphs "s<section> p<paragraph> words".
std::string Sections(int n, int paragraphs) {
    // Both numbers count from 0, so Sections(2, 1) holds "s0p0 alpha beta" under "Part 0" and
    // "s1p0 alpha beta" under "Part 1". The blank line after each text ends its paragraph.
    std::string a = "rin: 100900\nedition: 2001\ntitle: Long Case\n";
    for (int s = 0; s < n; ++s) {
        a += "section: Part " + std::to_string(s) + "\n";
        for (int p = 0; p < paragraphs; ++p)
            a += "s" + std::to_string(s) + "p" + std::to_string(p) + " alpha beta\n\n";
    }
    return a;
}

// Prints through a recording printer that keeps each document as pages of text runs. PrintPart
// sends the pane its print command with a prepared dialog answer, and Find looks up runs on a
// recorded page.
class PrintTest : public TextPaneTest {
protected:
    void SetUp() override {
        TextPaneTest::SetUp();
        recorder = std::make_unique<pl::print::RecordingPrinter>();
    }
    void TearDown() override {
        // A null value removes the key, so a limit set by one test does not reach the next. This
        // needs the application, and so comes before the base TearDown.
        for (const char* key : {"LPL", "MP", "DGP"})
            desk.app->COVAppServices::WriteProfileString("Orvalen 2001", key, nullptr);
        recorder.reset();
        TextPaneTest::TearDown();
    }
    void Open(const std::string& article) {
        LoadText(article);
        MakePane(500, 300);
        Show();
    }
    const pl::print::Document* PrintPart(UINT part, pl::print::PrintDialogAnswer answer = {}) {
        // The count tells a new document from an older one: when nothing is printed the result is
        // null, not the previous print.
        const size_t before = recorder->Documents().size();
        // The answer must be waiting before the command is sent, because the dialog comes up while
        // the command is handled.
        pl::print::AnswerNextPrintDialog(answer);
        pane->SendMessage(WM_OV_PRINT_PART, 0, static_cast<LPARAM>(part));
        desk.Run();
        // Points into the recorder's own list, so callers take what they need before they print
        // again.
        return recorder->Documents().size() > before ? &recorder->Documents().back() : nullptr;
    }
    static std::vector<const pl::print::TextItem*> Find(const pl::print::Page& page,
                                                        const std::string& text) {
        // A run must match as a whole, blanks included: "One" does not find "One ". The pointers
        // refer to the page's items and last no longer than the page.
        std::vector<const pl::print::TextItem*> out;
        for (const pl::print::TextItem* t : page.Texts())
            if (t->run.text == text)
                out.push_back(t);
        return out;
    }
    std::unique_ptr<pl::print::RecordingPrinter> recorder;
};

} // namespace

TEST_F(PrintTest, TheWholeArticleHasItsHeadingFromPageTwo) {
    Open(Sections(1, 120));
    const pl::print::Document* doc = PrintPart(CArticleTextPane::kPrintAll);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->name, "Orvalen Multimedia Encyclopedia Article");
    ASSERT_GE(doc->pages.size(), 2u);
    for (size_t i = 0; i < doc->pages.size(); ++i) {
        EXPECT_EQ(Find(doc->pages[i], "Printed from Orvalen").size(), 1u);
        EXPECT_EQ(Find(doc->pages[i], "From Orvalen").size(), 1u);
        ASSERT_EQ(Find(doc->pages[i], "LONG CASE").size(), 1u);
    }
    const pl::print::TextItem* first = Find(doc->pages[0], "LONG CASE")[0];
    const pl::print::TextItem* second = Find(doc->pages[1], "LONG CASE")[0];
    // lfHeight is negative when it gives a character height, so sizes are compared without their
    // sign.
    EXPECT_GT(std::abs(first->run.font.lfHeight), std::abs(second->run.font.lfHeight));
    EXPECT_EQ(second->run.font.lfWeight, 700);
    EXPECT_TRUE(Find(doc->pages[0], "Page 1").empty());
    // Index 1 is the second page, the first to carry a number.
    for (size_t i = 1; i < doc->pages.size(); ++i)
        EXPECT_EQ(Find(doc->pages[i], "Page " + std::to_string(i + 1)).size(), 1u);
    // Every paragraph printed once, in order over the two pages.
    int seen = 0;
    // `seen` moves on only when the next expected paragraph turns up. Were s0p7 missing or out of
    // its place, the count would stick at 7 or stop short of 120.
    for (const pl::print::Page& page : doc->pages)
        for (const pl::print::TextItem* t : page.Texts())
            if (t->run.text == "s0p" + std::to_string(seen) + " alpha beta")
                ++seen;
    EXPECT_EQ(seen, 120);
}

TEST_F(PrintTest, ThePageLimit) {
    Open(Sections(1, 220));
    const pl::print::Document* all = PrintPart(CArticleTextPane::kPrintAll);
    ASSERT_NE(all, nullptr);
    // Copied now, because the prints below add to the recorder's list.
    const size_t whole = all->pages.size();
    ASSERT_GE(whole, 4u);
    struct Case {
        const char* lpl;
        const char* mp;
        size_t pages;
    } const cases[] = {{"y", nullptr, 1}, {"Y", "3", 3}, {"y", "0", 1}, {"n", "1", whole}};
    for (const Case& c : cases) {
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "LPL", c.lpl);
        desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "MP", c.mp);
        const pl::print::Document* doc = PrintPart(CArticleTextPane::kPrintAll);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->pages.size(), c.pages)
            << (c.lpl ? c.lpl : "-") << " " << (c.mp ? c.mp : "-");
    }
}

TEST_F(PrintTest, TheCurrentPageAndSection) {
    Open(Sections(3, 10));
    // The top line of the pane in section 1.
    int line = 0;
    while (line < pane->GetLineCount() && pane->GetLine(line).section != 1)
        ++line;
    // The scroll position is in pixels, so the line number is multiplied by the line height.
    pane->Scroll(SB_THUMBPOSITION, static_cast<UINT>(line * pane->GetLineHeight()));
    desk.Run();
    ASSERT_EQ(pane->GetLine(pane->GetTopLine()).section, 1);
    const pl::print::Document* page = PrintPart(CArticleTextPane::kPrintPage);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->pages.size(), 1u);
    EXPECT_TRUE(Find(page->pages[0], "s0p0 alpha beta").empty());
    EXPECT_EQ(Find(page->pages[0], "s1p0 alpha beta").size(), 1u);
    // The page starts at the pane's top line and runs on past the end of section 1, so the last
    // paragraph of section 2 is on it too.
    EXPECT_EQ(Find(page->pages[0], "s2p9 alpha beta").size(), 1u);
    const pl::print::Document* section = PrintPart(CArticleTextPane::kPrintSection);
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(Find(section->pages[0], "s1p9 alpha beta").size(), 1u);
    // Unlike the page, the section stops at its own end.
    EXPECT_TRUE(Find(section->pages[0], "s2p0 alpha beta").empty());
}

TEST_F(PrintTest, TheSelectionPrintsTheParagraphsItTouches) {
    Open(Sections(1, 5));
    // From inside paragraph 1 to inside paragraph 2.
    std::unique_ptr<CArticleSection> s(host.document->GetSection(0));
    const std::string text(s->GetText(), static_cast<size_t>(s->GetTextLength()));
    // Skips "p1 " to land on the "a" of "alpha". Both ends lie inside their paragraphs, yet each
    // paragraph is expected whole.
    const long from = static_cast<long>(text.find("p1 alpha")) + 3;
    const long to = static_cast<long>(text.find("p2 alpha")) + 3;
    TextPaneProbe::Select(*pane, 0, from, 0, to);
    const pl::print::Document* doc = PrintPart(CArticleTextPane::kPrintSelection);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(Find(doc->pages[0], "s0p0 alpha beta").empty());
    EXPECT_EQ(Find(doc->pages[0], "s0p1 alpha beta").size(), 1u);
    EXPECT_EQ(Find(doc->pages[0], "s0p2 alpha beta").size(), 1u);
    EXPECT_TRUE(Find(doc->pages[0], "s0p3 alpha beta").empty());
}

TEST_F(PrintTest, AHighlightedWordPrintsUnderlined) {
    Open(OneSection("One two three."));
    // The last argument is one less than the word's length: 4 + 2 = 6 is the offset of the "o"
    // that ends "two".
    StoreMark(0, 4, 2); // "two"
    const pl::print::Document* doc = PrintPart(CArticleTextPane::kPrintAll);
    ASSERT_NE(doc, nullptr);
    // The highlight splits the line into three runs, "One ", "two" and " three.", with the blanks
    // left to the outer ones.
    ASSERT_EQ(Find(doc->pages[0], "two").size(), 1u);
    EXPECT_TRUE(Find(doc->pages[0], "two")[0]->run.font.lfUnderline);
    ASSERT_EQ(Find(doc->pages[0], "One ").size(), 1u);
    EXPECT_FALSE(Find(doc->pages[0], "One ")[0]->run.font.lfUnderline);
    EXPECT_EQ(Find(doc->pages[0], " three.").size(), 1u);
}

TEST_F(PrintTest, ACancelledDialogPrintsNothing) {
    Open(OneSection("One two three."));
    pl::print::PrintDialogAnswer cancel;
    cancel.result = IDCANCEL;
    EXPECT_EQ(PrintPart(CArticleTextPane::kPrintAll, cancel), nullptr);
}

TEST_F(PrintTest, ALongArticleThroughPdfLosesNoLine) {
    // 200 sections of 3 paragraphs: far more than a page buffer's worth.
    Open(Sections(200, 3));
    TempDir scratch;
    const std::string pdf = scratch / "article.pdf";
    pl::print::PrintDialogAnswer answer;
    // This printer writes to the file named in the answer, so the test reads that file and ignores
    // what PrintPart returns.
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    PrintPart(CArticleTextPane::kPrintAll, answer);
    const std::string txt = pdf + ".txt";
    // Needs pdftotext on the search path; a non-zero status ends the test before the text is read.
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int s = 0; s < 200; ++s)
        for (int p = 0; p < 3; ++p) {
            // The leading "s" keeps section 1 from being found inside "s11p0", so each of the 600
            // paragraphs is looked for by its own label.
            const std::string want = "s" + std::to_string(s) + "p" + std::to_string(p) + " alpha";
            ASSERT_NE(text.find(want), std::string::npos) << want;
        }
}
