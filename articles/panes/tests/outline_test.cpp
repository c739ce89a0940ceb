// The outline's and the related tab's lines, built from articles written by
// the corpus writers: headings by level, tables and media at their outline
// positions, pop-ups at their group's place, and the related tab's kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "articles/panes/ArticleOutlineWin.h"
#include "articles/panes/ArticleRelatedWin.h"
#include "articles/panes/tests/PaneDocuments.h"

using namespace ov::testing;
using ov::authoring::ArticleSource;

namespace {

// The lines as "<kind letter><index>": H heading, T table, M medium, P pop-up.
std::string Outline(CArticleDocument* doc) {
    std::string out;
    for (const CArticleOutlineWin::Line& l : CArticleOutlineWin::BuildLines(doc)) {
        const char letter = l.kind == CArticleOutlineWin::kHeading ? 'H'
                            : l.kind == CArticleOutlineWin::kTable ? 'T'
                            : l.kind == CArticleOutlineWin::kMedia ? 'M'
                                                                   : 'P';
        // The index counts within the line's own kind, so H0 and M0 can stand in one list. A blank
        // goes before each item but the first.
        out += (out.empty() ? "" : " ") + std::string(1, letter) + std::to_string(l.index);
    }
    return out;
}

// Gives n sections titled "Part 0", "Part 1" and so on; the empty line after each lets other
// corpus entries follow directly.
std::string Sections(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "section: Part " + std::to_string(i) + "\nText of part " + std::to_string(i) + ".\n\n";
    return s;
}

class OutlineTest : public ::testing::Test {
protected:
    PaneDocuments docs;
};

TEST_F(OutlineTest, FillPlacesItemsAtTheirOutlinePositions) {
    struct Case {
        const char* name;
        std::string article;
        // Outline positions to set after parsing (tables, then media); -1 keeps the writer's.
        std::vector<int> tablePositions, mediaPositions;
        std::string lines;
    };
    const std::string head = "rin: 100901\nedition: 2001\ntitle: Case\n";
    // Positions count from 0. With table and medium both at 1, the table becomes the second line
    // and the medium, its place taken, goes after the last heading. In the pop-up case the two
    // pop-ups do not count as places: without them the list reads H0 H1 M0 H2, with M0 at 2.
    const Case cases[] = {
        {"headings only", head + Sections(3), {}, {}, "H0 H1 H2"},
        {"a table at position 3 is the fourth line",
         head + Sections(4) + "table: Values\nA | B\n1 | 2\nend\n",
         {3},
         {},
         "H0 H1 H2 T0 H3"},
        {"a table and a medium at one place: the table takes it, the medium comes last",
         head + "media: P 2000461 A picture\n" + Sections(3) + "table: Values\nA | B\nend\n",
         {1},
         {1},
         "H0 T0 H1 H2 M0"},
        {"pop-ups stand together at their group's place; later items keep their places",
         head + "media: P 2000461 A picture\npopup: First\npopup: Second\n" + Sections(3),
         {},
         {2},
         "H0 P0 P1 H1 M0 H2"},
        {"two media at one place: the second follows at the end",
         head + "media: P 2000461 One\nmedia: P 2000462 Two\n" + Sections(2),
         {},
         {1, 1},
         "H0 M0 H1 M1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleSource a = ov::authoring::ParseCorpusArticle(c.article);
        // Positions are overwritten in the parsed source before it is written as a record. A case
        // with an empty list leaves them as parsed, and a list must not be longer than the
        // article's tables or media.
        for (size_t i = 0; i < c.tablePositions.size(); ++i)
            a.tables[i].outlinePosition = static_cast<uint8_t>(c.tablePositions[i]);
        for (size_t i = 0; i < c.mediaPositions.size(); ++i)
            a.media[i].outlinePosition = static_cast<uint8_t>(c.mediaPositions[i]);
        auto doc = docs.Load(a);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Outline(doc.get()), c.lines);
    }
}

TEST_F(OutlineTest, HeadingLevelsFollowTheirLeadingBlanks) {
    ArticleSource a = ov::authoring::ParseCorpusArticle(
        "rin: 100902\nedition: 2001\ntitle: Levels\nmedia: S 6000101 A hiss  \n"
        "media: Q 2000470 A scene\nmedia: X 2000471 Other\n" +
        Sections(3));
    // Two leading blanks make level 1 and four make level 2, while trailing blanks are dropped.
    a.sections[1].title = "  Sub part  ";
    a.sections[2].title = "    Sub sub part";
    // A caption's own blanks do not set its level: this one, with two, still comes out at level 2
    // with four blanks, like the captions without any.
    a.mediaCaptions[0] = "  A hiss  ";
    auto doc = docs.Load(a);
    ASSERT_TRUE(doc);
    const auto lines = CArticleOutlineWin::BuildLines(doc.get());
    // Must stop the test on a mismatch, since the loop below indexes want by line and would run
    // past its end if there were more lines.
    ASSERT_EQ(lines.size(), 6u);
    struct Want {
        std::string text, print;
        int level, icon, code;
        BOOL bold;
    };
    // The shown text keeps its indentation, while the print text drops it and carries the level
    // instead. Only the level 0 heading is bold. Media of kinds S and Q have a screen icon and a
    // different print code; kind X has neither.
    const Want want[] = {
        {"Part 0", "Part 0", 0, 0, 0, TRUE},
        {"  Sub part", "Sub part", 1, 0, 0, FALSE},
        {"    Sub sub part", "Sub sub part", 2, 0, 0, FALSE},
        {"    A hiss", "A hiss", 2, 187, 205, FALSE},
        {"    A scene", "A scene", 2, 4035, 202, FALSE},
        {"    Other", "Other", 2, 0, 0, FALSE},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(lines[i].text), want[i].text);
        EXPECT_EQ(std::string(lines[i].print.text), want[i].print);
        EXPECT_EQ(lines[i].print.level, want[i].level);
        EXPECT_EQ(lines[i].icon, want[i].icon);
        EXPECT_EQ(lines[i].print.code, want[i].code);
        EXPECT_EQ(lines[i].bold, want[i].bold);
    }
}

