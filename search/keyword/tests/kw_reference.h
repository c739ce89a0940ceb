/*
 * Answers queries by scanning posting lists, to give tests a second result to compare with the
 * engine's. Word turns a key into a Ref; the static operators combine Refs into new ones, leaving
 * their operands unchanged, and EngineList and SameList bring the engine's answer alongside. Lists
 * must be sorted by document, then position, since lookups are binary searches by document and
 * merged results are compared record by record.
 */
#pragma once
// A brute-force evaluator of queries over the builder's own postings, written
// from the rules of evaluation rather than from the engine, and the engine's
// results in the same form.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "authoring/keyword/KeywordIndexBuilder.h"
#include "search/keyword/keyword.h"

namespace kwref {

using ov::authoring::KeywordOccurrence;

using List = std::vector<KeywordOccurrence>;

// ---- a brute-force evaluator over the builder's own postings ----

struct Ref {
    // Null means no answer at all, Ignored a stop word. Hits with an empty list is a different
    // outcome from Null: the test expects a null term from the engine for Null, but a real one for
    // empty Hits.
    enum Kind { Null, Ignored, Hits } kind = Null;
    List list;
};

// Right shift of a position for each level. The low byte numbers the word in its sentence and the
// next six bits the sentence, so shift 8 compares sentences and shift 0 single words. Level 5 is
// the whole document, and its entry is not read.
const int kShifts[6] = {8, 0, 8, 14, 24, 0};

inline bool RefNear(const KeywordOccurrence& a, const KeywordOccurrence& b, int level, uint32_t d) {
    if (a.doc != b.doc)
        return false;
    if (level == 5)
        return true;
    // The difference must be strictly below d, so d = 1 demands the same unit. At level 2,
    // positions 0x0105 and 0x01FF both give 1 and are near; 0x0200 gives 2 and is not near either
    // with d = 1.
    long ka = static_cast<long>(a.position >> kShifts[level]),
         kb = static_cast<long>(b.position >> kShifts[level]);
    return std::labs(ka - kb) < static_cast<long>(d);
}

inline bool Earlier(const KeywordOccurrence& a, const KeywordOccurrence& b) {
    return a.doc != b.doc ? a.doc < b.doc : a.position < b.position;
}

// The records of b in the same document as a.
template <class F> void SameDoc(const List& b, uint16_t doc, F f) {
    // Binary search finds the first record of the document, which holds only while b is sorted by
    // document.
    auto it = std::lower_bound(b.begin(), b.end(), doc,
                               [](const KeywordOccurrence& o, uint16_t d) { return o.doc < d; });
    for (; it != b.end() && it->doc == doc; ++it)
        f(*it);
}

inline bool NearAny(const KeywordOccurrence& a, const List& b, int level, uint32_t d) {
    bool hit = false;
    SameDoc(b, a.doc, [&](const KeywordOccurrence& o) { hit = hit || RefNear(a, o, level, d); });
    return hit;
}

struct RefEngine {
    std::map<std::string, List> postings;
    std::set<std::string> stop;

    // The key is looked up exactly as given, so callers pass it in the upper case the postings
    // use. Stop words are tested first and carry no list.
    Ref Word(const std::string& w) const {
        Ref r;
        if (stop.count(w)) {
            r.kind = Ref::Ignored;
            return r;
        }
        auto it = postings.find(w);
        if (it == postings.end())
            return r;
        r.kind = Ref::Hits;
        r.list = it->second;
        return r;
    }

    static Ref And(const Ref& a, const Ref& b, int level, uint32_t d) {
        if (a.kind == Ref::Null || b.kind == Ref::Null)
            return Ref{};
        // An ignored word puts no condition on the other side, which passes through unchanged; two
        // ignored words give Ignored.
        if (a.kind == Ref::Ignored)
            return b;
        if (b.kind == Ref::Ignored)
            return a;
        // Records from both sides are kept, each only if it has a near partner on the other side.
        std::vector<std::pair<KeywordOccurrence, int>> all; // side 0 (right) sorts first on a tie
        for (const auto& x : a.list)
            if (NearAny(x, b.list, level, d))
                all.push_back({x, 1});
        for (const auto& y : b.list)
            if (NearAny(y, a.list, level, d))
                all.push_back({y, 0});
        std::stable_sort(all.begin(), all.end(), [](const auto& p, const auto& q) {
            if (p.first.doc != q.first.doc)
                return p.first.doc < q.first.doc;
            if (p.first.position != q.first.position)
                return p.first.position < q.first.position;
            return p.second < q.second;
        });
        Ref r{Ref::Hits, {}};
        // Drops a record whose document and location repeat the last one kept, as when a word
        // matches on both sides. Or compares positions instead.
        for (const auto& [o, side] : all)
            if (r.list.empty() || r.list.back().doc != o.doc ||
                r.list.back().location != o.location)
                r.list.push_back(o);
        return r;
    }

