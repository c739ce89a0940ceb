// Evaluation of the engine's form: operators split from the right, operands
// evaluated recursively, leaves as words, phrases, quoted phrases and
// sentence searches. Every list stays sorted by document, then position.
#include <algorithm>
#include <cstring>
#include <vector>

#include "search/keyword/keyword.h"
#include "search/keyword/kw_list.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/query_parser.h"

namespace {

// Turns a query expression into one record list by recursion. kw_evaluate reuses a term already
// known under the same text, otherwise splits at an operator, evaluates the left side before the
// right and hands both lists to a merge; text without an operator goes to kw_phrase. The merges
// read their inputs front to back through readers or spans and write a new term through a
// KwWriter, so sorted inputs give sorted output. A null result means no hits or a failed search,
// while a KW_IGNORED term is neutral: kw_and, kw_or and phrases pass over it.
const int kShift[6] = {8, 0, 8, 14, 24, 0};
// The level at which sharing a document is enough. Near, kw_and and kw_not branch on it before
// they would use a shift, so its entry in kShift is never applied.
constexpr int kArticle = 5;
constexpr int kMaxPhraseTerms = 10;

// Two records are near when they share a document and their positions, cut down to units of the
// level, differ by less than distance. Distance 1 therefore means the same unit. At level 2 (shift
// 8), positions 0x0510 and 0x05F0 are both in unit 5 and match, while 0x05F0 and 0x0601 fall in
// units 5 and 6 and do not, although they lie closer together.
bool Near(const KwRecord& a, const KwRecord& b, int level, uint32_t distance) {
    if (a.doc != b.doc)
        return false;
    if (level == kArticle)
        return true;
    uint32_t ka = a.position >> kShift[level], kb = b.position >> kShift[level];
    // The positions are unsigned, so the smaller is taken from the larger; a plain difference
    // would wrap around.
    return (ka > kb ? ka - kb : kb - ka) < distance;
}

// Strict order: of two records in one place neither is before the other, as std::sort requires and
// as the tie rule in kw_and expects.
bool Before(const KwRecord& a, const KwRecord& b) {
    return a.doc < b.doc || (a.doc == b.doc && a.position < b.position);
}

// An ignored term does not count as empty here; callers that treat it specially test for
// KW_IGNORED themselves.
bool NullOrEmpty(KwTerm* t) {
    return !t || t->state == KW_EMPTY;
}

bool IsNarrowDelimiter(unsigned char c) {
    // The test of c comes first because strchr also finds the terminating NUL, which would make
    // the end of the string a delimiter.
    return c && std::strchr(" ,:;!\"'[]{}/@%^<=>_`", c);
}
// Quoted text also steps over parentheses; in unquoted text they have to survive, since "(" opens
// a nested search there.
bool IsPhraseDelimiter(unsigned char c) {
    return IsNarrowDelimiter(c) || c == '(' || c == ')';
}
bool IsSign(unsigned char c) {
    return c == '-' || c == '+' || c == '$';
}
bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// In a query "?", "*" and "#" are wildcards inside a word; in article text
// they are punctuation.
bool IsWordChar(unsigned char c, bool wild) {
    return kw_is_letter(c) || kw_is_digit(c) || (c && std::strchr(wild ? "?*#&.'" : "&.'", c));
}

// Measures the term that starts at p, or returns false when none can start there. The text must be
// NUL-terminated, because the scans stop on the NUL and look one character ahead.
bool TermLength(const char* start, size_t p, size_t& length, bool wild) {
    const unsigned char* t = reinterpret_cast<const unsigned char*>(start);
    unsigned char c = t[p];
    size_t q = p + 1;
    if (c == '(' && wild) {
        int depth = 1;
        // Runs to the matching ")", counting nested pairs; an unclosed "(" takes everything up to
        // the end of the string.
        for (; t[q] && depth > 0; ++q)
            depth += t[q] == '(' ? 1 : t[q] == ')' ? -1 : 0;
    } else if (kw_is_letter(c) || (wild && (c == '?' || c == '*' || c == '#'))) {
        // A word keeps its inner and trailing periods, so "U.S." has length 4.
        while (IsWordChar(t[q], wild))
            ++q;
    } else if (kw_is_digit(c) || ((c == '$' || c == '+') && kw_is_digit(t[p + 1])) ||
               (c == '-' && kw_is_digit(t[p + 1]) && (p == 0 || t[p - 1] == ' '))) {
        for (;;) {
            unsigned char d = t[q];
            if (kw_is_letter(d) || kw_is_digit(d) || (d && std::strchr(wild ? "#*?%'" : "%'", d)))
                ++q;
            else if (d && std::strchr(",.:/'", d) && kw_is_digit(t[q + 1]))
                ++q;
            else
                break;
        }
    } else {
        return false;
    }
    length = q - p;
    return true;
}

// One term of a phrase during the walk. cur is the record the reader stands on, and mark says that
// cur has been part of a match and must be written when the lane leaves it.
struct Lane {
    KwTerm* term;
    int slot; // position of the term in the phrase
    KwReader reader;
    KwRecord cur;
    bool mark = false;
};

// Window accepts the terms in any order within a number of positions, Consecutive needs each at
// its exact slot, and Sentence needs all of them in one 256-position unit and accepts one match
// per document.
enum class Match { Window, Consecutive, Sentence };

// The walk over all the terms of a phrase at once.
KwTerm* WalkPhrase(std::vector<Lane>& lanes, const std::string& name, Match match, int window) {
    KwTerm* t = kw_new_term(name.c_str());
    KwWriter w(t);
    for (Lane& l : lanes) {
        l.reader.Reset(l.term);
        // A term without records rules out every match, so the result is finished with nothing in
        // it.
        if (l.reader.AtEnd()) {
            w.Finish();
            return t;
        }
        l.cur = l.reader.Current();
    }
    // Returns false at the end of the list and then leaves cur on the last record, so callers must
    // stop using the lane.
    auto advance = [](Lane& l) {
        l.reader.Next();
        if (l.reader.AtEnd())
            return false;
        l.cur = l.reader.Current();
        return true;
    };
    // Wider than a document number and negative, so that it equals no document before the first
    // match.
    long matchedDoc = -1;
    bool running = true;
    while (running && !w.Failed()) {
        // The same word taken twice stands at the same place: move the later one on.
        bool again = true;
        // The scan starts over after each move, because the lane moved may now coincide with
        // another one. In a phrase that repeats a word, this is what makes the two lanes stand on
        // two different occurrences.
        while (again && running) {
            again = false;
            for (size_t i = 0; i < lanes.size() && !again; ++i)
                for (size_t j = i + 1; j < lanes.size() && !again; ++j)
                    if (lanes[i].cur.doc == lanes[j].cur.doc &&
                        lanes[i].cur.position == lanes[j].cur.position) {
                        // The place is kept by the earlier lane, so a pending mark goes over to
                        // it; otherwise the record would be lost, or written twice.
                        lanes[i].mark = lanes[i].mark || lanes[j].mark;
                        lanes[j].mark = false;
                        running = advance(lanes[j]);
                        again = true;
                    }
        }
        if (!running)
            break;
        // The lowest and highest records bound the whole group: if these two fit the window or the
        // unit, all lanes between them do too.
        size_t lo = 0, hi = 0;
        for (size_t i = 1; i < lanes.size(); ++i) {
            if (Before(lanes[i].cur, lanes[lo].cur))
                lo = i;
            if (Before(lanes[hi].cur, lanes[i].cur))
                hi = i;
        }
        const KwRecord& a = lanes[lo].cur;
        const KwRecord& b = lanes[hi].cur;
        bool hit = false;
        if (match == Match::Window) {
            // With a window of 3, positions 10 and 12 match (2 < 3) and 10 and 13 do not.
            hit = a.doc == b.doc && b.position - a.position < static_cast<uint32_t>(window);
        } else if (match == Match::Consecutive) {
            hit = true;
            // Each lane is measured against the first one by the difference of their slots: with
            // slots 0 and 2 and the first term at position 40, the other must stand at 42.
            for (Lane& l : lanes)
                hit = hit && l.cur.doc == lanes[0].cur.doc &&
                      l.cur.position ==
                          lanes[0].cur.position + static_cast<uint32_t>(l.slot - lanes[0].slot);
        } else {
            hit = a.doc == b.doc && (a.position >> 8) == (b.position >> 8) &&
                  static_cast<long>(a.doc) != matchedDoc;
            if (hit)
                matchedDoc = a.doc;
        }
        // A match only marks the records. They are written one at a time as each becomes the
        // lowest, which keeps the output sorted and writes a record once even when it takes part
        // in several matches.
        if (hit)
            for (Lane& l : lanes)
                l.mark = true;
        if (lanes[lo].mark) {
            w.Append(lanes[lo].cur);
            lanes[lo].mark = false;
        }
        if (a.doc < b.doc) {
            // Nothing can match before the largest record's document.
            Lane& l = lanes[lo];
            // The lowest record has been written by now if it was marked, so the lane can leave it
            // and leap over documents in which the highest lane has nothing.
            l.reader.Next();
            l.reader.SkipToDoc(b.doc);
            running = !l.reader.AtEnd();
            if (running)
                l.cur = l.reader.Current();
            continue;
        }
        running = advance(lanes[lo]);
    }
    // When one lane runs out no new match is possible, but records of the other lanes may still be
    // marked from an earlier one. They stand in lane order, so they are sorted before being
    // written.
    std::vector<KwRecord> pending;
    for (Lane& l : lanes)
        if (l.mark && !l.reader.AtEnd())
            pending.push_back(l.cur);
    std::sort(pending.begin(), pending.end(), Before);
    for (const KwRecord& r : pending)
        w.Append(r);
    w.Finish();
    return t;
}

// Moves p past what separates two terms.
void SkipBetween(const std::string& s, size_t& p, bool (*delimiter)(unsigned char), bool between) {
    for (;;) {
        while (p < s.size() && delimiter(static_cast<unsigned char>(s[p])))
            ++p;
        // Only a remainder of exactly ". " is stepped over here, that is, a period and a space
        // that close the text.
        if (s.compare(p, std::string::npos, ". ") == 0) {
            ++p;
            continue;
        }
        if (p < s.size() && IsSign(static_cast<unsigned char>(s[p]))) {
            bool digit = p + 1 < s.size() && kw_is_digit(static_cast<unsigned char>(s[p + 1]));
            // A sign is kept before a digit when it opens the first term or follows white space.
            // In "10-20" the "-" is dropped, giving 10 and 20; in "10 -20" it stays and the second
            // term is -20.
            bool keep =
                digit && (!between || (p > 0 && IsSpace(static_cast<unsigned char>(s[p - 1]))));
            if (!keep) {
                ++p;
                continue;
            }
        }
        return;
    }
}

KwTerm* WordTerm(const std::string& word) {
    if (KwTerm* t = kw_find_term(word.c_str()))
        return t;
    return kw_term(word.c_str());
}

// Terms of a quoted phrase or sentence search; false when one of them has no hits.
bool QuotedTerms(const std::string& leaf, size_t start, std::vector<Lane>& lanes,
                 bool keepInnerIgnored) {
    size_t p = start;
    int slot = 0, taken = 0;
    std::vector<std::pair<KwTerm*, int>> found;
    // Ignored words count towards the limit of ten as well; text after the tenth term is not
    // looked at.
    while (taken < kMaxPhraseTerms) {
        SkipBetween(leaf, p, IsPhraseDelimiter, taken > 0);
        size_t len;
        if (p >= leaf.size() || leaf[p] == '(' || !kw_term_length(leaf.c_str(), p, len))
            break;
        KwTerm* t = WordTerm(leaf.substr(p, len));
        if (!t || (t->state != KW_IGNORED && t->count == 0))
            return false;
        ++taken;
        if (t->state == KW_IGNORED) {
            // An ignored word inside the phrase holds its slot, one before the first real term
            // does not. If "of" is ignored, "bank of england" puts bank in slot 0 and england in
            // slot 2, so england must stand two positions after bank.
            if (!found.empty() && keepInnerIgnored)
                ++slot;
        } else {
            found.push_back({t, slot++});
        }
        p += len;
    }
    // Lanes are added only once all the terms have hits, so a false return leaves the caller's
    // vector untouched.
    for (auto& f : found)
        lanes.push_back(Lane{f.first, f.second, KwReader(), KwRecord(), false});
    return true;
}

// The result may be an existing term: a phrase with a single term that counts gives that term
// itself, not a copy named after the phrase. Null means that some word has no hits.
KwTerm* QuotedPhrase(const std::string& leaf) {
    std::vector<Lane> lanes;
    if (!QuotedTerms(leaf, 0, lanes, true))
        return nullptr;
    if (lanes.empty()) {
        KwTerm* t = kw_new_term(leaf.c_str());
        t->state = KW_IGNORED;
        return t;
    }
    if (lanes.size() == 1)
        return lanes[0].term;
    return WalkPhrase(lanes, leaf, Match::Consecutive, 0);
}

KwTerm* SentenceSearch(const std::string& leaf) {
    std::vector<Lane> lanes;
    // Starts at 2 to pass the opening quote and "@". Ignored words take no slot, since a sentence
    // match looks at units and not at slots.
    if (!QuotedTerms(leaf, 2, lanes, false))
        return nullptr;
    if (lanes.empty()) {
        KwTerm* t = kw_new_term(leaf.c_str());
        t->state = KW_IGNORED;
        return t;
    }
    // A single lane is walked too, unlike in QuotedPhrase: the walk cuts its list down to one
    // record per document, which returning the term itself would not do.
    return WalkPhrase(lanes, leaf, Match::Sentence, 0);
}

KwTerm* Combine(const QueryOperator& op, KwTerm* a, KwTerm* b, const std::string& expr) {
    // An operator without a count acts as if it had 1, that is, the same unit.
    uint32_t n = op.count ? op.count : 1;
    switch (op.code) {
    case QOP_AND_S:
        return kw_and(a, b, 2, n, expr);
    case QOP_AND_P:
        return kw_and(a, b, 3, n, expr);
    case QOP_AND_W:
        // The distance test is strict, so n + 1 lets positions differ by up to n: with a count of
        // 3, positions 100 and 103 match and 100 and 104 do not.
        return kw_and(a, b, 1, n + 1, expr);
    case QOP_AND_H:
        return kw_and(a, b, 4, n, expr);
    case QOP_AND_A:
        return kw_and(a, b, 5, 0, expr);
    case QOP_NOT_S:
        return kw_not(a, b, 2, n, expr);
    case QOP_NOT_P:
        return kw_not(a, b, 3, n, expr);
    case QOP_NOT_W:
        return kw_not(a, b, 1, n + 1, expr);
    case QOP_NOT_H:
        return kw_not(a, b, 4, n, expr);
    case QOP_NOT_A:
        return kw_not(a, b, 5, 0, expr);
    case QOP_AND:
        return kw_and(a, b, 0, n, expr);
    case QOP_NOT:
        return kw_not(a, b, 0, n, expr);
    default:
        return kw_or(a, b, expr);
    }
}

// Writes record r as the k-th of out unless it stands in the place last
// written; the count of records written so far.
[[gnu::always_inline]] inline uint32_t PutOnce(unsigned char* out, uint32_t k,
                                               const unsigned char* r, uint64_t& last) {
    uint64_t place = static_cast<uint64_t>(kw_doc(r)) << 32 | kw_location(r);
    // The record is copied in any case and k moves on only for a new place, so a duplicate is
    // overwritten by the next record. This needs room for a record at index k even when it turns
    // out to be a duplicate.
    std::memcpy(out + 10 * k, r, 10);
    k += place != last ? 1 : 0;
    last = place;
    return k;
}

// AND over whole articles: every record of both lists in the documents they
// share, in reading order. One record at a time from the readers' windows
// (which no page-in elsewhere can move): where the documents meet, the record
// in front goes out (on a tie the second list's first); the side
// behind goes out while it is still in the last document both shared, and is
// stepped over otherwise, eight records at once where it can. A window's end
// leaps by SkipToDoc, so only the pages the walk lands on are read. Records
// in the same place are written once.
KwTerm* AndInArticle(KwTerm* a, KwTerm* b, const std::string& name) {
    KwTerm* t = kw_new_term(name.c_str());
    KwWriter w(t);
    KwReader ra(a), rb(b);
    KwSpan x(ra), y(rb);
    // The place last written, as document and location (none yet: no document is 0).
    uint64_t last = 0;
    uint32_t shared = 0; // the last document both lists stood in (0: none yet)
    while (!x.End() && !y.End() && !w.Failed()) {
        uint32_t room = 0;
        unsigned char* out = w.Space(room);
        if (!out)
            break;
        const unsigned char* pa = x.At();
        const unsigned char* pb = y.At();
        const uint32_t la = x.Left(), lb = y.Left();
        uint32_t i = 0, j = 0, k = 0;
        auto put = [&](const unsigned char* r) { k = PutOnce(out, k, r, last); };
        // Each round writes at most one record, so testing k against room once per round is
        // enough.
        while (i < la && j < lb && k < room) {
            const unsigned char* qa = pa + 10 * i;
            const unsigned char* qb = pb + 10 * j;
            const uint32_t da = kw_doc(qa), db = kw_doc(qb);
            if (da == db) {
                shared = da;
                bool takeA = kw_position(qa) < kw_position(qb);
                put(takeA ? qa : qb);
                i += takeA ? 1 : 0;
                j += takeA ? 0 : 1;
            } else if (da == shared) {
                put(qa);
                ++i;
            } else if (db == shared) {
                put(qb);
                ++j;
            } else if (da < db) {
                // Neither goes out: the side behind steps up to the other's
                // document, by eights while it can.
                while (i + 8 < la && kw_doc(pa + 10 * (i + 8)) < db)
                    i += 8;
                do
                    ++i;
                while (i < la && kw_doc(pa + 10 * i) < db);
            } else {
                while (j + 8 < lb && kw_doc(pb + 10 * (j + 8)) < da)
                    j += 8;
                do
                    ++j;
                while (j < lb && kw_doc(pb + 10 * j) < da);
            }
        }
        w.Commit(k);
        if (i)
            x.Take(i);
        if (j)
            y.Take(j);
        if (x.End() || y.End())
            break;
        // A window ran out behind the other side: leap rather than step.
        const uint32_t da = x.Doc(), db = y.Doc();
        // A side still in the shared document must not leap, because its records there have yet to
        // go out.
        if (da < db && da != shared)
            x.SkipToDoc(static_cast<uint16_t>(db));
        else if (db < da && db != shared)
            y.SkipToDoc(static_cast<uint16_t>(da));
    }
    // One list has ended: the rest of the other's run in the last shared document.
    KwSpan& s = x.End() ? y : x;
    while (shared && !s.End() && !kw_walk_broken(ra, rb, w) && s.Doc() == shared) {
        uint32_t room = 0;
        unsigned char* out = w.Space(room);
        if (!out)
            break;
        // For document 0xFFFF, shared + 1 would wrap to 0 in 16 bits; no higher document can
        // follow, so everything left in the window belongs to it.
        uint32_t n = shared == 0xFFFF ? s.Left() : s.RunBelowDoc(static_cast<uint16_t>(shared + 1));
        n = std::min(room, n);
        uint32_t k = 0;
        for (uint32_t m = 0; m < n; ++m)
            k = PutOnce(out, k, s.At() + 10 * m, last);
        w.Commit(k);
        s.Take(n);
    }
    w.Finish();
    return t;
}

} // namespace