// The related tab's lines as "<kind><index>[^parent]".
std::string Related(CArticleDocument* doc) {
    std::string out;
    for (const CArticleRelatedWin::Line& l : CArticleRelatedWin::BuildLines(doc)) {
        // The kind is printed as its number: in the cases below 1 is a plain line, 2 a link and 3
        // a group heading. The parent is added only when there is one, as a negative value means
        // none.
        out += (out.empty() ? "" : " ") + std::to_string(l.kind) + ":" + std::to_string(l.index);
        if (l.parent >= 0)
            out += "^" + std::to_string(l.parent);
    }
    return out;
}

TEST_F(OutlineTest, RelatedLinesByLevelAndKind) {
    struct Entry {
        uint8_t level, kind;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::string lines;
    };
    // An entry of kind 1 becomes a group heading only when a deeper entry follows it, otherwise a
    // plain line. Links are numbered among themselves, headings by their place in the whole list:
    // in the first case the heading is entry 1, so 3:1, and the link after it is the second link,
    // so 2:1, with ^1 pointing back to that heading.
    const Case cases[] = {
        {"link, heading with two links under it, link",
         {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 0}},
         "2:0 3:1 2:1^1 2:2^1 2:3"},
        {"a heading followed by a heading is a plain line", {{0, 1}, {0, 1}}, "1:0 1:1"},
        {"a heading under another line", {{0, 1}, {1, 1}, {1, 0}}, "3:0 1:1^0 2:0^0"},
        {"none", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleSource a = ov::authoring::ParseCorpusArticle(
            "rin: 100904\nedition: 2001\ntitle: Rel\n" + Sections(1));
        int n = 0;
        for (const Entry& e : c.entries) {
            const std::string text = "  Entry " + std::to_string(n++) + " ";
            // Only links get a target. The blanks around the text are there to be trimmed by
            // BuildLines.
            a.related.push_back({e.level, e.kind, text, e.kind == 0 ? "ov://100002" : ""});
        }
        auto doc = docs.Load(a);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Related(doc.get()), c.lines);
        const auto lines = CArticleRelatedWin::BuildLines(doc.get());
        for (const auto& l : lines) {
            EXPECT_EQ(std::string(l.text).substr(0, 6), "Entry ") << "blanks trimmed";
            // A heading with nothing under it is a plain line and so must not be bold.
            EXPECT_EQ(l.bold, l.kind == CArticleRelatedWin::kGroupHeading);
        }
    }
}

} // namespace