    static Ref Not(const Ref& a, const Ref& b, int level, uint32_t d) {
        if (a.kind == Ref::Null)
            return Ref{};
        if (b.kind == Ref::Null)
            return a;
        // An ignored right word has an empty list, so nothing is near it and all of a's records
        // stay.
        Ref r{Ref::Hits, {}};
        for (const auto& x : a.list)
            if (!NearAny(x, b.list, level, d))
                r.list.push_back(x);
        return r;
    }

    static Ref Or(const Ref& a, const Ref& b) {
        if (a.kind == Ref::Null && b.kind == Ref::Null)
            return Ref{};
        if (a.kind != Ref::Hits)
            return b;
        if (b.kind != Ref::Hits)
            return a;
        Ref r{Ref::Hits, a.list};
        r.list.insert(r.list.end(), b.list.begin(), b.list.end());
        // Stability keeps a's record ahead of b's at an equal position, so the unique step below
        // retains a's.
        std::stable_sort(r.list.begin(), r.list.end(), Earlier);
        r.list.erase(std::unique(r.list.begin(), r.list.end(),
                                 [](const auto& x, const auto& y) {
                                     return x.doc == y.doc && x.position == y.position;
                                 }),
                     r.list.end());
        return r;
    }

    // Words at consecutive positions, in order.
    static Ref Quoted(const std::vector<Ref>& words) {
        for (const Ref& w : words)
            if (w.kind != Ref::Hits)
                return Ref{};
        // One word that is Null or Ignored has already made the whole phrase Null; from here a
        // phrase that never occurs gives empty Hits. The words vector must not be empty.
        Ref r{Ref::Hits, {}};
        for (const auto& first : words[0].list) {
            std::vector<KeywordOccurrence> found{first};
            for (size_t k = 1; k < words.size(); ++k)
                SameDoc(words[k].list, first.doc, [&](const KeywordOccurrence& o) {
                    if (o.position == first.position + k)
                        found.push_back(o);
                });
            // Each word adds at most one record per start if its positions are distinct, so a full
            // count means every word was found. Overlapping matches are not merged: "a a" over
            // positions 5, 6, 7 yields 5, 6, 6, 7.
            if (found.size() == words.size())
                r.list.insert(r.list.end(), found.begin(), found.end());
        }
        std::sort(r.list.begin(), r.list.end(), Earlier);
        return r;
    }

    static Ref TablesOnly(const Ref& a) {
        if (a.kind != Ref::Hits)
            return a;
        Ref r{Ref::Hits, {}};
        // Selects by the top byte of the position, 220 and above; if none qualifies the result is
        // still Hits, with an empty list.
        for (const auto& x : a.list)
            if ((x.position >> 24) >= 220)
                r.list.push_back(x);
        return r;
    }

    // Documents in which one occurrence of each word lies within `window` positions.
    static std::set<uint16_t> PhraseDocs(const std::vector<Ref>& words, uint32_t window) {
        std::set<uint16_t> docs;
        for (const auto& first : words[0].list) {
            // A window starting at some occurrence: try every occurrence of the first word as an
            // anchor and look for the others within [p - window + 1, p + window - 1] such that the
            // span fits.
            std::vector<std::vector<uint32_t>> pos(words.size());
            for (size_t k = 0; k < words.size(); ++k)
                SameDoc(words[k].list, first.doc,
                        [&](const KeywordOccurrence& o) { pos[k].push_back(o.position); });
            for (size_t k = 0; k < words.size() && !docs.count(first.doc); ++k)
                for (uint32_t lo : pos[k]) {
                    // Here lo is the lowest position of the window, whichever word it belongs to,
                    // so word order does not matter. With window 5 and lo 10, positions 10 to 14
                    // count and 15 does not. A word without records in the document leaves its any
                    // false and rules the document out.
                    bool all = true;
                    for (size_t j = 0; j < words.size() && all; ++j) {
                        bool any = false;
                        for (uint32_t p : pos[j])
                            any = any || (p >= lo && p - lo < window);
                        all = any;
                    }
                    if (all) {
                        docs.insert(first.doc);
                        break;
                    }
                }
        }
        return docs;
    }
};

inline std::vector<KeywordOccurrence> EngineList(KwTerm* t) {
    std::vector<KeywordOccurrence> out;
    for (const KwRecord& r : kw_records(t))
        out.push_back(KeywordOccurrence{r.doc, r.location, r.position});
    return out;
}

// Order and repeats count as well as contents, so the tie and duplicate rules above must match the
// engine's exactly.
inline bool SameList(const List& a, const List& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].doc != b[i].doc || a[i].location != b[i].location ||
            a[i].position != b[i].position)
            return false;
    return true;
}

} // namespace kwref
