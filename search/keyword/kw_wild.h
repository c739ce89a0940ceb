#pragma once
// Turning one typed word into a set of keywords: wildcard patterns ("*" any
// characters, "?" one character, "#" one digit) expanded through the forward
// or the reverse keyword list, the list of a chosen set of expansions,
// spelling suggestions, date terms, and the search that lets the reader
// choose the words of each wildcard first.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/windef.h"
#include "search/keyword/keyword.h"

constexpr int kKwMaxExpansion = 255;  // keywords in one expansion
constexpr int kKwMaxSuggestions = 25; // spelling suggestions
constexpr int kKwMaxWildTerms = 10;   // wildcard terms of one query

// TRUE when the keyword matches the pattern.
BOOL kw_wild_match(const char* pattern, const char* keyword);
// A new term named by the pattern whose expansion holds the matching
// keywords (at most 255, in index order; in alphabetical order when found
// through the reverse list), no list yet; null when nothing matches or the
// pattern starts and ends with a wildcard.
KwTerm* kw_wild_expand(const char* pattern);
// Rebuilds the term's list as the union of the lists of its selected expansions.
void kw_or_expansion(KwTerm* term);
// A term named by the word whose expansion holds up to 25 keywords one or two
// letters away from it, most frequent first; null when there are none.
KwTerm* kw_spell_list(const char* word);
// Checks a word holding "#" as a date term and rewrites it into its stored
// form ("19##" is "A19##D"); FALSE, after a message box, when it is no date.
BOOL kw_date_term(std::string& word);
// kw_search, after the reader chose the words that each wildcard word of the
// query stands for; null when the search failed or the reader cancelled.
KwTerm* kw_search_wild(const char* query);

// The keywords of a wildcard or spelling term's expansion.
struct KwExpansionWord {
    std::string text;
    uint32_t first = 0; // first occurrence record
    uint32_t count = 0; // occurrences
    bool selected = false;
};
std::vector<KwExpansionWord> kw_expansion(KwTerm* term);
// Sets the selection flags (one per expansion word; missing ones cleared).
BOOL kw_set_selection(KwTerm* term, const std::vector<DWORD>& flags);
// The term of an engine-made term for one word (kw_term) of a wildcard pattern:
// every expansion selected and the list built.
KwTerm* kw_wild_term(const char* pattern);

// Who lets the reader choose the words of a wildcard (the wildcard dialog).
// Words come separated by "|"; one flag per word, all clear, which the
// chooser sets to 1 for each word taken. Returns 1 when the reader accepted.
class IKwWildChooser {
public:
    virtual ~IKwWildChooser() = default;
    virtual int ChooseWords(std::string& words, std::vector<DWORD>& flags) = 0;
    // Around the search that follows the choice (the wait cursor).
    virtual void OnSearching(BOOL /*bStarting*/) {}
};
// The chooser in force (null: every word of a wildcard is searched).
void kw_set_wild_chooser(IKwWildChooser* chooser);
IKwWildChooser* kw_wild_chooser();
int kw_wild_dialog(std::string& text, std::vector<DWORD>& flags);
