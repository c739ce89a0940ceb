// The era file's parse and the selection key, from small texts.
#include "browse/erascope/ESStateObj.h"
#include "browse/erascope/EraData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Era {
    std::string title;
    std::vector<std::pair<long, std::string>> items;
};

std::vector<Era> Parse(const std::string& text) {
    CEraData data;
    data.ParseEraFile(text.data(), static_cast<UINT>(text.size()));
    std::vector<Era> out;
    for (UINT n = 1; n <= data.GetEraCount(); ++n) {
        const EraInfo* e = data.GetEra(static_cast<int>(n));
        Era era{std::string(e->title), {}};
        for (int i = e->first; i <= e->last; ++i)
            era.items.emplace_back(data.GetItem(i)->rin, std::string(data.GetItem(i)->title));
        out.push_back(era);
    }
    return out;
}

TEST(EraFile, ErasKeepTheirItemsInFileOrder) {
    const auto eras = Parse("[Ancient Rome]\r\n100|Caesar\r\n-5|Augustus\r\n"
                            "[Modern: 1900 on]\r\n12ab|Moon landing\r\n|No number\r\n");
    ASSERT_EQ(eras.size(), 2u);
    EXPECT_EQ(eras[0].title, "Ancient Rome");
    EXPECT_EQ(eras[0].items,
              (std::vector<std::pair<long, std::string>>{{100, "Caesar"}, {-5, "Augustus"}}));
    EXPECT_EQ(eras[1].title, "Modern: 1900 on");
    EXPECT_EQ(eras[1].items,
              (std::vector<std::pair<long, std::string>>{{12, "Moon landing"}, {0, "No number"}}));
}

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::pair<long, std::string>> items; // of the first era
};

class EraFileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(EraFileLines, ItemsOfTheFirstEra) {
    const auto eras = Parse(GetParam().text);
    ASSERT_FALSE(eras.empty());
    EXPECT_EQ(eras[0].items, GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EraFileLines,
    ::testing::Values(
        // A header right before the next: one empty entry of number 0.
        LineCase{"EmptyEra", "[A]\r\n[B]\r\n1|x\r\n", {{0, ""}}},
        // The last line without CR LF keeps its number but not its title.
        LineCase{"NoLineEnd", "[A]\r\n7|seven\r\n8|eight", {{7, "seven"}, {8, ""}}},
        // A lone LF is text: two lines run into one field.
        LineCase{"LoneLf", "[A]\r\n1|one\ntwo\r\n", {{1, "one\ntwo"}}},
        // A line without a pipe is an item of number 0, inside the range only
        // when a later line of the era has a pipe.
        LineCase{"NoPipeThenPipe", "[A]\r\nplain\r\n3|three\r\n", {{0, "plain"}, {3, "three"}}},
        LineCase{"NoPipeLast", "[A]\r\n3|three\r\nplain\r\n", {{3, "three"}}},
        // Bytes before the bracket are ignored.
        LineCase{"BeforeBracket", "junk[A]\r\n 42|x\r\n", {{42, "x"}}},
        LineCase{"CrOnly", "[A]\r\n5|a\rb\r\n", {{5, "a\rb"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EraFile, EmptyFileHasNoEras) {
    EXPECT_TRUE(Parse("").empty());
    CEraData data;
    data.ParseEraFile(nullptr, 10);
    EXPECT_EQ(data.GetEraCount(), 0u);
    EXPECT_EQ(data.GetEra(1), nullptr);
}

TEST(EraFile, TableLimitsAreKept) {
    // 125 entries an era in all: the second era gets what the first and the
    // unused entry between them leave, and the rest of its lines are dropped.
    std::string text = "[A]\r\n";
    for (int i = 1; i <= 130; ++i)
        text += std::to_string(i) + "|item\r\n";
    text += "[B]\r\n";
    for (int i = 1; i <= 200; ++i)
        text += std::to_string(1000 + i) + "|more\r\n";
    CEraData data;
    data.ParseEraFile(text.data(), static_cast<UINT>(text.size()));
    ASSERT_EQ(data.GetEraCount(), 2u);
    EXPECT_EQ(data.GetItemTableSize(), 250);
    const EraInfo* a = data.GetEra(1);
    const EraInfo* b = data.GetEra(2);
    EXPECT_EQ(a->first, 0);
    EXPECT_EQ(a->last, 129);
    EXPECT_EQ(b->first, 131);
    EXPECT_EQ(b->last, 249);
    EXPECT_EQ(data.GetItem(249)->rin, 1119);

    // Items before any era are dropped; a stray bracket takes the one era
    // the "[" count allows.
    const auto eras = Parse("9|orphan\r\n]]\r\n[A]\r\n1|x\r\n");
    ASSERT_EQ(eras.size(), 1u);
    EXPECT_EQ(eras[0].title, "");
}

TEST(EraFile, LongFieldIsCut) {
    const std::string longTitle(1000, 'x');
    const auto eras = Parse("[" + longTitle + "]\r\n1|" + longTitle + "\r\n");
    ASSERT_EQ(eras.size(), 1u);
    EXPECT_EQ(eras[0].title.size(), 299u);
    ASSERT_EQ(eras[0].items.size(), 1u);
    EXPECT_EQ(eras[0].items[0].second.size(), 299u);
}

struct KeyCase {
    const char* year;
    int step;
    BOOL ad;
    const char* key;
    const char* title;
};

class SelectionKeys : public ::testing::TestWithParam<KeyCase> {};

// Every key the dial makes comes back as the span, year and era it was made of.
TEST_P(SelectionKeys, BuildAndParseRoundTrip) {
    const KeyCase& c = GetParam();
    CString key, title;
    BuildSelectionKey(c.year, c.step, c.ad, key, title);
    EXPECT_STREQ(key, c.key);
    EXPECT_STREQ(title, c.title);
    const ParsedSelectionKey parsed = ParseSelectionKey(key);
    EXPECT_FALSE(parsed.bEra);
    EXPECT_EQ(parsed.nStep, c.step);
    EXPECT_EQ(parsed.nYear, std::atol(c.year));
    EXPECT_EQ(parsed.bAD, c.ad);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionKeys,
                         ::testing::Values(KeyCase{"1995", 0, TRUE, "A1995D", "1995"},
                                           KeyCase{"1990", 1, TRUE, "A199#D", "1990's"},
                                           KeyCase{"1900", 2, FALSE, "B19#0C", "1900's B.C."},
                                           KeyCase{"1000", 3, TRUE, "A1#00D", "1000's"},
                                           KeyCase{"0005", 0, FALSE, "B5C", "0005 B.C."},
                                           KeyCase{"0050", 1, TRUE, "A5#D", "0050's"},
                                           KeyCase{"0000", 0, TRUE, "A0D", "0000"},
                                           KeyCase{"0000", 1, TRUE, "A#D", "0000's"},
                                           KeyCase{"0000", 2, TRUE, "A#0D", "0000's"},
                                           KeyCase{"0000", 3, FALSE, "B#00C", "0000's B.C."},
                                           KeyCase{"9999", 0, TRUE, "A9999D", "9999"}));

TEST(SelectionKeys, OddKeys) {
    EXPECT_TRUE(ParseSelectionKey("").bEra);
    EXPECT_EQ(ParseSelectionKey("A").nYear, 0);
    // A longer number keeps its last four digits; the span still counts.
    const ParsedSelectionKey big = ParseSelectionKey("A99999999999999#D");
    EXPECT_EQ(big.nStep, kModeDecade);
    EXPECT_EQ(big.nYear, 9990);
    EXPECT_FALSE(ParseSelectionKey("X12C").bAD);
}

TEST(Selection, ComparisonAndState) {
    EradialSelection a, b;
    b.nMode = kModeEra;
    b.strTitle = "other";
    EXPECT_FALSE(a.IsDifferent(&b)); // mode and title do not count
    a.strKey = "A199#D";
    b.strKey = "a199#d";
    EXPECT_TRUE(a.IsDifferent(&b));
    b.strKey = a.strKey;
    b.nCategory = 3;
    EXPECT_TRUE(a.IsDifferent(&b));

    CESStateObj empty;
    EXPECT_EQ(empty.GetWindowId(), 8006u);
    EXPECT_EQ(empty.GetSelection()->nAD, 1);
    EXPECT_EQ(empty.GetSelection()->nStep, 0);
    EXPECT_TRUE(empty.GetText().IsEmpty());

    EradialSelection era;
    era.nEraMode = 1;
    era.nMode = kModeEra;
    era.strTitle = "The Renaissance";
    CESStateObj state(&era);
    EXPECT_STREQ(state.GetText(), "The Renaissance"); // an era key is empty
    EXPECT_EQ(state.GetSelection()->nMode, kModeEra);
    std::unique_ptr<COVStateObj> clone(state.Clone());
    EXPECT_STREQ(clone->GetText(), "The Renaissance");

    CESStateObj target;
    target.GetSelection()->nMode = kModeCentury;
    target.CopyFrom(state);
    EXPECT_EQ(target.GetSelection()->nMode, kModeCentury); // copy-from keeps the mode
    EXPECT_EQ(target.GetSelection()->nEraMode, 1);
    EXPECT_STREQ(target.GetText(), "The Renaissance");
}

} // namespace
