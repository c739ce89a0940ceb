// The table model on blocks from the writer, measured with fixed metrics:
// every character is 10 pixels wide, so "0 " is 20 and the probe 130.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "articles/table/ArticleTable.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/RealTables.h"
#include "authoring/articles/TableBlockWriter.h"
#include "core/data/HitList.h"

using namespace ov::authoring;

namespace {

class FixedMetrics : public ITableMeasure {
public:
    int TextWidth(int, const char*, int n) override {
        ++calls;
        // An item's length includes the separator after its text, so a text of n characters counts
        // as 10 * (n + 1) pixels in the expected positions: "Title" takes 60, "-5" takes 30.
        return 10 * n;
    }
    int calls = 0;
};

TableCellSource Cell(std::string text) {
    TableCellSource c;
    c.items.push_back({std::move(text)});
    return c;
}
// The braces fill the row by position (kind, heading, cells), so the order here must follow the
// order of the members in TableRowSource.
TableRowSource Row(uint8_t kind, std::vector<TableCellSource> cells, bool heading = false) {
    return {kind, heading, std::move(cells)};
}
TableRowSource Plain(std::vector<std::string> texts) {
    TableRowSource r;
    for (auto& t : texts)
        r.cells.push_back(Cell(t));
    return r;
}

// Builds a block and lays it out for the screen in one step. The table is handed a pointer to the
// bytes and the metrics object, so both stand before it: members are destroyed in reverse order,
// and the table goes first.
struct Built {
    std::vector<uint8_t> bytes;
    FixedMetrics metrics;
    std::unique_ptr<CArticleTable> table;
    explicit Built(const TableLayoutSource& src, const CHitList* positions = nullptr)
        : bytes(WriteTableBlock(src)) {
        table = std::make_unique<CArticleTable>(bytes.data(), static_cast<DWORD>(bytes.size()), 0,
                                                positions, metrics);
    }
    const TableItemLayout& At(int i) const { return table->m_screen[static_cast<size_t>(i)]; }
    std::string Text() const {
        return std::string(reinterpret_cast<const char*>(table->m_pText),
                           static_cast<size_t>(table->m_nTextLength));
    }
};

// Items are counted from 0 through all the rows, and a cell may hold several. A cell of two items
// therefore moves the number of each later item on by one.
struct ItemWant {
    int item, xFirst, firstLine, lineCount, fixedRow, fixedColumn;
};
struct LayoutCase {
    const char* name;
    TableLayoutSource source;
    TableLayoutResults want;
    std::vector<ItemWant> items;
};

TableLayoutSource Source(std::vector<TableRowSource> rows, uint8_t style = 0) {
    TableLayoutSource s;
    s.rows = std::move(rows);
    s.style = style;
    return s;
}

TableCellSource Numeric(std::string text) {
    TableCellSource c = Cell(std::move(text));
    c.numeric = true;
    return c;
}

TableCellSource Marked(std::string text, std::vector<uint8_t> marks, bool after = false) {
    TableCellSource c;
    c.items.push_back({std::move(text), 0, std::move(marks), after});
    return c;
}

std::vector<LayoutCase> Cases() {
    std::vector<LayoutCase> cases;
    cases.push_back({"seven columns on the 150 grid",
                     Source({Plain({"a", "b", "c", "d", "e", "f", "g"})}),
                     {2, 1060, 150, 0, 0, 0},
                     {{0, 10, 0, 1, 0, 0}, {1, 160, 0, 1, 0, 0}, {6, 910, 0, 1, 0, 0}}});
    // The extra 100 starts at the eleventh column: item 9 is at 10 + 9 * 100 = 910, item 10 at 10
    // + 10 * 100 + 100 = 1110. The same 100 is in the table width, 10 + 14 * 100 + 100 = 1510.
    cases.push_back(
        {"fourteen columns: the eleventh stands 100 further right",
         Source({Plain({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"})}),
         {2, 1510, 100, 0, 0, 0},
         {{9, 910, 0, 1, 0, 0}, {10, 1110, 0, 1, 0, 0}}});
    // Six columns of 200 give 1200 without the 10 pixels at the left, unlike seven columns, where
    // 10 + 7 * 150 = 1060 includes them.
    cases.push_back({"six columns make the table 1200 wide",
                     Source({Plain({"a", "b"}), Plain({"a", "b", "c", "d", "e", "f"})}),
                     {4, 1200, 200, 0, 0, 0},
                     {{2, 10, 2, 1, 0, 0}, {7, 1010, 2, 1, 0, 0}}});
    // The title takes 60 of the 600 pixels right of the left margin, so it starts at 10 + (600 -
    // 60) / 2 = 280. The heading count of 1 leaves out the empty line below the title.
    cases.push_back({"a title row is centred, fixed both ways and counts as heading",
                     Source({Row(0, {Cell("Title")}), Plain({"body"})}),
                     {4, 610, 20, 0, 1, 0},
                     {{0, 280, 0, 1, 2, 1}, {1, 10, 2, 1, 0, 0}}});
    {
        TableRowSource twoItems;
        twoItems.cells = {Cell("jkl"), TableCellSource{{{"12"}, {"34"}}}};
        // The heading cell's numeric flag makes the second column numeric, yet the heading itself
        // stays at 310. The probe would end at 310 + 130 = 440, so "1,234" (60 wide) starts at 380
        // and "-5" (30 wide) at 410. In the last row "12" takes 30 from 310, which puts "34" at
        // 340.
        cases.push_back(
            {"numbers end where the probe would; words and two-item cells stay left",
             Source({Row(2, {Cell("Name"), Numeric("Value")}, true), Plain({"abc", "1,234"}),
                     Plain({"def", "-5"}), Plain({"ghi", "word"}), twoItems}),
             {10, 610, 20, 0, 1, 0},
             {{1, 310, 0, 1, 1, 0},
              {3, 380, 2, 1, 0, 0},
              {5, 410, 4, 1, 0, 0},
              {7, 310, 6, 1, 0, 0},
              {9, 310, 8, 1, 0, 0},
              {10, 340, 8, 1, 0, 0}}});
    }
    {
        TableRowSource heading = Row(2, {Numeric("N")}, true), body = Plain({"12"});
        for (int c = 1; c < 14; ++c) {
            heading.cells.push_back(Cell("h"));
            body.cells.push_back(Cell("b"));
        }
        // With a pitch of 100 the usable width is 90, less than the probe's 130. The right edge is
        // then 10 + 90 = 100, and "12" with its separator starts at 100 - 30 = 70.
        cases.push_back({"numbers in a column narrower than the probe end at its edge",
                         Source({heading, body}),
                         {4, 1510, 100, 0, 1, 0},
                         {{14, 70, 2, 1, 0, 0}}});
    }
    // Of the 190 usable pixels 18 characters take 180. The last space among them is the fifteenth
    // character, so "dddd eeee" goes to a second line and the total rises from 2 to 3.
    cases.push_back({"an item wraps after the last space that fits",
                     Source({Plain({"aaaa bbbb cccc dddd eeee", "x", "y"})}),
                     {3, 610, 200, 0, 0, 0},
                     {{0, 10, 0, 2, 0, 0}, {1, 210, 0, 1, 0, 0}}});
    {
        TableRowSource r = Plain({"", "x", "y"});
        r.cells[0].items = {{"aaaaaaaaaaaaaaa"}, {"bbbb"}};
        cases.push_back({"a short item that no longer fits after another moves whole",
                         Source({r}),
                         {3, 610, 200, 0, 0, 0},
                         {{0, 10, 0, 1, 0, 0}, {1, 10, 1, 1, 0, 0}}});
    }
    // With no break character to cut at, all 25 letters stay on one line, although they are wider
    // than the 190 pixels.
    cases.push_back({"a word longer than its column stays on its line",
                     Source({Plain({"aaaaaaaaaaaaaaaaaaaaaaaaa", "x", "y"})}),
                     {2, 610, 200, 0, 0, 0},
                     {{0, 10, 0, 1, 0, 0}}});
    cases.push_back(
        {"a heading row that wraps to three lines keeps all three at the top",
         Source(
             {Row(0, {Cell("T")}),
              Row(2, {Cell("aaaa bbbb cccc dddd eeee ffff gggg hhhh"), Cell("b"), Cell("c")}, true),
              Plain({"x", "y", "z"})}),
         {8, 610, 200, 0, 5, 0},
         {{0, 300, 0, 1, 2, 1}, {1, 10, 2, 3, 1, 0}, {4, 10, 6, 1, 0, 0}}});
    // The fixed part ends at 209, the pixel before the second column at 210. The second row has
    // two cells, so its first item is not fixed, although it stands in the same column.
    cases.push_back({"style 3 fixes the first of three or more columns",
                     Source({Plain({"a", "b", "c"}), Plain({"d", "e"})}, 3),
                     {4, 610, 20, 0, 0, 209},
                     {{0, 10, 0, 1, 0, 1}, {1, 210, 0, 1, 0, 0}, {3, 10, 2, 1, 0, 0}}});
    {
        TableRowSource r = Plain({"ab", "c", "d"});
        r.kind = 3;
        r.cells[0].span = 2;
        // The centring uses the first column's own 190 pixels, not the two columns of the span: 10
        // + (190 - 30) / 2 = 90.
        cases.push_back({"a spanning cell of a kind-3 row is centred",
                         Source({r}),
                         {2, 610, 200, 0, 0, 0},
                         {{0, 90, 0, 1, 0, 1}, {1, 210, 0, 1, 0, 0}}});
    }
    cases.push_back({"marks in front take 10 pixels",
                     Source({Row(1, {Marked("a", {1}), Cell("b"), Cell("c")})}),
                     {2, 610, 200, 0, 0, 0},
                     {{0, 20, 0, 1, 0, 0}}});
    cases.push_back({"footnote rows in the middle have lines of their own",
                     Source({Plain({"A"}), Row(6, {Marked("note", {1})}), Plain({"B"})}),
                     {4, 610, 20, 1, 0, 0},
                     {{1, 30, 0, 1, 0, 0}, {2, 10, 2, 1, 0, 0}}});
    cases.push_back(
        {"footnote rows that end the block are counted, and so is the table",
         Source({Plain({"A"}), Row(6, {Marked("note one", {1})}), Row(6, {Cell("note two")})}),
         {2, 610, 20, 3, 0, 0},
         {{1, 30, 0, 1, 0, 0}, {2, 10, 2, 1, 0, 0}}});
    return cases;
}

TEST(TableModel, LaysOutTheGrid) {
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Built b(c.source);
        ASSERT_TRUE(b.table->IsValid());
        const TableLayoutResults& r = b.table->m_screenResults;
        EXPECT_EQ(r.totalLines, c.want.totalLines);
        EXPECT_EQ(r.tableWidth, c.want.tableWidth);
        EXPECT_EQ(r.pitch, c.want.pitch);
        EXPECT_EQ(r.footnoteLines, c.want.footnoteLines);
        EXPECT_EQ(r.headingLines, c.want.headingLines);
        EXPECT_EQ(r.fixedEdge, c.want.fixedEdge);
        for (const ItemWant& w : c.items) {
            SCOPED_TRACE("item " + std::to_string(w.item));
            const TableItemLayout& l = b.At(w.item);
            EXPECT_EQ(l.xFirst, w.xFirst);
            EXPECT_EQ(l.firstLine, w.firstLine);
            EXPECT_EQ(l.lineCount, w.lineCount);
            EXPECT_EQ(l.fixedRow, w.fixedRow);
            EXPECT_EQ(l.fixedColumn, w.fixedColumn);
        }
    }
}

TEST(TableModel, WrapsAtBreakCharactersAndKeepsThem) {
    Built b(Source({Plain({"aaaa-bbbb cccc;dddd eeee", "x", "y"})}));
    const TableItemLayout& l = b.At(0);
    ASSERT_EQ(l.lineCount, 2);
    // The widest prefix under 190 is 18 characters; it ends after the semicolon.
    EXPECT_EQ(l.lineStart[1], 15);
    EXPECT_EQ(l.xNext, 10);

    // A long item gets at most 29 lines; the rest stays on the last.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "aaaaaaaaaaaaaaa ";
    Built c(Source({Plain({many, "x", "y"})}));
    EXPECT_EQ(c.At(0).lineCount, kTableMaxLines);
    EXPECT_EQ(c.At(0).lineStart[28], 28 * 16);
}

TEST(TableModel, LinkAreasStopAt498) {
    TableLayoutSource s;
    // Each text wraps to two lines, as in the wrapping case above, and a linked item takes one
    // area for each line. Items 0 to 248 therefore use 249 * 2 = 498 areas, and item 248 holds the
    // last two, 496 and 497.
    for (int r = 0; r < 100; ++r)
        s.rows.push_back(Plain(
            {"aaaa bbbb cccc dddd eeee", "aaaa bbbb cccc dddd eeee", "aaaa bbbb cccc dddd eeee"}));
    for (uint16_t e = 0; e < 255; ++e)
        s.links.push_back({e, 1, 100002u + e, 0});
    Built b(s);
    EXPECT_EQ(b.table->m_nLinkAreas, kTableLinkAreasUsed);
    EXPECT_EQ(b.At(248).firstLinkArea, 496);
    EXPECT_EQ(b.At(248).link, 2);
    EXPECT_EQ(b.table->m_pLinkAreas[497].link, 248);
    // Once the areas run out no further item becomes a link.
    EXPECT_EQ(b.At(249).link, 0);
    EXPECT_EQ(b.At(249).firstLinkArea, -1);
    EXPECT_EQ(b.At(255).link, 0);
}

TEST(TableModel, TextIsRewrittenForTheCopy) {
    Built b(Source({Row(2, {Cell("Name"), Cell("Value")}, true), Plain({"Basalt", "3.0"}),
                    Row(6, {Cell("Measured at 20 C")})}));
    // The length is given because the text ends in a zero byte, which a plain C string would lose:
    // 11 characters for each of the first two rows, 16 for the footnote and the zero make 39.
    EXPECT_EQ(b.Text(), std::string("Name\tValue\rBasalt\t3.0\rMeasured at 20 C\0", 39));
    const TableItem& last = b.table->m_pItems[b.table->m_nItems - 1];
    const int end = static_cast<int>(last.offset) + last.length;
    // Row ends become a carriage return and line feed in the copy, and the zero after the last
    // item does too.
    EXPECT_EQ(b.table->CopyText(0, b.table->ItemText(0), end),
              "Name\tValue\r\nBasalt\t3.0\r\nMeasured at 20 C\r\n");
}

TEST(TableModel, CopyOfManyFootnoteRowsKeepsEveryLine) {
    // Each footnote row's end becomes a line break; the copy grows with them
    // whatever the table's line count says.
    TableLayoutSource s = Source({Plain({"A"})});
    std::string want = "A\r\n";
    for (int i = 0; i < 60; ++i) {
        s.rows.push_back(Row(6, {Cell("n" + std::to_string(i))}));
        want += "n" + std::to_string(i) + "\r\n";
    }
    Built b(s);
    const TableItem& last = b.table->m_pItems[b.table->m_nItems - 1];
    const int end = static_cast<int>(last.offset) + last.length;
    EXPECT_EQ(b.table->CopyText(0, b.table->ItemText(0), end), want);
    EXPECT_EQ(b.table->m_screenResults.totalLines, 2);
    // Sixty one-line footnotes take 60 * 2 - 1 = 119 lines, while the table's own total stays at
    // 2. A buffer sized from that total alone could not hold the 61 copied lines.
    EXPECT_EQ(b.table->m_screenResults.footnoteLines, 119);
}

TEST(TableModel, SkippedCellsAndOffsets) {
    TableRowSource r = Plain({"A", "", ""});
    // Skipped cells still own an item and a separator in the text, so they count in offsets
    // although they get no lines.
    r.cells[1].skip = r.cells[2].skip = true;
    Built b(Source({r, Plain({"  ab", "c d", "e"})}));
    EXPECT_EQ(b.At(1).lineCount, 0);
    // "A" then the empty items at 2 and 3.
    EXPECT_EQ(b.table->CountSkippedCells(2), 1);
    EXPECT_EQ(b.table->CountSkippedCells(3), 0) << "skipped cells at the row's end";
    EXPECT_EQ(b.table->CountSkippedCells(0), 0);
    // "A\t\t\r  ab\tc d\te": non-blank characters count from 0.
    EXPECT_EQ(b.table->CountToOffset(0), 0);
    // Blanks, tabs and row ends are passed over. After "A" at 0 come two tabs, the row end and two
    // spaces, so character 1, the "a", is at offset 6. There are six non-blank characters, 0 to 5,
    // so asking for 6 gives -1.
    EXPECT_EQ(b.table->CountToOffset(1), 6);
    EXPECT_EQ(b.table->CountToOffset(3), 9);
    EXPECT_EQ(b.table->CountToOffset(5), 13);
    EXPECT_EQ(b.table->CountToOffset(6), -1);
}

TEST(TableModel, MarksAndHighlights) {
    Built b(Source({Row(1, {Marked("a", {3, 9, 15, 1, 12}, true)})}));
    EXPECT_EQ(b.table->GetMark(0, 0), 3);
    EXPECT_EQ(b.table->GetMark(0, 1), 9);
    EXPECT_EQ(b.table->GetMark(0, 2), 15);
    EXPECT_EQ(b.table->GetMark(0, 3), 1);
    EXPECT_EQ(b.table->GetMark(0, 4), 12);
    EXPECT_EQ(b.table->GetMark(0, 7), 3);

    CHitList hits;
    hits.Add(CTextLocation(201, 0, 3)); // another table
    // The first table answers to number 200, so the 201 entry is dropped. Positions count
    // non-blank characters: each row has 14 and the eight rows 112, so 500 finds nothing and one
    // highlight remains.
    hits.Add(CTextLocation(200, 12, 4));
    hits.Add(CTextLocation(200, 500, 4)); // past the text
    TableLayoutSource s;
    for (int i = 0; i < 8; ++i)
        s.rows.push_back(Plain({"alpha", "beta", "gamma"}));
    Built h(s, &hits);
    ASSERT_EQ(h.table->m_nHighlights, 1);
    // The thirteenth non-blank character, the second m of "alpha\tbeta\tgamma".
    EXPECT_EQ(static_cast<int>((h.table->m_highlights[0] >> 8) & 0x1FFFF), 14);
    // A highlight packs its length into the top 7 bits and its text offset into the 17 bits from
    // bit 8.
    EXPECT_EQ(h.table->m_highlights[0] >> 25, 4u);
    EXPECT_EQ(h.table->m_nFirstHighlightLine, 0);
    // This is the start of the whole item "gamma", 10 + 2 * 200, and not the x of the marked
    // letter inside it.
    EXPECT_EQ(h.table->m_nFirstHighlightX, 410);
}

TEST(TableModel, BrokenBlocksHaveNoRows) {
    const std::vector<uint8_t> good =
        WriteTableBlock(Source({Plain({"a", "b"}), Plain({"c", "d"})}));
    // A cut other than 0 shortens the block to that many bytes, and the byte change is then not
    // made. With a cut of 0 the byte at "at" is overwritten.
    struct Break {
        const char* name;
        size_t at;
        uint8_t value;
        size_t cut;
    };
    // The block starts with a 40-byte header, then two rows of 4 bytes and four cells of 6 bytes,
    // so the items start at byte 72. The offsets below aim at single fields through these sizes
    // and must change with the block format.
    const size_t items = 40 + 2 * 4 + 4 * 6;
    const std::vector<Break> breaks = {
        {"cut inside the header", 0, 0, 20},
        {"cut inside the text", 0, 0, good.size() - 1},
        {"an item past the text", items, 0xF0, 0},
        {"rows out of order", 40 + 2, 9, 0},
        {"a cell past the items", 40 + 8 + 4, 0x7F, 0},
        {"more rows than the block holds", 32, 0xFF, 0},
    };
    for (const Break& k : breaks) {
        SCOPED_TRACE(k.name);
        // Each break starts from a fresh copy, so that one fault is tested at a time.
        std::vector<uint8_t> bytes = good;
        if (k.cut)
            bytes.resize(k.cut);
        else
            bytes[k.at] = k.value;
        FixedMetrics m;
        CArticleTable t(bytes.data(), static_cast<DWORD>(bytes.size()), 0, nullptr, m);
        EXPECT_FALSE(t.IsValid());
        EXPECT_EQ(t.LayOut(), 0);
        EXPECT_EQ(t.CountSkippedCells(0), 0);
    }
    // A table past the last block is not there either.
    std::vector<uint8_t> bytes = good;
    FixedMetrics m;
    CArticleTable second(bytes.data(), static_cast<DWORD>(bytes.size()), 1, nullptr, m);
    EXPECT_FALSE(second.IsValid());
}

TEST(TableModel, RowsWiderThanTheGridGetNoLinesPastIt) {
    std::vector<std::string> texts;
    for (int i = 0; i < 25; ++i)
        texts.push_back("c" + std::to_string(i));
    // The grid has 20 columns. Item 19 is the last with a line, and the width stops at 10 + 20 *
    // 100 + 100 = 2110 instead of growing with the five cells beyond it.
    Built b(Source({Plain(texts)}));
    EXPECT_EQ(b.At(19).lineCount, 1);
    EXPECT_EQ(b.At(19).xFirst, 10 + 19 * 100 + 100);
    EXPECT_EQ(b.At(20).lineCount, 0);
    EXPECT_EQ(b.table->m_screenResults.tableWidth, 2110);
}

class FixedPrinter : public ITablePrinter {
public:
    int TextWidth(int, const char*, int n) override { return 20 * n; }
    void CreatePrintFonts(int tenths) override { base = tenths; }
    BOOL ContinueInPortrait() override {
        ++asked;
        return answer;
    }
    int base = 0, asked = 0;
    BOOL answer = TRUE;
};

TEST(TableModel, PrinterLayoutScalesTheGrid) {
    Built b(Source({Row(0, {Cell("Title")}), Plain({"a", "b", "c"})}));
    FixedPrinter p;
    // 610 screen pixels onto 2440: four times as wide.
    EXPECT_EQ(b.table->LayOutForPrint(p, 2440, 3150), 4);
    EXPECT_EQ(p.base, 90);
    EXPECT_EQ(p.asked, 0);
    EXPECT_EQ(b.table->m_printResults.tableWidth, 2440);
    EXPECT_EQ(b.table->m_printer[2].xFirst, 840); // (10 + 200) * 4
    // Centred without mark room, and not fixed sideways on paper.
    EXPECT_EQ(b.table->m_printer[0].xFirst, 40 + (2400 - 120) / 2);
    // On the screen a title has 1 here; the printer layout gives 2.
    EXPECT_EQ(b.table->m_printer[0].fixedColumn, 2);
    // The screen layout is left as it was.
    EXPECT_EQ(b.At(2).xFirst, 210);

    std::vector<std::string> nine(9, "x");
    // Nine columns have a pitch of 150 and make the table 10 + 9 * 150 = 1360 wide on the screen.
    // On a portrait page that brings up the question, which the three-column table above did not.
    TableLayoutSource wide = Source({Plain(nine)});
    Built w(wide);
    p.answer = FALSE;
    EXPECT_EQ(w.table->LayOutForPrint(p, 2400, 3150), 0) << "cancelled at the advice";
    EXPECT_EQ(p.asked, 1);
    p.answer = TRUE;
    EXPECT_EQ(w.table->LayOutForPrint(p, 2400, 3150), 2);
    EXPECT_EQ(p.base, 80);
    // The longer side over the 1360 screen pixels: 3150 * 100 / 1360 = 231 per cent.
    EXPECT_EQ(w.table->m_printer[1].xFirst, 160 * 231 / 100);
    EXPECT_EQ(w.table->LayOutForPrint(p, 3150, 2400), 2);
    EXPECT_EQ(p.asked, 2) << "no advice on a landscape page";
}

} // namespace

namespace {

// The real tables the sample disc converts, when their packages are installed.
TEST(TableModel, RealTablesFromThePackages) {
    const char* elements = "/usr/share/dictd/elements.dict.dz";
    const char* countries = "/usr/share/iso-codes/json/iso_3166-1.json";
    // Machines without either package skip the test, since both files are read below without
    // further checks.
    if (!std::ifstream(elements) || !std::ifstream(countries))
        GTEST_SKIP() << "dict-elements or iso-codes is not installed";
    struct Want {
        std::string text;
        size_t tables;
        int columns, minRows;
    };
    const std::vector<Want> wants = {
        {ElementsArticleText(ReadGzipFile(elements)), 2, 19, 9},
        {CountriesArticleText(ReadGzipFile(countries)), 1, 5, 200},
    };
    for (const Want& w : wants) {
        const ArticleSource a = ParseCorpusArticle(w.text);
        ASSERT_EQ(a.tables.size(), w.tables);
        std::vector<uint8_t> bytes = a.tables[0].data;
        FixedMetrics m;
        CArticleTable t(bytes.data(), static_cast<DWORD>(bytes.size()), 0, nullptr, m);
        ASSERT_TRUE(t.IsValid()) << a.title;
        EXPECT_EQ(t.m_nColumnCount, w.columns) << a.title;
        EXPECT_GE(t.m_nRows, w.minRows) << a.title;
        EXPECT_TRUE(t.m_bHasFootnotes);
        // A row takes at least two lines with its empty one, so the bound grows with twice the row
        // count; the 2 taken off leaves room for a footnote row, which is not in this total.
        EXPECT_GT(t.m_screenResults.totalLines, 2 * w.minRows - 2);
    }
    // The elements by number: hydrogen first, 118 in all, weights right-aligned.
    const ArticleSource a = ParseCorpusArticle(ElementsArticleText(ReadGzipFile(elements)));
    std::vector<uint8_t> bytes = a.tables[1].data;
    FixedMetrics m;
    CArticleTable t(bytes.data(), static_cast<DWORD>(bytes.size()), 0, nullptr, m);
    ASSERT_TRUE(t.IsValid());
    // One heading row, the 118 elements and one footnote row.
    EXPECT_EQ(t.m_nRows, 1 + 118 + 1);
    EXPECT_EQ(std::string(t.ItemText(6), 8), "Hydrogen");
    // "1.0079" in the numeric fourth column ends where the probe would.
    EXPECT_EQ(t.m_screen[7].xFirst + 10 * 7, 610 + 130);
}

} // namespace

namespace {

// Widths that differ by character and style, some zero: summed from a width
// table or measured a text at a time, the layout must come out the same.
class SummedMetrics : public ITableMeasure {
public:
    explicit SummedMetrics(bool offerTable) : m_bTable(offerTable) {
        for (int style = 0; style < 17; ++style)
            for (int c = 0; c < 256; ++c)
                widths[style][c] = (c + style) % 4 * 5; // lines often end at W exactly
    }
    int TextWidth(int style, const char* t, int n) override {
        ++calls;
        int w = 0;
        for (int k = 0; k < n; ++k)
            w += widths[style % 17][static_cast<unsigned char>(t[k])];
        return w;
    }
    // A null pointer makes the layout measure through TextWidth; a table lets it add up the widths
    // itself. Both read the same array, so a difference in the results comes from the layout code.
    const int* CharWidths(int style) override { return m_bTable ? widths[style % 17] : nullptr; }
    int widths[17][256];
    long long calls = 0;

private:
    bool m_bTable;
};

TableLayoutSource LongItems() {
    TableLayoutSource t;
    const std::string words = "basalt flows cool into columns of dark stone whose sides number "
                              "five or six, and the sea wears them down; slowly-turning tides!";
    for (int r = 0; r < 6; ++r) {
        std::vector<std::string> row;
        // The start is at most 39, well inside the text, so substr cannot throw. Shifting it from
        // cell to cell puts the line breaks at different characters, and 20 cells fill the grid's
        // narrowest columns.
        for (int c = 0; c < 20; ++c)
            row.push_back(words.substr(static_cast<size_t>((r * 7 + c * 3) % 40)) + " " +
                          std::to_string(r * c));
        t.rows.push_back(Plain(row));
    }
    t.rows[0].heading = true;
    return t;
}

// Plain cells of several items that change style and carry marks before
// and after them, so that items flow on from one another in their cell.
TableLayoutSource MixedCells() {
    TableLayoutSource t;
    const uint8_t styles[] = {0, 1, 2, 16, 0, 7};
    int n = 0;
    for (int r = 0; r < 8; ++r) {
        TableRowSource row;
        for (int c = 0; c < (r % 2 ? 3 : 20); ++c) {
            TableCellSource cell;
            // A cell gets one to four items, and n runs on through all cells, so the style, marks
            // and text change out of step with the cell borders.
            for (int k = 0; k < 1 + (r + c) % 4; ++k, ++n) {
                std::string text = std::string(1 + n % 7, static_cast<char>('a' + n % 26)) +
                                   (n % 3 ? " stone;" : "-sea ") + std::to_string(n);
                std::vector<uint8_t> marks;
                // Every fifth item is marked, in turn after and before its text: n = 1 has its
                // marks after, n = 6 before, n = 11 after again.
                if (n % 5 == 1)
                    marks = {1, 2};
                cell.items.push_back({text, styles[n / 4 % 6], marks, n % 10 == 1});
            }
            row.cells.push_back(cell);
        }
        t.rows.push_back(row);
    }
    return t;
}

TEST(TableModel, WidthTablesLayOutAsMeasuringDoes) {
    std::vector<std::vector<uint8_t>> blocks = {WriteTableBlock(LongItems()),
                                                WriteTableBlock(MixedCells())};
    const char* elements = "/usr/share/dictd/elements.dict.dz";
    const char* countries = "/usr/share/iso-codes/json/iso_3166-1.json";
    if (std::ifstream(elements)) {
        for (const auto& table :
             ParseCorpusArticle(ElementsArticleText(ReadGzipFile(elements))).tables)
            blocks.push_back(table.data);
    }
    if (std::ifstream(countries)) {
        blocks.push_back(
            ParseCorpusArticle(CountriesArticleText(ReadGzipFile(countries))).tables[0].data);
    }
    for (size_t b = 0; b < blocks.size(); ++b) {
        SummedMetrics measured(false), summed(true);
        // Each table gets its own copy, since building a table rewrites the text inside the block.
        // The two copies must also come out equal, which is checked below.
        std::vector<uint8_t> one = blocks[b], two = blocks[b];
        CArticleTable a(one.data(), static_cast<DWORD>(one.size()), 0, nullptr, measured);
        CArticleTable t(two.data(), static_cast<DWORD>(two.size()), 0, nullptr, summed);
        ASSERT_TRUE(a.IsValid()) << b;
        EXPECT_EQ(a.m_screenResults.totalLines, t.m_screenResults.totalLines) << b;
        EXPECT_EQ(a.m_screenResults.headingLines, t.m_screenResults.headingLines) << b;
        EXPECT_EQ(a.m_screenResults.footnoteLines, t.m_screenResults.footnoteLines) << b;
        EXPECT_EQ(one, two) << b;
        int wrapped = 0;
        for (int i = 0; i < a.m_nItems; ++i) {
            const TableItemLayout &x = a.m_screen[static_cast<size_t>(i)],
                                  &y = t.m_screen[static_cast<size_t>(i)];
            wrapped += x.lineCount > 1;
            // This one stops the test, because the loop below reads lineStart of both items up to
            // the first one's count.
            ASSERT_EQ(x.lineCount, y.lineCount) << b << " item " << i;
            EXPECT_EQ(x.xFirst, y.xFirst) << b << " item " << i;
            EXPECT_EQ(x.firstLine, y.firstLine) << b << " item " << i;
            for (int l = 0; l < x.lineCount; ++l)
                EXPECT_EQ(x.lineStart[l], y.lineStart[l]) << b << " item " << i;
        }
        // Block 0 is the long items and block 1 the mixed cells. The counts apply to these two
        // alone and make sure that the comparison covers wrapped lines; the real tables may wrap
        // as little as they like.
        EXPECT_TRUE(b > 0 || wrapped > 60) << "the long items wrap";
        EXPECT_TRUE(b != 1 || wrapped > 20) << "the mixed items wrap";
        // With a width table, a count above two would mean that the layout had gone back to
        // measuring texts and the shortcut was no longer tested.
        EXPECT_LE(summed.calls, 2) << "only the two probes are measured";
    }
}

} // namespace
