/*
 * Tests the text rules of the subject search without any index or files. A query is first
 * normalised, then inverted if it has no comma, and the results are compared with heading keys,
 * either as typed or word by word in inverted form. Each stage has its own table, and the later
 * tables take text that is already in normalised form, so a failure points to one stage.
 */
#include <gtest/gtest.h>

#include "search/subject/SubjectMatch.h"
#include "search/subject/SubjectQuery.h"

namespace {

// The name becomes part of the test's name in GoogleTest, so it has to be unique in its table and
// made of letters and digits.
struct NormalCase {
    const char* name;
    const char* query;
    const char* normalised;
    bool comma;
    int suffix;
};

// Some rows depend on the order of the steps. In "U.S.A." a stop followed by a single letter is
// dropped, and the last one goes as the final character, giving USA. "Sr Smith" keeps its SR
// because the suffix scan starts after the first character. "An A team" loses AN only, since the
// article loop ends after one removal.
const NormalCase kNormal[] = {
    {"PluralIesAndParticles", "Countries of Europe", "COUNTRY OF EUROPE", false, kSuffixNone},
    {"LeadingArticle", "The Beatles", "BEATLES", false, kSuffixNone},
    {"AbbreviationStop", "St. Louis", "ST LOUIS", false, kSuffixNone},
    {"JuniorSuffix", "Martin Luther King, Jr.", "MARTIN LUTHER KING", false, kSuffixJr},
    {"SeniorSuffix", "John Smith Sr", "JOHN SMITH", false, kSuffixSr},
    {"SuffixNotFirstWord", "Sr Smith", "SR SMITH", false, kSuffixNone},
    {"InitialsCloseUp", "U.S.A.", "USA", false, kSuffixNone},
    {"TypedInverted", "Hastings, Battle of", "HASTINGS, BATTLE OF", true, kSuffixNone},
    {"CommaGetsItsBlank", "hastings,battle of", "HASTINGS, BATTLE OF", true, kSuffixNone},
    {"SecondCommaIsABlank", "Smith, John, Sir", "SMITH, JOHN SIR", true, kSuffixNone},
    {"LastCommaIsABlank", "Hastings,", "HASTINGS", false, kSuffixNone},
    {"Possessive", "Hadrian's Wall", "HADRIAN WALL", false, kSuffixNone},
    {"OtherApostrophe", "O'Brien", "OBRIEN", false, kSuffixNone},
    {"PunctuationAndRuns", "  rock  &  roll!  ", "ROCK ROLL", false, kSuffixNone},
    {"HyphenStays", "Saint-Louis", "SAINT-LOUIS", false, kSuffixNone},
    {"BracketCut", "Mercury [planet]", "MERCURY", false, kSuffixNone},
    {"OnlyTheFirstArticle", "An A team", "A TEAM", false, kSuffixNone},
    {"Empty", "", "", false, kSuffixNone},
};

class Normalise : public ::testing::TestWithParam<NormalCase> {};

TEST_P(Normalise, GivesTheStoredForm) {
    const NormalCase& c = GetParam();
    const SubjectQueryForm f = NormaliseSubjectQuery(c.query);
    EXPECT_EQ(f.text, c.normalised);
    EXPECT_EQ(f.comma, c.comma);
    EXPECT_EQ(f.suffix, c.suffix);
}

INSTANTIATE_TEST_SUITE_P(Cases, Normalise, ::testing::ValuesIn(kNormal),
                         [](const auto& info) { return std::string(info.param.name); });

// The 2,000 repeats make 20,000 characters, and only the blank at the end is trimmed, leaving
// 19,999.
TEST(Normalise, AQueryOfAnyLengthIsTakenWhole) {
    std::string q;
    for (int i = 0; i < 2000; ++i)
        q += "Stone age ";
    const SubjectQueryForm f = NormaliseSubjectQuery(q);
    EXPECT_EQ(f.text.size(), q.size() - 1);
    EXPECT_EQ(f.text.substr(0, 20), "STONE AGE STONE AGE ");
}

// The empty string stands for a query that has no inverted form, for which MakeInvertedForm
// returns false.
struct InvertCase {
    const char* query;
    const char* inverted; // "" none
};

// POPE JOHN XXIII would split before its last word, but a numeral alone moves the split back one,
// giving JOHN XXIII, POPE. In HENRY VIII that would leave nothing in front, so there is no form.
// The OF that opens OF MICE AND MEN is not a split point, as the search for particles leaves out
// the first word.
const InvertCase kInvert[] = {
    {"BATTLE OF HASTINGS", "HASTINGS, BATTLE OF"},
    {"JOHN SMITH", "SMITH, JOHN"},
    {"POPE JOHN XXIII", "JOHN XXIII, POPE"},
    {"HENRY VIII", ""},
    {"OBSIDIAN", ""},
    {"LORD OF THE RINGS", "RINGS, LORD OF THE"},
    {"OF MICE AND MEN", "MEN, OF MICE AND"},
    {"SISTERS OF", ""},
    {"MARTIN LUTHER KING", "KING, MARTIN LUTHER"},
};

TEST(InvertedForm, AsTheIndexFilesNamesAndPhrases) {
    for (const InvertCase& c : kInvert) {
        std::string inv;
        EXPECT_EQ(MakeInvertedForm(c.query, inv), *c.inverted != 0) << c.query;
        EXPECT_EQ(inv, c.inverted) << c.query;
    }
}

// A bracket that is never closed runs to the end of the query, so a half-typed text still counts.
TEST(BracketText, IsTheTextInTheBrackets) {
    EXPECT_EQ(SubjectBracketText("Mercury [planet]"), "PLANET");
    EXPECT_EQ(SubjectBracketText("Mercury [pla"), "PLA");
    EXPECT_EQ(SubjectBracketText("Mercury ["), "");
    EXPECT_EQ(SubjectBracketText("Mercury"), "");
}

struct DirectCase {
    const char* name;
    const char* query;
    const char* key;
    uint8_t flags;
    bool matched;
    int category, subcategory;
    bool hyphen;
};

// Category 1 means the query covers the key up to its end or a comma; 2 means the key goes on or
// has a word the query left out. Subcategories 1 to 3 tell the plural endings apart: HORSES for
// HORSE, VOLCANOES for VOLCANO, BUSSES for BUS. Flag value 16 is kSubjectNoPlural.
const DirectCase kDirect[] = {
    {"Exact", "HORSE", "HORSE", 0, true, 1, 0, false},
    {"PluralQuery", "HORSES", "HORSE", 0, true, 1, 1, false},
    {"PluralNotForThisHeading", "HORSES", "HORSE", 16, false, 0, 0, false},
    {"PluralKey", "VOLCANO", "VOLCANOES", 0, true, 1, 2, false},
    {"PluralSes", "BUSSES", "BUS", 0, true, 1, 3, false},
    {"KeyGoesOn", "HORSE", "HORSE RACING", 0, true, 2, 0, false},
    {"InvertedKey", "HASTINGS", "HASTINGS, BATTLE OF", 0, true, 1, 0, false},
    {"WordLeftOut", "BATTLE HASTINGS", "BATTLE OF HASTINGS", 0, true, 2, 0, false},
    {"Hyphen", "SAINT LOUIS", "SAINT-LOUIS", 0, true, 1, 0, true},
    {"KeyAtHyphen", "SAINT", "SAINT-LOUIS", 0, true, 2, 0, true},
    {"LongerWord", "HORSE", "HORSESHOE", 0, false, 0, 0, false},
    {"Different", "OBSIDIAN", "BASALT", 0, false, 0, 0, false},
    {"QueryLonger", "HORSE RACING", "HORSE", 0, false, 0, 0, false},
};

class Direct : public ::testing::TestWithParam<DirectCase> {};

TEST_P(Direct, ComparesAsTyped) {
    const DirectCase& c = GetParam();
    const SubjectMatch m = CompareDirect(c.query, c.key, c.flags);
    EXPECT_EQ(m.matched, c.matched);
    // The rows that expect no match hold zeros as filler in the remaining fields, so those are
    // compared only after a match.
    if (m.matched) {
        EXPECT_EQ(m.category, c.category);
        EXPECT_EQ(m.subcategory, c.subcategory);
        EXPECT_EQ(m.hyphen, c.hyphen);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Direct, ::testing::ValuesIn(kDirect),
                         [](const auto& info) { return std::string(info.param.name); });

struct InvertedCase {
    const char* name;
    const char* inverted;
    const char* key;
    bool matched;
    int category;
    bool inexact;
};

// One numeral or number after the name may be passed over, but not two words. A single initial
// counts as exact, while JO for JOHN is inexact. A key that ends before the query drops to
// category 3.
const InvertedCase kInverted[] = {
    {"Exact", "HASTINGS, BATTLE OF", "HASTINGS, BATTLE OF", true, 1, false},
    {"NumeralInTheKey", "HENRY, KING", "HENRY VIII, KING OF ENGLAND", true, 2, false},
    {"NumberInTheKey", "GEORGE, LAKE", "GEORGE 2, LAKE", true, 2, false},
    {"TwoWordsAfterTheName", "HENRY, KING", "HENRY THE EIGHTH, KING", false, 0, false},
    {"Initial", "SMITH, J", "SMITH, JOHN", true, 1, false},
    {"Abbreviation", "SMITH, JO", "SMITH, JOHN", true, 1, true},
    {"WordSkippedFirst", "SMITH, PAUL", "SMITH, JOHN PAUL", true, 1, true},
    {"KeyRunsOut", "SMITH, JOHN PAUL", "SMITH, JOHN", true, 3, false},
    {"OtherName", "JONES, JOHN", "SMITH, JOHN", false, 0, false},
    {"FirstWordAtOnce", "SMITH, JOHN", "SMITH, JOHN PAUL", true, 1, false},
};

TEST(Inverted, ComparesWordByWord) {
    for (const InvertedCase& c : kInverted) {
        const SubjectMatch m = CompareInverted(c.inverted, c.key, 0);
        EXPECT_EQ(m.matched, c.matched) << c.name;
        // When the two disagree on matching, the first check has already failed, and comparing
        // filler values would only add noise.
        if (m.matched && c.matched) {
            EXPECT_EQ(m.category, c.category) << c.name;
            EXPECT_EQ(m.inexact, c.inexact) << c.name;
        }
    }
}

// The two calls differ in nothing but the flag, so the plural rule alone decides the result.
TEST(Inverted, APluralNameNeedsAHeadingThatAllowsIt) {
    EXPECT_TRUE(CompareInverted("HORSES, WILD", "HORSE, WILD", 0).matched);
    EXPECT_FALSE(CompareInverted("HORSES, WILD", "HORSE, WILD", 16).matched);
}

} // namespace
