/*
 * Runs query texts through the query parser and compares the engine form it writes, or the one
 * message shown on refusal. A RecordingMessageBox hands the shown texts to a list, so that tests
 * can count them. The query scope outlives a call: tests that change it set it before parsing and
 * put it back to 2 right after, before an assertion can leave the test. Besides the table of cases
 * there are queries past the limits of length and branching, direct splits at an operator, and
 * random queries parsed in two ways that must agree.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <random>

#include <string>
#include <vector>

#include "search/keyword/kw_message.h"
#include "search/keyword/query_parser.h"
#include "testing/fakes/RecordingMessageBox.h"

namespace {

struct ParseCase {
    const char* name;
    int scope;
    const char* query;
    const char* expected; // nullptr: the parse fails
    const char* message;  // the one message shown, or nullptr
};

// Named in test output by its case name, so test names stay the same from build to build.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class QueryParserTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(QueryParserTest, RewritesToTheEngineForm) {
    const ParseCase& c = GetParam();
    std::vector<std::string> shown;
    ov::testing::RecordingMessageBox box;
    box.onShown = [&](const auto& b) { shown.push_back(b.text); };
    // The scope supplies the level of an operator that names none: "cat and dog" gives &s0 at
    // scope 2 and &p0 at scope 3.
    SetQueryScope(c.scope);
    std::string out;
    BOOL ok = ParseQuery(c.query, out);
    SetQueryScope(2);
    if (c.expected) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(out, c.expected);
    } else {
        EXPECT_FALSE(ok);
    }
    if (c.message) {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], c.message);
    } else {
        // The streamed shown[0] is evaluated only when the expectation fails, which is when the
        // list has an element.
        EXPECT_TRUE(shown.empty()) << shown[0];
    }
}

// In the results an operator carries a level letter and a count, with its right side in
// parentheses. An AND before an OR is copied into both branches: "cat and (dog or bird)" becomes
// CAT&s0(DOG)|(CAT&s0(BIRD)). A NOT before an OR becomes two NOTs in a row, since neither word may
// occur.
const ParseCase kCases[] = {
    {"plain_and", 2, "cat and dog", "CAT&s0(DOG)", nullptr},
    {"near_count", 2, "cat near5 dog", "CAT&s5(DOG)", nullptr},
    {"word_level", 2, "cat andw3 dog", "CAT&w3(DOG)", nullptr},
    {"plain_not", 2, "cat not dog", "CAT!s0(DOG)", nullptr},
    {"and_over_or", 2, "cat and (dog or bird)", "CAT&s0(DOG)|(CAT&s0(BIRD))", nullptr},
    {"not_over_or", 2, "cat not (dog or bird)", "CAT!s0(DOG)!s0(BIRD)", nullptr},
    {"upper_case_word", 2, "cat AND dog", "CAT&s0(DOG)", nullptr},
    {"mixed_case_word", 2, "cat And dog", "CAT&s0(DOG)", nullptr},
    {"chain_from_left", 2, "a and b and c", "A&s0(B)&s0(C)", nullptr},
    {"or_chain", 2, "a or b or c", "A|(B)|(C)", nullptr},
    {"paragraph_scope", 3, "cat and dog", "CAT&p0(DOG)", nullptr},
    {"article_scope_not", 5, "cat not dog", "CAT!a0(DOG)", nullptr},
    {"explicit_level_beats_scope", 3, "cat ands2 dog", "CAT&s2(DOG)", nullptr},
    {"without_word", 2, "cat withoutp dog", "CAT!p0(DOG)", nullptr},
    {"notw_count", 2, "cat notw4 dog", "CAT!w4(DOG)", nullptr},
    {"symbols", 2, "cat & dog | bird", "CAT&s0(DOG)|(BIRD)", nullptr},
    {"symbol_without_blanks", 2, "AT&T", "AT&s0(T)", nullptr},
    {"quoted_symbol_stays", 2, "\"AT&T\"", "\"AT&T\"", nullptr},
    {"quoted_words_never_split", 2, "\"cat and dog\" or bird", "\"CAT AND DOG\"|(BIRD)", nullptr},
    {"andes_is_a_word", 2, "andes mountains", "ANDES MOUNTAINS", nullptr},
    {"sandwich_is_a_word", 2, "ham sandwich", "HAM SANDWICH", nullptr},
    {"operator_needs_blank_after", 2, "cat andorra", "CAT ANDORRA", nullptr},
    {"leading_operator_not_split", 2, "and dog", "AND DOG", nullptr},
    {"leading_symbol_not_split", 2, "&dog", "&DOG", nullptr},
    {"phrase_leaf", 2, "  black cat  ", "BLACK CAT", nullptr},
    {"outer_parentheses_dropped", 2, "((cat and dog))", "CAT&s0(DOG)", nullptr},
    {"tables_switch", 2, "cat /t", "CAT\xED(T)", nullptr},
    {"missing_left", 2, "cat and dog)", nullptr, "Missing left parenthesis"},
    {"missing_right", 2, "(cat and dog", nullptr, "Missing right parenthesis"},
    {"missing_quote", 2, "\"cat and dog", nullptr, "Missing quotation mark"},
    {"reported_once", 2, "(a and (b and c", nullptr, "Missing right parenthesis"},
};

INSTANTIATE_TEST_SUITE_P(Cases, QueryParserTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QueryParserLimits, OverLongQueryIsRefusedWithAMessage) {
    std::vector<std::string> shown;
    ov::testing::RecordingMessageBox box;
    box.onShown = [&](const auto& b) { shown.push_back(b.text); };
    std::string q;
    // The loop stops at the first length above the limit. The final word then completes the query,
    // so that it does not end in an operator.
    while (q.size() <= kMaxQueryLength)
        q += "cat and ";
    q += "dog";
    std::string out;
    EXPECT_FALSE(ParseQuery(q.c_str(), out));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("too long"), std::string::npos);
}

TEST(QueryParserLimits, ExplosiveDistributionIsRefusedNotOverrun) {
    std::vector<std::string> shown;
    ov::testing::RecordingMessageBox box;
    box.onShown = [&](const auto& b) { shown.push_back(b.text); };
    // Twenty ORs joined by AND would distribute into a million branches.
    std::string q = "(a0 or b0)";
    // Each further pair doubles the branches: two pairs give 4, three give 8, twenty give
    // 1,048,576.
    for (int i = 1; i < 20; ++i)
        q += " and (a" + std::to_string(i) + " or b" + std::to_string(i) + ")";
    std::string out;
    EXPECT_FALSE(ParseQuery(q.c_str(), out));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("too complex"), std::string::npos);
}

TEST(QueryParserSplit, UserOperatorGivesCountAndParts) {
    QueryOperator op;
    std::string l, r;
    ASSERT_TRUE(SplitAtUserOperator("CAT NEARP12 DOG", op, l, r));
    EXPECT_EQ(op.code, QOP_AND_P);
    EXPECT_EQ(op.count, 12u);
    EXPECT_EQ(l, "CAT");
    EXPECT_EQ(r, "DOG");
    // The split falls at the last operator here, so the left part keeps its own, and the
    // parentheses around the right part are taken off.
    ASSERT_TRUE(SplitAtOperator("A&s0(B)|(C)", op, l, r));
    EXPECT_EQ(op.code, QOP_OR);
    EXPECT_EQ(l, "A&s0(B)");
    EXPECT_EQ(r, "C");
    // The literal is broken in two because B is a hex digit and would otherwise be read as part of
    // the \xEC escape.
    EXPECT_FALSE(SplitAtOperator("A\xEC"
                                 "B",
                                 op, l, r));
}

// Queries of words and operator words, written directly, read as the three
// rewrites read them: random mixes of words that are operators, words that
// only begin like one, counts, blanks, and now and then a character that
// sends the query through the rewrites after all.
TEST(QueryParserDirect, PlainQueriesGiveWhatTheRewritesGive) {
    const char* const pieces[] = {
        "cat",    "DOG",    "and",   "And",   "or",     "not",      "nota",      "anda", "andw5",
        "near",   "nears3", "andes", "order", "notw",   "without",  "and12",     "or7",  "ANDP255",
        "and300", "a.b",    "it's",  "3.5",   "NEARW2", "withouth", "\xe9t\xe9", "x",    "nearwx",
        "(",      "\"",     "&",     "/t",    "dog)",   "\t",       "a|b",       "[x]",
    };
    std::mt19937 rng(11);
    int plain = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string q(rng() % 3, ' ');
        int words = 1 + static_cast<int>(rng() % 5);
        for (int k = 0; k < words; ++k) {
            // Three draws in four leave out the last eight pieces, the ones with special
            // characters. A new piece of that kind must go at the end of the table and the 8 be
            // raised with it.
            size_t n = std::size(pieces) - (rng() % 4 ? 8 : 0); // mostly plain pieces
            q += pieces[rng() % n];
            q += std::string(1 + rng() % 2, ' ');
        }
        int scope = 1 + static_cast<int>(rng() % 5);
        SetQueryScope(scope);
        std::string direct, rewritten;
        BOOL a = ParseQuery(q.c_str(), direct);
        BOOL b = ParseQueryByRewrites(q.c_str(), rewritten);
        SetQueryScope(2);
        ASSERT_EQ(a, b) << q;
        ASSERT_EQ(direct, rewritten) << "query [" << q << "] at scope " << scope;
        plain += q.find_first_of("(\"&/\t|[") == std::string::npos;
    }
    // More than a quarter of the 4,000 queries must be free of the characters listed above, so
    // that the comparison does not rest on special ones alone.
    EXPECT_GT(plain, 1000);
}

} // namespace