// The query form, in which wildcards and a leading "(" can be part of a term.
BOOL kw_term_length(const char* start, size_t p, size_t& length) {
    return TermLength(start, p, length, true) ? TRUE : FALSE;
}

// The article text form: wildcards end a term and "(" cannot start one.
BOOL kw_text_term_length(const char* start, size_t p, size_t& length) {
    return TermLength(start, p, length, false) ? TRUE : FALSE;
}

// The left side is evaluated even when the operator turns out to be a switch, since a switch
// filters that list.
KwTerm* kw_evaluate(const std::string& expr) {
    if (kw_search_failed())
        return nullptr;
    if (KwTerm* t = kw_find_term(expr.c_str()))
        return t;
    QueryOperator op;
    std::string left, right;
    if (SplitAtOperator(expr, op, left, right)) {
        KwTerm* a = kw_evaluate(left);
        if (op.code == QOP_SWITCH) {
            char c = right.empty() ? ' ' : right[0];
            if (c == 'D') {
                // The text after the switch letter becomes a term of its own: "D123" turns into
                // "#123", whose documents then limit the left list.
                right[0] = '#';
                return kw_domain(a, kw_evaluate(right), expr);
            }
            if (c == 'T')
                return kw_tables_only(a, expr);
            // The message shows the letter in lower case, and a space in place of a control
            // character.
            char letter = kw_upper_char(c) == c && c >= 'A' && c <= 'Z'
                              ? static_cast<char>(c - 'A' + 'a')
                              : c;
            if (static_cast<unsigned char>(letter) < 0x20 || letter == 0x7F)
                letter = ' ';
            kw_fail(std::string("Illegal switch \"/") + letter +
                    "\".  Use \"/t\"\nfor tables only searching, or\n\"/d{search number}\" for "
                    "domain\nsearching.");
        }
        KwTerm* b = kw_evaluate(right);
        return Combine(op, a, b, expr);
    }
    return kw_phrase(expr);
}

