#pragma once
// The query parser: turns the query the reader typed into the engine's form,
// in which every binary operator carries its level and count and every right
// operand stands in parentheses.
#include <string>

#include "platform/base/windef.h"

// Operator codes of the engine's form.
enum : int {
    QOP_AND_S = 0,
    QOP_AND_P,
    QOP_AND_W,
    QOP_AND_H,
    QOP_AND_A,
    QOP_NOT_S,
    QOP_NOT_P,
    QOP_NOT_W,
    QOP_NOT_H,
    QOP_NOT_A,
    QOP_AND,
    QOP_NOT,
    QOP_OR,
    QOP_SWITCH,
};

struct QueryOperator {
    int code = 0;
    unsigned count = 0; // the number written after the operator, 0 when none
};

// Scope prefixes: 0 negation, 1 word, 2 sentence, 3 paragraph, 4 sub-heading, 5 article.
extern const char* const kQueryScopePrefix[6];
// The symbol of an operator code in the engine's form.
const char* QuerySymbol(int code);
// The operator words and symbols the reader may type (upper case), in the
// order they are tried.
int QueryOperatorWordCount();
const char* QueryOperatorWord(int n);

// Level of the plain operators: 1 word, 2 sentence (the default), 3 paragraph,
// 4 sub-heading, 5 article. Other values are ignored.
void SetQueryScope(int scope);
int GetQueryScope();

// Longest query the reader may type; longer ones are refused with a message.
constexpr size_t kMaxQueryLength = 2047;
// Longest intermediate text of a rewrite (distributing AND over OR can grow a
// query a great deal); a query that would need more is refused as too complex.
constexpr size_t kMaxRewriteLength = 65536;

BOOL ParseQuery(const char* query, std::string& out);
// ParseQuery through the three rewrites always, also where it can write the
// result directly (to check the one against the other).
BOOL ParseQueryByRewrites(const char* query, std::string& out);
BOOL SplitAtUserOperator(const std::string& text, QueryOperator& op, std::string& left,
                         std::string& right);
BOOL SplitAtOperator(const std::string& text, QueryOperator& op, std::string& left,
                     std::string& right);
void StripQuery(const std::string& in, std::string& out);
std::string StripQuery(const std::string& in);
// A scope group "x[N](content)" spanning the whole text: its prefix index,
// count and stripped content.
BOOL SplitScope(const std::string& text, int& index, unsigned& count, std::string& content);

// Shows a parse error in the search error box, once per parse; quiet outside a parse.
void ReportQueryError(const char* message);
