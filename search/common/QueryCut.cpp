#include "search/common/QueryCut.h"

#include <cstring>

#include "search/keyword/query_parser.h"

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The word is the operator word (upper case), or the operator word and a count.
bool IsOperatorWord(const std::string& word, const char* op) {
    const size_t n = std::strlen(op);
    if (word.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Upper(word[i]) != op[i])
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
            for (int k = 0; k < QueryOperatorWordCount(); ++k)
                if (IsOperatorWord(word, QueryOperatorWord(k))) {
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
