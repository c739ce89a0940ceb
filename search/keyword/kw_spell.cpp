// Spelling suggestions: the keywords one wrong letter, or two letters in
// place of one, away from a word the index does not hold.
#include <algorithm>
#include <set>

#include "search/keyword/kw_message.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/kw_wild.h"
#include "search/keyword/kw_wild_scan.h"

KwTerm* kw_spell_list(const char* word) {
    const std::string w = kw_upper(word ? word : "");
    std::vector<kw_entry> taken;
    std::set<uint32_t> firsts; // a keyword is taken once, known by its first record
    for (size_t i = 0; i < w.size() && taken.size() < static_cast<size_t>(kKwMaxSuggestions); ++i) {
        for (const char* stand : {"?", "??"}) {
            if (taken.size() >= static_cast<size_t>(kKwMaxSuggestions))
                break;
            std::string pattern = w.substr(0, i) + stand + w.substr(i + 1);
            kw_wild_scan(pattern, [&](const kw_entry& e) {
                if (firsts.insert(e.First()).second)
                    taken.push_back(e);
                return taken.size() < static_cast<size_t>(kKwMaxSuggestions);
            });
        }
    }
    if (taken.empty())
        return nullptr;
    std::stable_sort(taken.begin(), taken.end(),
                     [](const kw_entry& a, const kw_entry& b) { return a.Count() > b.Count(); });
    KwTerm* t = kw_new_term(w.c_str());
    if (!kw_make_expansion(t, taken)) {
        kw_show_error("Cannot allocate VM for Spell Check (2)");
        kw_free_term(t);
        return nullptr;
    }
    return t;
}