KwTerm* kw_phrase(const std::string& leaf) {
    // This form has to be tested first, since text that starts with a quote and "@" may also end
    // in a quote and would then be taken for a quoted phrase.
    if (leaf.size() >= 2 && leaf[0] == '"' && leaf[1] == '@')
        return SentenceSearch(leaf);
    if (leaf.size() >= 2 && leaf[0] == '"' && leaf.back() == '"')
        return QuotedPhrase(leaf);
    // The terms first, and lanes only for a phrase of several: most leaves
    // are one word.
    std::pair<KwTerm*, int> found[kMaxPhraseTerms];
    int terms = 0;
    size_t p = 0;
    int positions = 0, taken = 0;
    while (taken < kMaxPhraseTerms) {
        SkipBetween(leaf, p, IsNarrowDelimiter, taken > 0);
        size_t len;
        if (p >= leaf.size() || !kw_term_length(leaf.c_str(), p, len))
            break;
        std::string text = leaf.substr(p, len);
        // A parenthesised part is a complete search of its own, and its result takes part in the
        // phrase like a word.
        KwTerm* t = text[0] == '(' ? kw_search(text.c_str()) : WordTerm(text);
        if (!t || (t->state != KW_IGNORED && t->count == 0))
            return nullptr;
        ++taken;
        // Ignored words are counted too and so widen the window. If "of" is ignored, bank of
        // england gives two lanes and a window of 3, so the two words may be up to two positions
        // apart, in either order.
        ++positions;
        if (t->state != KW_IGNORED)
            found[terms++] = {t, positions - 1};
        p += len;
    }
    if (terms == 1)
        return found[0].first;
    // Nothing but ignored words, or no term at all: the new term is marked ignored so that kw_and
    // and kw_or pass the other operand through.
    if (terms == 0) {
        KwTerm* t = kw_new_term(leaf.c_str());
        t->state = KW_IGNORED;
        return t;
    }
    std::vector<Lane> lanes;
    lanes.reserve(static_cast<size_t>(terms));
    for (int i = 0; i < terms; ++i)
        lanes.push_back(Lane{found[i].first, found[i].second, KwReader(), KwRecord(), false});
    return WalkPhrase(lanes, leaf, Match::Window, positions);
}

