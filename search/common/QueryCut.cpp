#include "search/common/QueryCut.h"

#include <cstring>

const char* const kQueryOperatorWords[] = {
    "andw",     "nearw", "&w",       "ands",    "nears",    "&s",       "andp", "nearp",
    "&p",       "andh",  "nearh",    "&h",      "anda",     "neara",    "&a",   "and",
    "near",     "&",     "or",       "|",       "withoutw", "notw",     "!w",   "withouts",
    "nots",     "!s",    "withoutp", "notp",    "!p",       "withouth", "noth", "!h",
    "withouta", "nota",  "!a",       "without", "not",      "!",        "/"};
const int kQueryOperatorWordCount =
    static_cast<int>(sizeof kQueryOperatorWords / sizeof kQueryOperatorWords[0]);

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The word is the operator word, or the operator word and a count.
bool IsOperatorWord(const std::string& word, const char* op) {
    const size_t n = std::strlen(op);
    if (word.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(word[i]) != op[i])
            return false;
    for (size_t i = n; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9')
            return false;
    return true;
}

} // namespace

std::string CutBeforeOperator(const std::string& query) {
    // The cut falls where the matched word stands, not where its letters
    // first occur in the query: "sandy and dog" is "sandy", not "".
    auto blank = [](char c) { return c == ' ' || c == '\n'; };
    size_t p = 0;
    bool first = true;
    while (p < query.size()) {
        while (p < query.size() && blank(query[p]))
            ++p;
        size_t end = p;
        while (end < query.size() && !blank(query[end]))
            ++end;
        if (end > p && !first) {
            const std::string word = query.substr(p, end - p);
            for (int k = 0; k < kQueryOperatorWordCount; ++k)
                if (IsOperatorWord(word, kQueryOperatorWords[k])) {
                    size_t cut = p;
                    while (cut > 0 && blank(query[cut - 1]))
                        --cut;
                    return query.substr(0, cut);
                }
        }
        if (end > p)
            first = false;
        p = end;
    }
    return query;
}
