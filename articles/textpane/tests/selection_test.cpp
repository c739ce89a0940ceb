// The hit test (every character's x maps back to it), word selection by
// the mouse, and the selection as text.
#include "articles/textpane/TextRunCursor.h"
#include "articles/textpane/tests/TextPaneFixture.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/PictureDrawing.h"

using namespace ov::testing;

// Reckons where each character stands by adding up widths from the line's start, and asks
// DrawTextLine, which answers an offset for an x, to find it again. The markup changes fonts
// within a line and the paragraph forms move its start, so a hit test that ignored either would
// miss.
TEST_F(TextPaneTest, EveryCharactersPlaceHitTestsBackToIt) {
    LoadText(OneSection("Plain words, *bold words*, _italic ones_, raised{^2} and lowered{_3} "
                        "marks, a formula {{x² ≤ π⋅r}} and plain text to the end of several lines "
                        "of the pane, with a well-known hyphen.\n\nparagraph: centred\nA CENTRED "
                        "LINE\n\nparagraph: indent 3 1\nAn indented paragraph that wraps onto a "
                        "second line for the hit test."));
    MakePane(320, 400);
    pane->SetFontSize(0);
    Show();
    CClientDC dc(pane.get());
    CArticleDocument& doc = *host.document;
    // The section belongs to the test and has to outlive the loop: the run cursor and the hit
    // tests are handed it.
    std::unique_ptr<CArticleSection> section(doc.GetSection(0));
    const char* text = section->GetText();
    int checked = 0;
    for (int line = 0; line < pane->GetLineCount(); ++line) {
        const TextLineRecord& r = pane->GetLine(line);
        if (r.length == 0)
            continue;
        // Where each character stands, measured in its run's font here.
        int x = r.x;
        // Starts at the run the line record names, so a line that begins in the middle of bold
        // words is measured in bold.
        CTextRunCursor run(section.get(), r.run, static_cast<long>(r.runStart));
        for (DWORD o = r.offset; o < r.offset + r.length; ++o) {
            run.MoveTo(static_cast<long>(o));
            dc.SelectObject(pane->GetRunFont(run.Word()));
            const int w = dc.GetTextExtent(text + o, 1).cx;
            if (text[o] != ' ') {
                EXPECT_EQ(pane->DrawTextLine(&dc, line, x + 1, section.get()), static_cast<int>(o))
                    << "line " << line << " offset " << o;
                ++checked;
            }
            // Spaces are not checked, but their width counts, or the characters after them would
            // be looked for too far left.
            x += w;
        }
        // Right of the text: the last character; at or left of its start: the first.
        EXPECT_EQ(pane->DrawTextLine(&dc, line, x + 50, section.get()),
                  static_cast<int>(r.offset + r.length - 1) -
                      (text[r.offset + r.length - 1] == ' '))
            << "line " << line;
        EXPECT_EQ(pane->DrawTextLine(&dc, line, r.x, section.get()), static_cast<int>(r.offset));
    }
    // Guards against a layout with few or empty lines, which would pass the loop without testing
    // much.
    EXPECT_GT(checked, 150);
    // An empty line answers the last character of the line before.
    const int blank = pane->GetLine(0).linesOfParagraph - 1;
    ASSERT_EQ(pane->GetLine(blank).length, 0u);
    const TextLineRecord& before = pane->GetLine(blank - 1);
    EXPECT_EQ(pane->DrawTextLine(&dc, blank, 500, section.get()),
              static_cast<int>(before.offset + before.length - 1));
}