// Keeps the records of both lists that are near one in the other list. An ignored side gives back
// the other term itself, and a side without hits gives null. Both lists are merged in reading
// order, and each current record is compared with the other side's current one and with the last
// one the other side emitted.
KwTerm* kw_and(KwTerm* a, KwTerm* b, int level, uint32_t distance, const std::string& name) {
    if (NullOrEmpty(a) || NullOrEmpty(b))
        return nullptr;
    if (a->state == KW_IGNORED)
        return b;
    if (b->state == KW_IGNORED)
        return a;
    if (level == kArticle)
        return AndInArticle(a, b, name);
    KwTerm* t = kw_new_term(name.c_str());
    KwWriter w(t);
    struct Side {
        KwReader r;
        KwRecord cur;
        // haveLast is set only after a marked record. An unmarked one was not near the other
        // side's current record when it was left behind, so it cannot be near the later ones
        // either.
        bool end = false, mark = false, haveLast = false;
        KwRecord last;
    } sa, sb;
    sa.r.Reset(a);
    sb.r.Reset(b);
    auto load = [](Side& s) {
        s.end = s.r.AtEnd();
        if (!s.end)
            s.cur = s.r.Current();
    };
    load(sa);
    load(sb);
    bool wrote = false;
    KwRecord written;
    // A record that is behind the other side's document and not in the
    // document of the other side's last emitted record can never be near
    // anything: skip such runs whole.
    auto skippable = [](const Side& s, const Side& other) {
        return !s.end && !s.mark && !(other.haveLast && other.last.doc == s.cur.doc) &&
               (other.end || s.cur.doc < other.cur.doc);
    };
    // Goes on after one side has ended, because the other may still hold records near the last one
    // emitted.
    while ((!sa.end || !sb.end) && !kw_walk_broken(sa.r, sb.r, w)) {
        for (Side* s : {&sa, &sb}) {
            Side& o = s == &sa ? sb : sa;
            if (skippable(*s, o)) {
                if (o.end) {
                    // The other list is used up and its last record is in another document, so the
                    // rest of this list cannot match.
                    s->end = true;
                } else {
                    s->r.SkipToDoc(o.cur.doc);
                    load(*s);
                }
                s->haveLast = false;
            }
        }
        if (sa.end && sb.end)
            break;
        if (!sa.end && !sb.end && Near(sa.cur, sb.cur, level, distance)) {
            sa.mark = sb.mark = true;
        } else {
            if (!sa.end && sb.haveLast && Near(sa.cur, sb.last, level, distance))
                sa.mark = true;
            if (!sb.end && sa.haveLast && Near(sb.cur, sa.last, level, distance))
                sb.mark = true;
        }
        // On a tie the second list's record goes first; the other follows in the next round and is
        // not written again if its location is the same.
        bool takeA = sb.end || (!sa.end && Before(sa.cur, sb.cur));
        Side& s = takeA ? sa : sb;
        if (s.mark) {
            if (!(wrote && written.doc == s.cur.doc && written.location == s.cur.location)) {
                w.Append(s.cur);
                written = s.cur;
                wrote = true;
            }
            s.last = s.cur;
            s.haveLast = true;
        } else {
            s.haveLast = false;
        }
        s.mark = false;
        s.r.Next();
        load(s);
    }
    w.Finish();
    return t;
}

