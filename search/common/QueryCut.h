#pragma once
// A word query carried into topic mode keeps only what stands before its
// first operator word: "cat and dog" becomes "cat".
#include <string>

// The query cut before the first of its words that is an operator word (an
// operator word alone or followed by a count, as "and8" or "andw5"); the
// query itself when none is, or when the only one is its first word. The
// operator words are the query parser's.
std::string CutBeforeOperator(const std::string& query);
