#pragma once
// The walk that wildcard expansion and spelling suggestions share: every
// keyword entry matching a pattern, in the order of the list it is found
// through (internal to the engine).
#include <functional>
#include <string>

#include "search/keyword/keyword_index.h"

// Whether a pattern is walked through the reverse list: its literal end is
// longer than its literal start.
bool kw_wild_reverse(const std::string& pattern);

// Calls take(entry) for each keyword matching the pattern, the entry's text
// in normal spelling, until take returns false. FALSE when the pattern (in
// the direction it is walked) starts with a wildcard, or a page buffer could
// not be had (after its message).
BOOL kw_wild_scan(const std::string& pattern, const std::function<bool(const kw_entry&)>& take);

// Makes the expansion object of a term from entries (flags cleared); FALSE
// when it cannot be had.
BOOL kw_make_expansion(KwTerm* term, const std::vector<kw_entry>& entries);
// The same from entries in place (8 bytes and the text each).
BOOL kw_make_expansion(KwTerm* term, const std::vector<const unsigned char*>& entries);