namespace {

// Copies the records of x from where it stands up to (not into) document
// `until` (0: to the end), a window's run at a time.
void CopyUntil(KwSpan& x, KwWriter& w, uint32_t until) {
    while (!x.End() && !w.Failed()) {
        uint32_t n = until == 0 ? x.Left() : x.RunBelowDoc(static_cast<uint16_t>(until));
        // When the whole window lies below the limit the run may go on in the next window; a
        // shorter run means that the limit was reached.
        bool more = n == x.Left();
        w.AppendRun(x.At(), n);
        x.Take(n);
        if (!more)
            return;
    }
}

// NOT over whole articles: A's records in the documents that B lacks, copied a run at a time.
KwTerm* NotInArticle(KwTerm* a, KwTerm* b, const std::string& name) {
    KwTerm* t = kw_new_term(name.c_str());
    KwWriter w(t);
    KwReader ra(a), rb(b);
    KwSpan x(ra), y(rb);
    while (!x.End() && !kw_walk_broken(ra, rb, w)) {
        uint16_t doc = x.Doc();
        if (!y.End() && y.Doc() < doc)
            y.SkipToDoc(doc);
        // A failed read must not pass for the end of B, or the rest of A would be copied as if B
        // had no more documents.
        if (rb.Failed())
            break;
        if (y.End()) {
            CopyUntil(x, w, 0);
            break;
        }
        uint16_t other = y.Doc();
        if (other == doc)
            x.SkipPastDoc(doc);
        else
            CopyUntil(x, w, other);
    }
    w.Finish();
    return t;
}

} // namespace

