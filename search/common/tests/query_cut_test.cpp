/*
 * Runs CutBeforeOperator over a table of queries and compares each result with the exact text that
 * should remain. The cases cover operators in either letter case, with counts and as symbols,
 * words that merely contain operator letters, and blanks around the cut.
 */
#include <gtest/gtest.h>

#include "search/common/QueryCut.h"

namespace {

struct CutCase {
    const char* name;
    const char* query;
    const char* cut;
};

const CutCase kCuts[] = {
    {"AtTheOperator", "cat and dog", "cat"},
    {"OperatorLettersInsideAWord", "sandy and dog", "sandy"},
    {"OperatorWithCount", "cat and8 dog", "cat"},
    {"ScopedOperatorWithCount", "cat andw5 dog", "cat"},
    {"FirstOfTwoOperators", "cat or dog not bird", "cat"},
    {"CapitalOperator", "cat AND dog", "cat"},
    {"SymbolOperator", "cat & dog", "cat"},
    {"LeadingOperatorCutsNothing", "and dog", "and dog"},
    {"WordThatOnlyBeginsLikeOne", "cat andrew", "cat andrew"},
    {"NearbyIsNoOperator", "nearby notable oracle", "nearby notable oracle"},
    {"NoOperator", "obsidian", "obsidian"},
    {"BlanksBeforeTheOperatorGo", "cat   not dog", "cat"},
    {"LineFeedSeparates", "cat\nor dog", "cat"},
    {"Empty", "", ""},
};

class QueryCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(QueryCut, CutsAtTheOperatorWordThatMatched) {
    EXPECT_EQ(CutBeforeOperator(GetParam().query), GetParam().cut);
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, QueryCut, ::testing::ValuesIn(kCuts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
