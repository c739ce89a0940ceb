// Date terms: years are stored with their era around them ("A1990D", a
// lower-case "b" before the years before it), so a typed "19##" is looked
// for as "A19##D".
#include <cstdio>

#include "search/keyword/kw_message.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/kw_wild.h"

namespace {

bool Refuse(const std::string& word) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "Incorrect date search term, %.100s\n", word.c_str());
    kw_show_box(msg);
    return false;
}

bool Rewrite(std::string& word) {
    if (word.find('#') == std::string::npos)
        return true;
    if (word.find_first_of("*?") != std::string::npos)
        return Refuse(word);
    // Made only of "#": a word of wildcards alone, which the search ignores.
    if (word.find_first_not_of('#') == std::string::npos)
        return true;
    std::string out;
    size_t i = 0;
    char c = word[0];
    if (c == 'a' || c == 'A' || c == 'b') {
        out += c;
        i = 1;
    } else {
        out += 'A';
    }
    while (i < word.size() && (kw_is_digit(static_cast<unsigned char>(word[i])) || word[i] == '#'))
        out += word[i++];
    if (i == word.size()) {
        out += out[0] == 'A' ? 'D' : 'C';
    } else {
        char e = word[i];
        if (i + 1 != word.size() || !(e == 'c' || e == 'C' || e == 'd'))
            return Refuse(word);
        out += kw_upper_char(e);
    }
    word = out;
    return true;
}

} // namespace

BOOL kw_date_term(std::string& word) {
    return Rewrite(word) ? TRUE : FALSE;
}