// Drops the records of A that are near one of B. Without hits in B the result is A's own term, not
// a copy.
KwTerm* kw_not(KwTerm* a, KwTerm* b, int level, uint32_t distance, const std::string& name) {
    if (NullOrEmpty(a))
        return nullptr;
    if (NullOrEmpty(b))
        return a;
    if (level == kArticle)
        return NotInArticle(a, b, name);
    KwTerm* t = kw_new_term(name.c_str());
    KwWriter w(t);
    KwReader ra(a), rb(b);
    KwSpan x(ra), y(rb);
    const int shift = kShift[level];
    while (!x.End() && !kw_walk_broken(ra, rb, w)) {
        if (y.End()) {
            if (!rb.Failed())
                CopyUntil(x, w, 0);
            break;
        }
        uint16_t dx = x.Doc(), dy = y.Doc();
        if (dy > dx) {
            CopyUntil(x, w, dy); // documents without B
        } else if (dy < dx) {
            y.SkipToDoc(dx);
        } else {
            uint32_t kx = kw_position(x.At()) >> shift, ky = kw_position(y.At()) >> shift;
            if ((kx > ky ? kx - ky : ky - kx) < distance) {
                // B stays where it is, because the next record of A may be near the same
                // occurrence.
                x.Take(1); // near an occurrence of B: dropped
            } else if (kx >= ky + distance) {
                y.Take(1);
            } else {
                // B is ahead by at least the distance and its later records are further on still,
                // so nothing can drop this record.
                w.Append(x.At());
                x.Take(1);
            }
        }
    }
    w.Finish();
    return t;
}

