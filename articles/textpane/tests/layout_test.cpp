// The line table the layout makes: one table of cases, each a small article
// laid out at a width, with the lines it must give (section.paragraph,
// line/lines of the paragraph, offset+length, x, kind and thumbnail slot).
#include <cstdio>

#include "articles/textpane/tests/TextPaneFixture.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/PictureDrawing.h"

using namespace ov::testing;
using ov::authoring::ParseCorpusArticle;

namespace {

// Turns each line of the table into one string, so that a whole layout can be compared and printed
// at once. "0.0 1/4 51+50 x0 k0" is section 0, paragraph 0, the second of its four lines, 50
// characters from offset 51 at the left edge, kind 0.
std::vector<std::string> Rows(const CArticleTextPane& p) {
    std::vector<std::string> rows;
    char buf[120];
    for (int i = 0; i < p.GetLineCount(); ++i) {
        const TextLineRecord& r = p.GetLine(i);
        std::snprintf(buf, sizeof buf, "%d.%d %u/%u %u+%u x%d k%d", r.section, r.paragraph,
                      r.lineInParagraph, r.linesOfParagraph, r.offset, r.length, r.x, r.kind);
        rows.push_back(buf);
        // Blank lines beside a thumbnail carry its slot too, as "0.0 1/8 11+0 x0 k2 s0" does, so
        // the rows show how far down the thumbnail reaches.
        if (r.IsThumbnail())
            rows.back() += " s" + std::to_string(r.thumbnailSlot);
    }
    return rows;
}

// Pictures by their drawing, for articles that carry them.
std::vector<uint8_t> TestPicture(const std::string& name) {
    if (name == "cut") // the header stops inside the screen descriptor
        return {'G', 'I', 'F', '8', '9', 'a', 10, 0};
    if (name == "wide")
        return ov::authoring::WriteGif(ov::authoring::DrawPicture("size 400 30\nfill #336699"));
    // Names other than the two above give a picture 100 wide, which centred in 300 starts at (300
    // - 100) / 2 = 100. The wide one is 400, so it starts at x 0.
    return ov::authoring::WriteGif(
        ov::authoring::DrawPicture("size 100 40\nfill #336699\nellipse 50 20 30 15 #ffcc00"));
}

struct LayoutCase {
    // Also the name of the test in GoogleTest, so it must be unique and hold no spaces or
    // punctuation.
    const char* name;
    int width;        // of the client area
    const char* head; // lines before the section (media)
    const char* body;
    std::vector<std::string> lines;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutTest : public TextPaneTest, public ::testing::WithParamInterface<LayoutCase> {};

// A paragraph of text ends in an empty line that counts among its lines, so 136 characters broken
// as 51, 50 and 35 give four; nospace leaves it out. Hidden text makes no line but keeps its
// offsets: 65 characters and 12 hidden ones put the next paragraph at 77. Pictures count offsets
// apart from the text: "After." stays at 7 while the second picture starts at 170, where the first
// ended. Indents of 2 and 6 spaces give x 8 and 24, 4 pixels a space.
const LayoutCase kCases[] = {
    {"BreaksAfterSpacesAndHyphens",
     300,
     "",
     "The quick brown fox jumps over the lazy dog, again and again until the field is "
     "crossed and the well-known hedge-row is reached at last.",
     {"0.0 0/4 0+51 x0 k0", "0.0 1/4 51+50 x0 k0", "0.0 2/4 101+35 x0 k0", "0.0 3/4 136+0 x0 k0"}},
    {"AWordWiderThanTheLineRunsToItsEnd",
     300,
     "",
     "A pneumonoultramicroscopicsilicovolcanoconiosislikewordthatneverends-here and then more.",
     {"0.0 0/4 0+2 x0 k0", "0.0 1/4 2+67 x0 k0", "0.0 2/4 69+19 x0 k0", "0.0 3/4 88+0 x0 k0"}},
    {"IndentsInSpaceWidths",
     300,
     "",
     "paragraph: indent 2 6\nFirst line indented by two spaces and the lines after it by six "
     "spaces, as the indent table says.",
     {"0.0 0/3 0+48 x8 k0", "0.0 1/3 48+49 x24 k0", "0.0 2/3 97+0 x0 k0"}},
    {"CentredLinesAndAWrappedCentredParagraph",
     300,
     "",
     "paragraph: centred\nA SHORT HEADING\n\nparagraph: centred\nA centred paragraph that "
     "runs over more than one line of the pane.",
     {"0.0 0/2 0+15 x90 k0", "0.0 1/2 15+0 x0 k0", "0.1 0/3 15+49 x5 k0", "0.1 1/3 64+17 x104 k0",
      "0.1 2/3 81+0 x0 k0"}},
    {"MonospacedIsOneLineAndNoSpacingAndHiddenMakeNone",
     300,
     "",
     "paragraph: mono nospace\nx = a + b; y = c / d; z = e - f; and on past the edge of the "
     "pane\n\nparagraph: hidden\nNever shown.\n\nAfter.",
     {"0.0 0/1 0+65 x0 k0", "0.2 0/2 77+6 x0 k0", "0.2 1/2 83+0 x0 k0"}},
    {"PicturesAreCentredOverTheirLinesOrStartAtTheLeft",
     300,
     "",
     "Before.\npicture: small link 2000461\npicture: wide\nAfter.",
     {"0.0 0/2 0+7 x0 k0", "0.0 1/2 7+0 x0 k0", "0.1 0/4 0+170 x100 k1", "0.1 1/4 0+170 x100 k1",
      "0.1 2/4 0+170 x100 k1", "0.1 3/4 0+0 x100 k1", "0.2 0/3 170+162 x0 k1",
      "0.2 1/3 170+162 x0 k1", "0.2 2/3 170+0 x0 k1", "0.3 0/2 7+6 x0 k0", "0.3 1/2 13+0 x0 k0"}},
    {"ThumbnailAtTheLeftCoversItsLinesPlusOne",
     300,
     "media: P 2000461 A picture\n",
     "thumbs: 0 1 left\nShort text.",
     {"0.0 0/8 0+11 x145 k2 s0", "0.0 1/8 11+0 x0 k2 s0", "0.0 2/8 11+0 x0 k2 s0",
      "0.0 3/8 11+0 x0 k2 s0", "0.0 4/8 11+0 x0 k2 s0", "0.0 5/8 11+0 x0 k2 s0",
      "0.0 6/8 11+0 x0 k2 s0", "0.0 7/8 11+0 x0 k0"}},
    {"ThumbnailAtTheRightStartsTextAtTheLeftEdge",
     300,
     "media: P 2000461 A picture\n",
     "thumbs: 0 1 right\nText beside a picture at the right, broken for the width that "
     "the thumbnail leaves and drawn from the left edge.",
     {"0.0 0/8 0+25 x0 k3 s0", "0.0 1/8 25+26 x0 k3 s0", "0.0 2/8 51+25 x0 k3 s0",
      "0.0 3/8 76+26 x0 k3 s0", "0.0 4/8 102+10 x0 k3 s0", "0.0 5/8 112+0 x0 k3 s0",
      "0.0 6/8 112+0 x0 k3 s0", "0.0 7/8 112+0 x0 k0"}},
    {"ItemLinesFollowABlankLine",
     300,
     "media: S 6000101 A sound\npopup: A pop-up\n",
     "paragraph: nospace\nText.\nsound: 0\ntable: Figures\nA | B\n1 | 2\nend\npopup-item: 0",
     {"0.0 0/1 0+5 x0 k0", "0.1 0/3 0+0 x0 k0", "0.1 1/3 0+0 x32 k6", "0.1 2/3 0+0 x0 k0",
      "0.2 0/2 0+0 x32 k7", "0.2 1/2 0+0 x0 k0", "0.3 0/2 0+0 x32 k8", "0.3 1/2 0+0 x0 k0"}},
    // Widths come from a table per font: styles that change inside a word,
    // raised and lowered text, the math face and signs past ASCII must break
    // where measuring each stretch in its own font breaks them.
    {"FontChangesInsideWordsAndSignsPastAscii",
     300,
     "",
     "Vol*canic* ash and pum_ice_ fall on the caf\u00e9 terrace, na\u00efve fa\u00e7ades "
     "\u00bd{^raised}x{_lowered} and a formula {{x\u00b2 \u2264 \u03c0}} with "
     "*bold*_italic_ words and on for another line or two at least.",
     {"0.0 0/5 0+50 x0 k0", "0.0 1/5 50+51 x0 k0", "0.0 2/5 101+53 x0 k0", "0.0 3/5 154+9 x0 k0",
      "0.0 4/5 163+0 x0 k0"}},
    {"APictureWhoseHeaderIsCutTakesNoLines",
     300,
     "",
     "Before.\npicture: cut\nAfter.",
     {"0.0 0/2 0+7 x0 k0", "0.0 1/2 7+0 x0 k0", "0.2 0/2 7+6 x0 k0", "0.2 1/2 13+0 x0 k0"}},
    {"ANarrowPaneLaysOutAt300Pixels",
     200,
     "",
     "The quick brown fox jumps over the lazy dog, again and again.",
     {"0.0 0/3 0+51 x0 k0", "0.0 1/3 51+10 x0 k0", "0.0 2/3 61+0 x0 k0"}},
};

} // namespace

TEST_P(LayoutTest, GivesTheLines) {
    const LayoutCase& c = GetParam();
    // The head goes before the section because media and pop-ups are declared for the whole
    // article; the body then refers to them by number, as in "sound: 0".
    Load(ParseCorpusArticle(std::string("rin: 100900\nedition: 2001\ntitle: Case\n") + c.head +
                                "section: One\n" + c.body + "\n",
                            c.name, TestPicture));
    // Only the width differs between cases. The 200 case still breaks its first line at 51
    // characters, since the layout does not go below 300 pixels.
    MakePane(c.width, 400);
    pane->SetFontSize(0); // 10 points, as on the smallest screens
    Show();
    const std::vector<std::string> rows = Rows(*pane);
    // On a mismatch the actual rows are printed as quoted strings with commas, the form kCases
    // holds, so they can be set beside the case.
    if (rows != c.lines)
        for (const std::string& r : rows)
            std::printf("     \"%s\",\n", r.c_str());
    EXPECT_EQ(rows, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(kCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The layer measures a string as the sum of its characters' advances and the
// context's character spacing (no kerning), so the pane's tables must give
// the context's own figure: in every font, past ASCII, with spacing set.
TEST_F(TextPaneTest, TableWidthsAreTheContextsOwnMeasure) {
    MakePane(300, 200);
    std::string every;
    // Puts the codes 1 to 255 in one string, so that a wrong entry in a font's table shows in the
    // sum. The counter is an int because an 8-bit char could not reach 256.
    for (int c = 1; c < 256; ++c)
        every += static_cast<char>(c);
    // The literal is split after \xe7 because a hex escape takes in all the hex digits that
    // follow, and the "a" would be read as part of it.
    const std::string texts[] = {"Basalt cools slowly into columns.",
                                 "caf\xe9 na\xef"
                                 "ve \xbd \xe7"
                                 "a",
                                 "a\tb", every};
    CClientDC dc(pane.get());
    CFont* old = dc.SelectObject(pane->GetFont(0));
    // The second pass measures the same fonts again with spacing set, so a width kept from the
    // first pass without allowing for the change would fail.
    for (const int extra : {0, 3}) {
        ::SetTextCharacterExtra(dc.GetSafeHdc(), extra);
        for (int slot = 0; slot < CArticleTextPane::kFontCount; ++slot) {
            if (!pane->GetFont(slot))
                continue;
            // TextExtent is handed the context and no font, so the slot's font must be selected
            // first for both sides to measure the same one.
            dc.SelectObject(pane->GetFont(slot));
            for (const std::string& t : texts)
                EXPECT_EQ(TextPaneProbe::TextExtent(*pane, dc, t),
                          dc.GetTextExtent(t.data(), static_cast<int>(t.size())).cx)
                    << "font " << slot << ", spacing " << extra << ": " << t.substr(0, 12);
        }
    }
    ::SetTextCharacterExtra(dc.GetSafeHdc(), 0);
    // The context gets its earlier font back before it is released, so that none of the pane's
    // fonts is left selected in it.
    dc.SelectObject(old);
}
