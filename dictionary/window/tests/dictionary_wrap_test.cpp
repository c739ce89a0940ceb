// Laying out definition and headword lines with fixed metrics: 6 pixels a
// character in every font, so that the breaks can be counted.
#include <gtest/gtest.h>

#include "dictionary/engine/DictionaryMarkup.h"
#include "dictionary/window/DictionaryWrap.h"

namespace {

// Every byte counts, so a blank is as wide as a letter; the font is ignored.
int Fixed(const std::string& text, int) {
    return static_cast<int>(text.size()) * 6;
}

// Lays out from x = 2 in font 0 and keeps only the texts, so a case checks the breaks and the
// bytes left in each line.
std::vector<std::string> Wrap(const std::string& line, int right) {
    int font = 0;
    std::vector<DictionaryDisplayLine> out;
    WrapDefinitionLine(CString(line), 2, right, Fixed, font, out);
    std::vector<std::string> texts;
    for (const auto& l : out)
        texts.emplace_back(std::string(l.text));
    return texts;
}

// One-byte strings, so that the codes can be joined to text with +.
const std::string kBold(1, static_cast<char>(dict::kBold));
const std::string kItalic(1, static_cast<char>(dict::kItalic));
const std::string kNormal(1, static_cast<char>(dict::kNormal));
const std::string kMark(1, static_cast<char>(dict::kEntryMark));
const std::string kEnd(1, static_cast<char>(dict::kHeadwordEnd));

TEST(DictionaryWrap, DefinitionLinesWrapWithTheirIndents) {
    struct {
        const char* what;
        std::string line;
        int right;
        std::vector<std::string> lines;
    } cases[] = {
        {"a short line stays one", "one two", 200, {"one two"}},
        // Two words of five fit before x = 78, the third does not.
        {"a continuation starts with seven blanks",
         "aaaa bbbb cccc dddd",
         80,
         {"aaaa bbbb ", "       cccc ", "       dddd"}},
        {"a word wider than the pane is never split",
         "abcdefghijklmnopqrstuvwxyz",
         40,
         {"abcdefghijklmnopqrstuvwxyz"}},
        {"a tab indents by seven blanks", "\tone two", 200, {"       one two"}},
        {"font codes and the entry mark stay, other codes go",
         kMark + kBold + "cat" + kEnd + kNormal + " n.",
         200,
         {kMark + kBold + "cat" + kNormal + " n."}},
        {"byte 255 is a blank", "one\xFFtwo", 200, {"one two"}},
        {"an empty line is one display line", "", 200, {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Wrap(c.line, c.right), c.lines) << c.what;
}

TEST(DictionaryWrap, EachLineKnowsTheFontItStartsIn) {
    int font = 0;
    std::vector<DictionaryDisplayLine> out;
    // The limit is 118. With their blanks, "plain" ends at 38 and "slanted" at 86; "words" would
    // reach 122 and moves down, where the italic set before "slanted" is already in force. The
    // indented second line ends at 104.
    WrapDefinitionLine(CString("plain " + kItalic + "slanted words here"), 2, 120, Fixed, font,
                       out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].startFont, 0);
    EXPECT_EQ(out[1].startFont, 2);
    EXPECT_EQ(font, 2);
    // The second line holds no italic code itself; the font can only come from startFont.
    const auto words = SplitDisplayLine(out[1].text, out[1].startFont, 2, Fixed);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.back().font, 2);
}

TEST(DictionaryWrap, HeadwordRowsContinueAtTheLeftEdge) {
    std::vector<CString> rows;
    // The limit is 58: "cat" and "o'" end at 44, "nine" would reach 74 and moves down to end at
    // 32, and "tails" would reach 62 and moves too. The bold code is gone from the first row.
    WrapWordListLine(CString(kMark + kBold + "cat o' nine tails"), 2, 60, Fixed, rows);
    std::vector<std::string> texts;
    for (const CString& r : rows)
        texts.emplace_back(std::string(r));
    EXPECT_EQ(texts, (std::vector<std::string>{kMark + "cat o' ", "nine ", "tails"}));
    EXPECT_EQ(PlainDictionaryText(rows[0]), "cat o' ");
}

} // namespace