// An ignored or null side gives back the other term itself; two sides without hits give null.
KwTerm* kw_or(KwTerm* a, KwTerm* b, const std::string& name) {
    if (NullOrEmpty(a) && NullOrEmpty(b))
        return nullptr;
    if (!a || a->state == KW_IGNORED)
        return b;
    if (!b || b->state == KW_IGNORED)
        return a;
    KwTerm* t = kw_new_term(name.c_str());
    KwWriter w(t);
    KwReader ra(a), rb(b);
    KwSpan x(ra), y(rb);
    while (!x.End() && !y.End() && !w.Failed()) {
        // The side in front gives its run of records below the other's
        // current one; a pair in one place goes out once.
        uint64_t kx = kw_order(x.At()), ky = kw_order(y.At());
        if (kx == ky) {
            w.Append(x.At());
            x.Take(1);
            y.Take(1);
            continue;
        }
        KwSpan& s = kx < ky ? x : y;
        // The larger of the two keys. The front record is below it, so the run holds at least that
        // record and the loop moves on.
        const uint64_t bound = kx < ky ? ky : kx;
        uint32_t n = kw_run_length(s.At(), s.Left(),
                                   [bound](const unsigned char* r) { return kw_order(r) < bound; });
        w.AppendRun(s.At(), n);
        s.Take(n);
    }
    // One list at most has records left here. After a failed read they are not copied, since the
    // list that seems to have ended may not be complete.
    if (!ra.Failed() && !rb.Failed())
        CopyUntil(x.End() ? y : x, w, 0);
    w.Finish();
    return t;
}

