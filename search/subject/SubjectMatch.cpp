/*
 * Compares a query with a heading key character by character or word by word, forgiving hyphens,
 * plural endings and, in the inverted form, shortened words. Both comparisons walk a position
 * forward through each text and share Skip, which moves one of them past a difference and notes it
 * in the match. The category starts at 1 and only rises, so the loosest step taken decides it; a
 * failed comparison returns a fresh, unmatched result.
 */
#include "search/subject/SubjectMatch.h"

#include <algorithm>

#include "search/subject/SubjectRecord.h"

namespace {

// A text as the comparisons walk it: characters past its end read as NUL.
struct Text {
    const char* s;
    size_t n;
    unsigned char operator[](size_t i) const {
        return i < n ? static_cast<unsigned char>(s[i]) : 0;
    }
};

Text Of(const std::string& s) {
    return Text{s.c_str(), s.size()};
}
Text Of(const char* s) {
    return Text{s, std::char_traits<char>::length(s)};
}

bool EndOfWord(const Text& t, size_t i) {
    return t[i] == 0 || t[i] == ' ' || t[i] == ',';
}

// Steps over a hyphen, or a plural ending after a word's first character.
bool Skip(const Text& t, size_t& i, SubjectMatch& m) {
    if (t[i] == '-') {
        ++i;
        m.hyphen = true;
        return true;
    }
    if (i == 0 || t[i] == 0 || t[i - 1] == ' ' || t[i - 1] == ',' || t[i - 1] == '-')
        return false;
    // "BATTLES" against "BATTLE" gives 1, "CHURCHES" against "CHURCH" 2 and "GASSES" against "GAS"
    // 3. When several endings are skipped, the last one sets the subcategory.
    int ending = 0;
    if (t[i] == 'S' && EndOfWord(t, i + 1))
        ending = 1;
    else if (t[i] == 'E' && t[i + 1] == 'S' && EndOfWord(t, i + 2))
        ending = 2;
    else if (t[i] == 'S' && t[i + 1] == 'E' && t[i + 2] == 'S' && EndOfWord(t, i + 3))
        ending = 3;
    if (!ending)
        return false;
    i += static_cast<size_t>(ending);
    m.plural = true;
    m.subcategory = ending;
    return true;
}

SubjectMatch Matched(SubjectMatch m, int atLeast) {
    m.matched = true;
    m.category = std::max(m.category, atLeast);
    return m;
}

bool IsRoman(unsigned char c) {
    return c && std::char_traits<char>::find("IVXLCDM", 7, static_cast<char>(c));
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

} // namespace

SubjectMatch CompareDirect(const std::string& query, const char* key, uint8_t flags) {
    const Text q = Of(query), k = Of(key);
    SubjectMatch m;
    size_t i = 0, j = 0;
    // Each continue has moved i or j forward, so the loop ends.
    for (;;) {
        while (q[i] && k[j] && q[i] == k[j]) {
            ++i;
            ++j;
        }
        if (!q[i]) {
            // The query may end at the key's comma: "BATTLES" matches "BATTLE, NAVAL" after
            // skipping the S, unless the record's flags forbid a plural.
            if (!k[j] || k[j] == ',') {
                if (m.plural && (flags & kSubjectNoPlural))
                    return SubjectMatch{};
                return Matched(m, 1);
            }
            // The key has more words: "BATTLE" finds "BATTLE AXE" at category 2.
            if (k[j] == ' ')
                return Matched(m, 2);
            if (k[j] == '-') {
                m.hyphen = true;
                return Matched(m, 2);
            }
        }
        if (Skip(q, i, m) || Skip(k, j, m))
            continue;
        // A blank on one side only is stepped over without a worse category, so "SEA WEED" matches
        // "SEAWEED" at 1.
        if (q[i] == ' ') {
            ++i;
            continue;
        }
        if (k[j] == ' ') {
            ++j;
            continue;
        }
        // A word of the key that the query leaves out ("BATTLE HASTINGS" for
        // "BATTLE OF HASTINGS").
        if (q[i] && k[j] && q[i] != ',' && k[j] != ',' && i > 0 && j > 0 && q[i - 1] == ' ' &&
            k[j - 1] == ' ') {
            m.category = std::max(m.category, 2);
            while (k[j] && k[j] != ' ' && k[j] != ',')
                ++j;
            while (k[j] == ' ')
                ++j;
            continue;
        }
        return SubjectMatch{};
    }
}

namespace {

// One word of the inverted query at i against one of the key at j: 1 equal,
// 2 an initial, 3 an abbreviation, 0 otherwise. On a non-zero answer i and
// j stand after the words and m carries what was skipped.
int CompareWord(const Text& inv, size_t& i, const Text& k, size_t& j, SubjectMatch& m) {
    if (EndOfWord(inv, i) || !k[j])
        return 0;
    // The walk uses copies, so an answer of 0 leaves i, j and m as they were.
    size_t a = i, b = j;
    SubjectMatch w = m;
    size_t matched = 0;
    for (;;) {
        while (inv[a] && k[b] && inv[a] == k[b] && !EndOfWord(inv, a)) {
            ++a;
            ++b;
            ++matched;
        }
        if (EndOfWord(inv, a) && EndOfWord(k, b)) {
            i = a;
            j = b;
            m = w;
            return 1;
        }
        if (Skip(inv, a, w) || Skip(k, b, w))
            continue;
        break;
    }
    // The query's word ended inside the key's: "W" for "WILLIAM" matched one letter and gives 2,
    // "WILL" gives 3.
    if ((inv[a] == ' ' || inv[a] == 0) && matched > 0) {
        while (!EndOfWord(k, b))
            ++b;
        i = a;
        j = b;
        m = w;
        return matched == 1 ? 2 : 3;
    }
    return 0;
}

void SkipBlanks(const Text& t, size_t& i) {
    while (t[i] == ' ' || t[i] == ',')
        ++i;
}

} // namespace

SubjectMatch CompareInverted(const std::string& inverted, const char* key, uint8_t flags) {
    const Text inv = Of(inverted), k = Of(key);
    SubjectMatch m;
    // Without a comma this is npos, the largest size_t, and the whole text is treated as the name.
    const size_t comma = inverted.find(',');
    size_t i = 0, j = 0;
    // Every word before the comma must be the key's word in its turn.
    while (i < comma && inv[i]) {
        while (inv[i] == ' ')
            ++i;
        if (i >= comma)
            break;
        while (k[j] == ' ')
            ++j;
        if (CompareWord(inv, i, k, j, m) != 1)
            return SubjectMatch{};
    }
    // Checked before the text after the comma is read, so a plural skipped there does not reject
    // the heading.
    if (m.plural && (flags & kSubjectNoPlural))
        return SubjectMatch{};
    // One numeral or number may follow the name in the key: "HENRY VIII, ...".
    if (k[j] == ' ') {
        size_t r = j + 1;
        const size_t from = r;
        // The first character decides between numeral and number, and the run must reach a comma
        // or the end: "HENRY VIII" passes at category 2, "HENRY V8" fails.
        const bool roman = IsRoman(k[r]);
        while (k[r] && k[r] != ',' && (roman ? IsRoman(k[r]) : IsDigit(k[r])))
            ++r;
        if (r == from || (k[r] && k[r] != ','))
            return SubjectMatch{};
        m.category = std::max(m.category, 2);
        j = r;
    }
    m.matched = true;
    if (comma == std::string::npos)
        return m;
    i = comma + 1;
    SkipBlanks(inv, i);
    if (k[j] == ',')
        ++j;
    SkipBlanks(k, j);
    if (!inv[i])
        return m;
    bool anyMatched = false, skipped = false, atOnce = false, keyUsedUp = false;
    for (;;) {
        SkipBlanks(inv, i);
        if (!inv[i])
            break;
        SkipBlanks(k, j);
        if (!k[j]) {
            // The key ran out while query words remain: still a match, but in the worst category.
            m.category = std::max(m.category, 3);
            return m;
        }
        const int r = CompareWord(inv, i, k, j, m);
        if (r) {
            if (r == 3)
                m.inexact = true;
            if (!anyMatched && !skipped)
                atOnce = true;
            anyMatched = true;
        } else {
            // The query's word stays and is tried against the key's next word.
            skipped = true;
            while (!EndOfWord(k, j))
                ++j;
        }
    }
    SkipBlanks(k, j);
    keyUsedUp = !k[j];
    // After the comma, "BATTLE" against "BATTLE OF" matches at once and is not inexact; against
    // "GREAT BATTLE" a word had to be skipped, so it is.
    if (!((keyUsedUp && !skipped) || atOnce))
        m.inexact = true;
    return m;
}