namespace {

struct SelectionCase {
    const char* name;
    int firstSection;
    long start;
    int lastSection;
    long end; // inclusive
    int maxLength;
    const char* text;
};

// GoogleTest finds this by the argument's type and prints the case name in place of the struct's
// raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectedTextTest : public TextPaneTest,
                         public ::testing::WithParamInterface<SelectionCase> {};

// Section 0: "First paragraph here." (0-20), centred "HEADING" (21-27), a
// picture, "Third one." (28-37); section 1: "Second section text." (0-19).
const char kArticle[] = "rin: 100900\nedition: 2001\ntitle: Case\nsection: One\n"
                        "First paragraph here.\n\nparagraph: centred\nHEADING\npicture: p\n"
                        "Third one.\nsection: Two\nSecond section text.\n";

// The end is inclusive: 6 to 14 gives the nine letters of "paragraph". A paragraph taken to its
// end adds a blank line, a picture adds nothing, and centring becomes leading spaces. The cut at
// 40 is 21 characters of text, 4 of line ends and 15 of those spaces; -1 sets no limit.
const SelectionCase kSelections[] = {
    {"AWordIsJustTheWord", 0, 6, 0, 14, -1, "paragraph"},
    {"TailHeadingAndHeadOverAPicture", 0, 16, 0, 32, -1,
     "here.\r\n\r\n                    HEADING\r\n\r\nThird"},
    {"AcrossSectionsWholeParagraphsEndInABlankLine", 0, 28, 1, 5, -1, "Third one.\r\n\r\nSecond"},
    {"CutToTheLengthAsked", 0, 0, 1, 19, 40, "First paragraph here.\r\n\r\n               "},
    {"AllOfItWithoutALimit", 0, 0, 1, 19, -1,
     "First paragraph here.\r\n\r\n                    HEADING\r\n\r\nThird one.\r\n\r\n"
     "Second section text.\r\n\r\n"},
    {"AnEmptySpanStillGivesOneCharacter", 0, 6, 0, 6, -1, "p"},
};

} // namespace

TEST_P(SelectedTextTest, GivesTheText) {
    const SelectionCase& c = GetParam();
    // The callback draws a picture for the name p in the article, so no picture file is needed.
    Load(ov::authoring::ParseCorpusArticle(kArticle, "case", [](const std::string&) {
        return ov::authoring::WriteGif(ov::authoring::DrawPicture("size 20 20\nfill #102030"));
    }));
    MakePane(400, 300);
    Show();
    TextPaneProbe::Select(*pane, c.firstSection, c.start, c.lastSection, c.end);
    // The caller owns the string; null, not an empty string, stands for no selection.
    std::unique_ptr<CString> text(pane->GetSelectedText(c.maxLength));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(*text), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectedTextTest, ::testing::ValuesIn(kSelections),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(TextPaneTest, NoSelectionGivesNoText) {
    LoadText(OneSection("Some text."));
    MakePane(400, 300);
    Show();
    EXPECT_EQ(pane->GetSelectedText(-1), nullptr);
}

TEST_F(TextPaneTest, SelectAllTakesTheWholeArticleAndTogglesOff) {
    std::string text = "rin: 100900\nedition: 2001\ntitle: Case\n";
    for (int s = 0; s < 12; ++s)
        text +=
            "section: S" + std::to_string(s) + "\nWords of section " + std::to_string(s) + ".\n";
    LoadText(text);
    MakePane(400, 100);
    Show();
    EXPECT_EQ(pane->GetFormattedSections(), 7);
    pane->ToggleSelectAll();
    // Seven sections were laid out at opening; a selection of the whole article needs the rest
    // formatted too, so the count goes to 12.
    EXPECT_EQ(pane->GetFormattedSections(), 12);
    std::unique_ptr<CString> all(pane->GetSelectedText(-1));
    ASSERT_NE(all, nullptr);
    // 19 characters of text, 4 of line ends and the first 2 of the next section make 25.
    EXPECT_EQ(std::string(all->Left(25)), "Words of section 0.\r\n\r\nWo");
    EXPECT_EQ(std::string(all->Right(24)), "Words of section 11.\r\n\r\n");
    pane->ToggleSelectAll();
    EXPECT_FALSE(pane->HasSelection());
    EXPECT_EQ(pane->GetSelectedText(-1), nullptr);
}