// Keeps the records of A whose document also occurs in B; B's own records are not written. An
// ignored side gives null here, unlike in kw_and.
KwTerm* kw_domain(KwTerm* a, KwTerm* b, const std::string& name) {
    if (NullOrEmpty(a) || NullOrEmpty(b) || a->state == KW_IGNORED || b->state == KW_IGNORED)
        return nullptr;
    KwTerm* t = kw_new_term(name.c_str());
    KwWriter w(t);
    KwReader ra(a), rb(b);
    bool wrote = false;
    KwRecord written;
    while (!ra.AtEnd() && !rb.AtEnd() && !w.Failed()) {
        KwRecord x = ra.Current(), y = rb.Current();
        // B moves only while its document is behind, so one record of B lets through all of A's
        // records in that document.
        if (y.doc < x.doc) {
            rb.Next();
        } else {
            if (y.doc == x.doc &&
                !(wrote && written.doc == x.doc && written.location == x.location)) {
                w.Append(x);
                written = x;
                wrote = true;
            }
            ra.Next();
        }
    }
    w.Finish();
    return t;
}

// Keeps the records whose position has a top byte of 220 or more, that is, positions from
// 0xDC000000 up. An ignored or empty term is returned unchanged.
KwTerm* kw_tables_only(KwTerm* a, const std::string& name) {
    if (NullOrEmpty(a) || a->state == KW_IGNORED)
        return a;
    KwTerm* t = kw_new_term(name.c_str());
    KwWriter w(t);
    for (KwReader r(a); !r.AtEnd() && !w.Failed(); r.Next()) {
        KwRecord x = r.Current();
        if ((x.position >> 24) >= 220)
            w.Append(x);
    }
    w.Finish();
    return t;
}
