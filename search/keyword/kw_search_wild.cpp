// The search that lets the reader choose, word by wildcard word, which of the
// matching keywords to search, before the query runs.
#include <algorithm>
#include <cstring>

#include "search/keyword/kw_message.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/kw_wild.h"
#include "search/keyword/query_parser.h"

namespace {

IKwWildChooser* g_chooser = nullptr;
// The terms collected from the query being prepared, by name: a slot may be
// taken for another term after the search, so the names find them again.
std::vector<std::string> g_table;

const char kTooMany[] = "A search can hold at most 10 words with wildcards.\nPlease search with "
                        "fewer of them.";

bool IsWideDelimiter(unsigned char c) {
    return c && std::strchr(" ,:;!\"'[]{}/@%^<=>_`()|&", c);
}

// The word around the first wildcard character at or after `from`.
bool NextWildWord(const std::string& q, size_t from, size_t& start, size_t& end) {
    size_t w = q.find_first_of("*?#", from);
    if (w == std::string::npos)
        return false;
    start = w;
    while (start > 0 && !IsWideDelimiter(static_cast<unsigned char>(q[start - 1])))
        --start;
    end = w;
    while (end < q.size() && !IsWideDelimiter(static_cast<unsigned char>(q[end])))
        ++end;
    return true;
}

bool Takes(const std::string& term) {
    bool star = term.find_first_of("*?") != std::string::npos &&
                term.find_first_not_of("*?") != std::string::npos;
    bool hash =
        term.find('#') != std::string::npos && term.find_first_not_of('#') != std::string::npos;
    return star || hash;
}

enum class Collected { None, Known, New, TooMany };

// Adds one wildcard term of the query to the table; the term the word stands for in `last`.
Collected Add(const std::string& name, KwTerm*& last) {
    if (std::find(g_table.begin(), g_table.end(), name) != g_table.end()) {
        last = kw_find_term(name.c_str());
        return last ? Collected::Known : Collected::None;
    }
    if (g_table.size() >= static_cast<size_t>(kKwMaxWildTerms))
        return Collected::TooMany;
    KwTerm* t = kw_find_term(name.c_str());
    if (t && !t->expansion) {
        kw_free_term(t);
        t = nullptr;
    }
    if (!t)
        t = kw_wild_expand(name.c_str());
    if (!t)
        return Collected::None;
    g_table.push_back(name);
    last = t;
    return Collected::New;
}

Collected Collect(const std::string& text, KwTerm*& last) {
    QueryOperator op;
    std::string left, right;
    Collected got = Collected::None;
    auto merge = [&](Collected c) {
        if (c == Collected::TooMany || got == Collected::TooMany)
            got = Collected::TooMany;
        else if (c == Collected::New || (c == Collected::Known && got == Collected::None))
            got = c;
    };
    if (SplitAtUserOperator(text, op, left, right)) {
        merge(Collect(left, last));
        if (got != Collected::TooMany)
            merge(Collect(right, last));
        return got;
    }
    size_t p = 0, len = 0;
    while (p < text.size() && got != Collected::TooMany) {
        if (!kw_term_length(text.c_str(), p, len) || len == 0) {
            ++p;
            continue;
        }
        std::string term = text.substr(p, len);
        if (term[0] == '(')
            merge(Collect(term.substr(1, term.size() - (term.back() == ')' ? 2 : 1)), last));
        else if (Takes(kw_upper(term)))
            merge(Add(kw_upper(term), last));
        p += len;
    }
    return got;
}

bool Choose(KwTerm* t, const std::string& word) {
    std::vector<KwExpansionWord> words = kw_expansion(t);
    std::vector<DWORD> flags(words.size(), 0);
    kw_set_selection(t, flags);
    // The text grows as the words need; the dialog takes it whole.
    std::string text;
    bool date = word.find('#') != std::string::npos;
    for (const KwExpansionWord& w : words) {
        if (!text.empty())
            text += '|';
        text += date && w.text.size() >= 2 ? w.text.substr(1, w.text.size() - 2) : w.text;
    }
    if (kw_wild_dialog(text, flags) != 1)
        return false;
    kw_set_selection(t, flags);
    t->state = KW_RESELECT;
    return true;
}

void FreeTable() {
    for (const std::string& name : g_table)
        if (KwTerm* t = kw_peek_term(name.c_str()))
            if (t->expansion)
                kw_free_term(t);
    g_table.clear();
}

} // namespace

void kw_set_wild_chooser(IKwWildChooser* chooser) {
    g_chooser = chooser;
}

IKwWildChooser* kw_wild_chooser() {
    return g_chooser;
}

int kw_wild_dialog(std::string& text, std::vector<DWORD>& flags) {
    if (!g_chooser) {
        // No one to ask: every word is searched.
        std::fill(flags.begin(), flags.end(), 1);
        return 1;
    }
    return g_chooser->ChooseWords(text, flags);
}

KwTerm* kw_search_wild(const char* query) {
    FreeTable();
    const std::string q = query ? query : "";
    if (q.find_first_of("*?#") == std::string::npos)
        return kw_search(q.c_str());
    // The query searched: as typed, but with each date word in its stored
    // form, so the words chosen for it are the ones searched.
    std::string searched;
    size_t copied = 0, from = 0, start = 0, end = 0;
    while (NextWildWord(q, from, start, end)) {
        std::string word = q.substr(start, end - start);
        std::string form = word;
        if (!kw_date_term(form))
            return nullptr;
        KwTerm* last = nullptr;
        Collected got = Collect(form, last);
        if (got == Collected::TooMany) {
            kw_show_box(kTooMany);
            return nullptr;
        }
        if (got == Collected::New && last && !Choose(last, form))
            return nullptr;
        searched += q.substr(copied, start - copied) + form;
        copied = end;
        from = std::max(end, start + 1);
    }
    searched += q.substr(copied);
    if (g_chooser)
        g_chooser->OnSearching(TRUE);
    KwTerm* t = kw_search(searched.c_str());
    if (g_chooser)
        g_chooser->OnSearching(FALSE);
    return t;
}
