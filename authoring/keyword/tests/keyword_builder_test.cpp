#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexBuilder.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;

namespace {

TEST(KeywordIndexBuilder, PositionsAndLocationsFollowTheText) {
    KeywordIndexBuilder b;
    b.Add(KeywordDocument{7, {KeywordSection{2, {"The cat's hat. A dog", "U.S.A. in 1999."}}}});
    auto p = b.Postings();
    ASSERT_TRUE(p.count("CAT"));
    ASSERT_TRUE(p.count("USA"));
    ASSERT_TRUE(p.count("1999"));
    EXPECT_FALSE(p.count("THE")) << "a stop word is not stored";
    // "The" takes word 0, so "cat's" is word 1 of sentence 0 in paragraph 0 of sub-heading 2.
    EXPECT_EQ(p["CAT"][0].position, PackIndexPosition(1, 0, 0, 2));
    EXPECT_EQ(p["CAT"][0].location, PackTextLocation(2, 4, 5));
    EXPECT_EQ(p["DOG"][0].position, PackIndexPosition(1, 1, 0, 2));
    EXPECT_EQ(p["USA"][0].position, PackIndexPosition(0, 0, 1, 2));
    EXPECT_EQ(p["USA"][0].location, PackTextLocation(2, 20, 6)); // offsets run on across paragraphs
    EXPECT_EQ(p["1999"][0].position, PackIndexPosition(2, 0, 1, 2));
    // A word before a full stop is marked without it; an abbreviation keeps its dots.
    ASSERT_TRUE(p.count("HAT"));
    EXPECT_EQ(p["HAT"][0].location, PackTextLocation(2, 10, 3));
    EXPECT_EQ(p["1999"][0].location, PackTextLocation(2, 30, 4));
}

// Words of article text as the index stores them: (word, sentence) of a
// keyword's first occurrence, or absent.
struct TextCase {
    const char* name;
    const char* text;
    const char* key;
    int word, sentence; // -1: not stored
};

// Named in test output by its case name, so test names stay the same from build to build.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class BuilderText : public ::testing::TestWithParam<TextCase> {};

TEST_P(BuilderText, StoresTheWordWhereItStands) {
    const TextCase& c = GetParam();
    KeywordIndexBuilder b;
    b.Add(KeywordDocument{1, {KeywordSection{0, {c.text}}}});
    auto p = b.Postings();
    if (c.word < 0) {
        EXPECT_FALSE(p.count(c.key)) << c.text;
        return;
    }
    ASSERT_TRUE(p.count(c.key)) << c.text;
    EXPECT_EQ(p[c.key][0].position, PackIndexPosition(c.word, c.sentence, 0, 0)) << c.text;
}

const TextCase kTextCases[] = {
    // "?", "*" and "#" after a word are punctuation: the word is kept and the sentence ends.
    {"word_before_question_mark", "Why? Because.", "WHY", 0, 0},
    {"after_question_mark", "Why? Because.", "BECAUSE", 0, 1},
    {"in_brackets_before_question_mark", "See [Details?] below.", "DETAILS", 1, 0},
    {"after_bracketed_question", "See [Details?] below.", "BELOW", 0, 1},
    {"before_star_and_hash", "note* item# end", "ITEM", 1, 0},
    // Windows-1252 upper case, whatever case the text has.
    {"accented_small_letters",
     "G\xf6"
     "del was here",
     "G\xd6"
     "DEL",
     0, 0},
    {"accented_half_upper",
     "G\xf6"
     "DEL was here",
     "G\xd6"
     "DEL",
     0, 0},
    {"ligature_and_y_diaeresis",
     "\x9c"
     "uvre na\xefve \xff",
     "\x8c"
     "UVRE",
     0, 0},
    // Sentence ends after closing brackets and quotes ...
    {"after_closing_bracket", "(see granite).  They cool.", "THEY", 0, 1},
    {"after_closing_quote", "He said \"stop.\" Then left.", "THEN", 0, 1},
    {"after_curly_quote", "He said \x93stop\x94. Then left.", "THEN", 0, 1},
    {"after_brace", "a {set}. Next one", "NEXT", 0, 1},
    // ... and not inside names, suffixes and abbreviations.
    {"dot_net", "Use the .NET runtime today", "RUNTIME", 3, 0},
    {"c_dot_name", "Set C.name first, then go", "FIRST", 2, 0},
    {"file_suffix", "Open the .txt files now", "FILES", 3, 0},
    {"dictionary_abbreviations", "go, n.,vt. to move on", "VT", 2, 0},
    {"abbreviation_of_several", "In the U.S.A. there is", "THERE", 3, 0},
    // The stop-word test comes after normalising: "it's" is "IT".
    {"stop_word_with_s", "it's late", "IT", -1, -1},
    {"stop_word_with_s_counts_a_place", "it's late", "LATE", 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, BuilderText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordIndexBuilder, WritesPagedListsAndMasterIndexes) {
    ov::testing::DriveFixture drives;
    std::string dir = drives.cRoot();
    KeywordIndexBuilder b;
    for (const auto& d : GenerateKeywordCorpus({300, 2000, 3}))
        b.Add(d);
    std::string error;
    ASSERT_TRUE(b.Write("C:\\", &error)) << error;
    EXPECT_FALSE(b.Write("C:\\NOSUCH", &error)) << "a missing folder is not made";
    std::string lst = ov::testing::ReadHostFile(dir + "/KEYWORD.LST");
    std::string ndx = ov::testing::ReadHostFile(dir + "/KWMST.NDX");
    ASSERT_GT(lst.size(), 1024u * 10);
    EXPECT_EQ(lst.size() % 1024, 0u);
    EXPECT_EQ(ndx.size(), lst.size() / 1024 * 6);
    EXPECT_EQ(ndx[0], 0);
    size_t records = 0;
    for (const auto& [w, v] : b.Postings())
        records += v.size();
    // The records, then the set's stamp record.
    EXPECT_EQ(ov::testing::ReadHostFile(dir + "/OCCURENC.LST").size(), (records + 1) * 10);
    EXPECT_EQ(ov::testing::ReadHostFile(dir + "/dropword.lst").substr(0, 3), "A\r\n");
}

} // namespace
