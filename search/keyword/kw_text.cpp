/*
 * Drops dots in one pass over the word, then cuts at most one ending.
 */
#include "search/keyword/kw_text.h"

std::string kw_normalise_word(std::string_view word) {
    std::string out;
    out.reserve(word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        // "3.5" keeps its dot, while "U.S." becomes "US".
        if (c == '.' && !(i > 0 && word[i - 1] >= '0' && word[i - 1] <= '9'))
            continue;
        out += c;
    }
    // "dogs'" gives "dogs" and "dog's" gives "dog".
    if (!out.empty() && out.back() == '\'')
        out.pop_back();
    else if (out.size() >= 2 && out[out.size() - 2] == '\'' &&
             (out.back() == 's' || out.back() == 'S'))
        out.resize(out.size() - 2);
    return out;
}
