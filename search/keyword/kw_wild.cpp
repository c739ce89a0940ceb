#include "search/keyword/kw_wild.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <queue>
#include <string_view>

#include "search/keyword/kw_list.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/kw_wild_scan.h"

namespace {

bool IsWild(char c) {
    return c == '*' || c == '?' || c == '#';
}

size_t LiteralStart(const std::string& s) {
    size_t n = 0;
    while (n < s.size() && !IsWild(s[n]))
        ++n;
    return n;
}

std::string Reversed(std::string s) {
    std::reverse(s.begin(), s.end());
    return s;
}

// "*" any run, "?" one character, "#" one digit: a star remembers where the
// word stood, so a later mismatch retries from one character further on.
bool Match(const char* p, const char* w) {
    const char* star = nullptr;
    const char* retry = nullptr;
    while (*w) {
        if (*p == '*') {
            star = ++p;
            retry = w;
        } else if (*p && (*p == '?' ||
                          (*p == '#' ? kw_is_digit(static_cast<unsigned char>(*w)) : *p == *w))) {
            ++p;
            ++w;
        } else if (star) {
            p = star;
            w = ++retry;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == 0;
}

const char kOutOfMemory[] = "Out of memory";

// Records of one keyword's list read straight from the occurrence file, a
// window at a time.
class ListCursor {
public:
    ListCursor(uint32_t first, uint32_t count) : m_next(first), m_left(count) {}
    bool AtEnd() const { return m_at >= m_have && m_left == 0; }
    const unsigned char* Current() { return m_buf + m_at * 10; }
    // Moves on; false at the end or when the file runs short.
    bool Next() {
        ++m_at;
        return Fill();
    }
    bool Fill() {
        if (m_at < m_have)
            return true;
        if (m_left == 0)
            return false;
        uint32_t n = std::min<uint32_t>(m_left, kWindow);
        size_t got = kw_occurrence_file().ReadAt(static_cast<uint64_t>(m_next) * 10, m_buf,
                                                 static_cast<size_t>(n) * 10);
        uint32_t whole = static_cast<uint32_t>(got / 10);
        if (whole < n) {
            kw_show_error(">>> Error reading occurrence list file");
            m_left = 0;
        } else {
            m_left -= n;
        }
        m_next += whole;
        m_have = whole;
        m_at = 0;
        // A document number of 0 ends a list: a damaged list stops there.
        for (uint32_t i = 0; i < m_have; ++i)
            if (kw_doc(m_buf + i * 10) == 0) {
                m_have = i;
                m_left = 0;
                break;
            }
        return m_at < m_have;
    }

private:
    static constexpr uint32_t kWindow = 128;
    uint32_t m_next, m_left;
    uint32_t m_have = 0, m_at = 0;
    unsigned char m_buf[kWindow * 10];
};

void FreePages(KwTerm* t) {
    for (VMHANDLE h : t->pages)
        VM_free(h);
    t->pages.clear();
    t->pageFirstDoc.clear();
}

// The flags and entries of an expansion object, checked against its size.
struct Expansion {
    unsigned char* base = nullptr;
    uint32_t count = 0;
    std::vector<const unsigned char*> entries;
};

bool ReadExpansion(KwTerm* t, Expansion& x, bool dirty) {
    if (!t || !t->expansion || t->expCount == 0)
        return false;
    auto* p = static_cast<unsigned char*>(VM_deref(t->expansion, dirty ? 1 : 0, 0));
    unsigned size = VM_size(t->expansion);
    if (!p || static_cast<uint64_t>(t->expCount) * 4 > size)
        return false;
    x.base = p;
    x.count = t->expCount;
    size_t off = static_cast<size_t>(t->expCount) * 4;
    for (uint32_t i = 0; i < t->expCount; ++i) {
        if (off + 8 > size || off + 8 + p[off + 6] > size)
            return false;
        x.entries.push_back(p + off);
        off += p[off + 6] + 8u;
    }
    return true;
}

uint32_t Flag(const unsigned char* base, uint32_t i) {
    uint32_t f;
    std::memcpy(&f, base + i * 4, 4);
    return f;
}

// A pattern as it is walked: spelt backwards when its literal end is longer,
// and its literal part.
struct Walk {
    bool reverse = false;
    std::string p;
    size_t lit = 0;
    // A literal part with one star after it (the common "*ENDING") matches
    // every keyword that starts with it: no pattern match to run.
    bool anyRest = false;
};

// False when the pattern, in the direction it is walked, starts with a wildcard.
bool Prepare(const std::string& pattern, Walk& w) {
    w.reverse = kw_wild_reverse(pattern);
    w.p = w.reverse ? Reversed(pattern) : pattern;
    w.lit = LiteralStart(w.p);
    w.anyRest = w.p.size() == w.lit + 1 && w.p[w.lit] == '*';
    return w.lit != 0 && w.lit <= static_cast<size_t>(kKwMaxKeyword);
}

// The run of the reverse table whose backward spellings start with the
// literal part: two binary searches, comparing as strncmp over the
// terminated text (a shorter text that agrees as far as it goes comes first).
std::pair<size_t, size_t> RunByEnding(const KwReverseTable& table, const Walk& w) {
    const char* prefix = w.p.data();
    const size_t lit = w.lit;
    // Negative below the run, 0 in it, positive above it.
    auto side = [&](size_t i) {
        const size_t len = static_cast<size_t>(table.Length(i));
        const int c = std::memcmp(table.Backward(i), prefix, std::min(lit, len));
        return c != 0 ? c : len < lit ? -1 : 0;
    };
    auto first = [&](size_t lo, auto past) {
        size_t hi = table.Size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (past(side(mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const size_t lo = first(0, [](int c) { return c >= 0; });
    return {lo, first(lo, [](int c) { return c > 0; })};
}

// The keywords of the reverse table whose backward spelling matches the
// reversed pattern, by their place in the table, until take says stop.
template <class Take> void EachByEnding(const KwReverseTable& table, const Walk& w, Take&& take) {
    const auto [lo, hi] = RunByEnding(table, w);
    for (size_t i = lo; i < hi; ++i) {
        if (!w.anyRest && !Match(w.p.c_str(), table.Backward(i)))
            continue;
        if (!take(i))
            break;
    }
}

// The walk itself: take(entry, reversed) for each matching entry as the page
// holds it (its text spelt backwards when reversed), until take says stop.
template <class Take> BOOL ScanEach(const std::string& pattern, Take&& take) {
    Walk w;
    if (!Prepare(pattern, w))
        return FALSE;
    if (w.reverse)
        if (const KwReverseTable* table = kw_reverse_table()) {
            EachByEnding(*table, w, [&](size_t i) { return take(table->Entry(i), false); });
            return TRUE;
        }
    const bool reverse = w.reverse, anyRest = w.anyRest;
    const std::string& p = w.p;
    const size_t lit = w.lit;
    const std::string prefix = p.substr(0, lit);
    long first, last;
    if (!kw_find_pages(prefix.c_str(), reverse ? TRUE : FALSE, static_cast<int>(lit), first, last))
        return FALSE;
    char text[kKwMaxKeyword + 1];
    // Every candidate page, in buffers of at most 61 pages: a pattern whose
    // matches lie far apart still finds them all.
    for (long from = first; from <= last; from += kKwBufferPages) {
        long to = std::min(last, from + kKwBufferPages - 1);
        if (!kw_load_pages(reverse ? TRUE : FALSE, from, to))
            return FALSE;
        const unsigned char* buf = kw_buffer_address();
        bool done = false;
        for (long pg = 0; pg < kw_buffer_pages() && !done; ++pg) {
            kw_scan_page(buf + pg * kKwPageSize, [&](const unsigned char* e) {
                if (done)
                    return;
                int len = e[6];
                // As strncmp over the terminated text: a shorter text that
                // agrees as far as it goes comes before the literal part.
                const size_t n = std::min<size_t>(lit, static_cast<size_t>(len));
                int c = std::memcmp(e + 7, prefix.data(), n);
                if (c < 0 || (c == 0 && static_cast<size_t>(len) < lit))
                    return;
                if (c > 0) {
                    done = true; // past every keyword that starts with the literal part
                    return;
                }
                if (!anyRest) {
                    std::memcpy(text, e + 7, static_cast<size_t>(len));
                    text[len] = 0;
                    if (!Match(p.c_str(), text))
                        return;
                }
                if (!take(e, reverse))
                    done = true;
            });
        }
        kw_release_pages();
        if (done)
            break;
    }
    return TRUE;
}

} // namespace

BOOL kw_wild_match(const char* pattern, const char* keyword) {
    if (!pattern || !keyword)
        return FALSE;
    return Match(pattern, keyword) ? TRUE : FALSE;
}

bool kw_wild_reverse(const std::string& pattern) {
    return LiteralStart(Reversed(pattern)) > LiteralStart(pattern);
}

BOOL kw_wild_scan(const std::string& pattern, const std::function<bool(const kw_entry&)>& take) {
    kw_entry k; // filled anew for each keyword (its length says how far)
    return ScanEach(pattern, [&](const unsigned char* e, bool reversed) {
        const int len = e[6];
        std::memcpy(k.bytes, e, static_cast<size_t>(len) + 8);
        if (reversed)
            std::reverse(k.bytes + 7, k.bytes + 7 + len);
        return take(k);
    });
}

BOOL kw_make_expansion(KwTerm* t, const std::vector<kw_entry>& entries) {
    std::vector<const unsigned char*> in;
    in.reserve(entries.size());
    for (const kw_entry& e : entries)
        in.push_back(e.bytes);
    return kw_make_expansion(t, in);
}

namespace {

// The bytes of an expansion object: a zero flag for each entry, the entries
// end to end, eight zero bytes; its size. With `slack` each entry may be read
// KwReverseTable::kSlack bytes past its end, and is copied in whole pieces.
size_t LayOut(const std::vector<const unsigned char*>& entries, bool slack,
              std::vector<unsigned char>& out) {
    constexpr size_t kPiece = KwReverseTable::kSlack;
    const size_t most = entries.size() * (4 + kKwMaxKeyword + 8) + 8 + kPiece;
    if (out.size() < most)
        out.resize(most);
    unsigned char* p = out.data();
    std::memset(p, 0, entries.size() * 4);
    size_t off = entries.size() * 4;
    for (const unsigned char* e : entries) {
        const size_t n = static_cast<size_t>(e[6]) + 8;
        if (slack)
            for (size_t k = 0; k < n; k += kPiece)
                std::memcpy(p + off + k, e + k, kPiece);
        else
            std::memcpy(p + off, e, n);
        off += n;
    }
    std::memset(p + off, 0, 8);
    return off + 8;
}

BOOL StoreExpansion(KwTerm* t, const unsigned char* bytes, size_t size, size_t count) {
    VMHANDLE h = size <= kVmLargestObject ? VM_alloc(static_cast<unsigned>(size), 0) : 0;
    auto* p = h ? static_cast<unsigned char*>(VM_deref(h, 1, 0)) : nullptr;
    if (!p) {
        VM_free(h);
        return FALSE;
    }
    std::memcpy(p, bytes, size);
    VM_free(t->expansion);
    t->expansion = h;
    t->expCount = static_cast<uint32_t>(count);
    t->expSize = static_cast<uint32_t>(size);
    return TRUE;
}

thread_local std::vector<unsigned char> t_image; // kept from one expansion to the next

} // namespace

BOOL kw_make_expansion(KwTerm* t, const std::vector<const unsigned char*>& entries) {
    const size_t size = LayOut(entries, false, t_image);
    return StoreExpansion(t, t_image.data(), size, entries.size());
}

namespace {

// Places in spelling order put in order through a two-level bitmap (a bit
// per place, a bit per word of those), left clear after each use.
class RankOrder {
public:
    void Reserve(size_t places) {
        if (m_low.size() < places / 64 + 1) {
            m_low.assign(places / 64 + 1, 0);
            m_high.assign(places / 4096 + 1, 0);
        }
    }
    void Add(uint32_t r) {
        m_low[r >> 6] |= uint64_t{1} << (r & 63);
        m_high[r >> 12] |= uint64_t{1} << ((r >> 6) & 63);
    }
    // f(place) in ascending order; clears as it goes.
    template <class F> void Drain(F&& f) {
        for (size_t h = 0; h < m_high.size(); ++h)
            for (uint64_t hw = m_high[h]; hw; hw &= hw - 1) {
                const size_t k = h * 64 + static_cast<size_t>(__builtin_ctzll(hw));
                for (uint64_t lw = m_low[k]; lw; lw &= lw - 1)
                    f(static_cast<uint32_t>(k * 64 + static_cast<size_t>(__builtin_ctzll(lw))));
                m_low[k] = 0;
            }
        std::fill(m_high.begin(), m_high.end(), 0);
    }

private:
    std::vector<uint64_t> m_low, m_high;
};

// The matches by ending in spelling order, through the reverse table: the
// first 255 of the run, put in order by their places in spelling order.
void ExpandByEnding(const KwReverseTable& table, const Walk& w,
                    std::vector<const unsigned char*>& order) {
    thread_local RankOrder ranks;
    ranks.Reserve(table.Size());
    size_t taken = 0;
    const size_t most = static_cast<size_t>(kKwMaxExpansion);
    if (w.anyRest) {
        // Every keyword of the run matches.
        const auto [lo, hi] = RunByEnding(table, w);
        for (size_t i = lo; i < hi && taken < most; ++i, ++taken)
            ranks.Add(table.rank[i]);
    } else {
        EachByEnding(table, w, [&](size_t i) {
            ranks.Add(table.rank[i]);
            return ++taken < most;
        });
    }
    ranks.Drain([&](uint32_t r) { order.push_back(table.EntryAtRank(r)); });
}

KwTerm* NewExpansion(const std::string& name, const std::vector<const unsigned char*>& entries,
                     bool slack) {
    KwTerm* t = kw_new_term(name.c_str());
    const size_t size = LayOut(entries, slack, t_image);
    if (!StoreExpansion(t, t_image.data(), size, entries.size())) {
        kw_show_error(kOutOfMemory);
        kw_free_term(t);
        return nullptr;
    }
    return t;
}

} // namespace

KwTerm* kw_wild_expand(const char* pattern) {
    std::string pat = pattern ? pattern : "";
    thread_local std::vector<const unsigned char*> order;
    order.clear();
    Walk walk;
    const KwReverseTable* table = nullptr;
    if (Prepare(pat, walk) && walk.reverse)
        table = kw_reverse_table();
    if (table) {
        ExpandByEnding(*table, walk, order);
        if (order.empty())
            return nullptr;
        return NewExpansion(pat, order, true);
    }
    const bool reverse = walk.reverse;
    // The entries end to end as the expansion holds them (8 bytes and the
    // text), in buffers kept from one expansion to the next.
    thread_local std::vector<unsigned char> bytes;
    thread_local std::vector<size_t> at;
    bytes.clear();
    at.clear();
    if (!ScanEach(pat,
                  [&](const unsigned char* e, bool reversed) {
                      const size_t a = bytes.size();
                      at.push_back(a);
                      bytes.insert(bytes.end(), e, e + e[6] + 8);
                      if (reversed)
                          std::reverse(bytes.begin() + static_cast<long>(a) + 7,
                                       bytes.begin() + static_cast<long>(a) + 7 + e[6]);
                      return at.size() < static_cast<size_t>(kKwMaxExpansion);
                  }) ||
        at.empty())
        return nullptr;
    if (reverse) {
        // Found by their endings, listed in spelling order: sorted by their
        // first eight bytes as one number (what strcmp would say of them),
        // the rest compared only where those agree.
        struct Key {
            uint64_t head;
            const unsigned char* entry;
        };
        thread_local std::vector<Key> keys;
        keys.clear();
        bytes.resize(bytes.size() + 8); // room to read eight bytes past the last text
        for (size_t a : at) {
            const unsigned char* e = bytes.data() + a;
            uint64_t head;
            std::memcpy(&head, e + 7, 8);
            head = __builtin_bswap64(head); // the first byte highest
            const int len = e[6];
            if (len < 8)
                head &= ~uint64_t{0} << (8 * (8 - len));
            keys.push_back({head, e});
        }
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            if (a.head != b.head)
                return a.head < b.head;
            const std::string_view x(reinterpret_cast<const char*>(a.entry + 7), a.entry[6]),
                y(reinterpret_cast<const char*>(b.entry + 7), b.entry[6]);
            return x < y;
        });
        for (const Key& k : keys)
            order.push_back(k.entry);
    } else {
        for (size_t a : at)
            order.push_back(bytes.data() + a);
    }
    return NewExpansion(pat, order, false);
}

void kw_or_expansion(KwTerm* t) {
    Expansion x;
    std::vector<std::pair<uint32_t, uint32_t>> lists; // first record, count
    if (ReadExpansion(t, x, false))
        for (uint32_t i = 0; i < x.count; ++i)
            if (Flag(x.base, i))
                lists.push_back({kw_entry_first(x.entries[i]), kw_entry_count(x.entries[i])});
    FreePages(t);
    t->first = t->count = 0;
    t->total2 = 0;
    if (lists.empty()) {
        t->state = KW_EMPTY;
        return;
    }
    if (lists.size() == 1) {
        // One keyword: its list as the file holds it, read as a walk reaches it.
        t->state = KW_READ;
        t->first = lists[0].first;
        t->count = lists[0].second;
        kw_read_occurrences(t);
        return;
    }
    // The union of all the lists at once, each walked straight from the file;
    // a pair in one place (the same keyword chosen twice) goes out once.
    t->state = KW_MADE;
    uint64_t records = kw_occurrence_records();
    std::vector<std::unique_ptr<ListCursor>> cursors;
    for (auto [first, count] : lists) {
        if (first > records || static_cast<uint64_t>(first) + count > records) {
            kw_show_error(">>> Error reading occurrence list file");
            if (first > records)
                continue;
            count = static_cast<uint32_t>(records - first);
        }
        auto c = std::make_unique<ListCursor>(first, count);
        if (c->Fill())
            cursors.push_back(std::move(c));
    }
    auto later = [&](size_t a, size_t b) {
        return kw_order(cursors[a]->Current()) > kw_order(cursors[b]->Current());
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heap(later);
    for (size_t i = 0; i < cursors.size(); ++i)
        heap.push(i);
    KwWriter w(t);
    bool any = false;
    uint64_t lastKey = 0;
    while (!heap.empty() && !w.Failed()) {
        size_t i = heap.top();
        heap.pop();
        const unsigned char* r = cursors[i]->Current();
        uint64_t key = kw_order(r);
        if (!any || key != lastKey)
            w.Append(r);
        any = true;
        lastKey = key;
        if (cursors[i]->Next())
            heap.push(i);
    }
    w.Finish();
}

KwTerm* kw_wild_term(const char* pattern) {
    KwTerm* t = kw_wild_expand(pattern);
    if (!t)
        return nullptr;
    std::vector<DWORD> all(t->expCount, 1);
    kw_set_selection(t, all);
    kw_or_expansion(t);
    return t;
}

std::vector<KwExpansionWord> kw_expansion(KwTerm* t) {
    std::vector<KwExpansionWord> out;
    Expansion x;
    if (!ReadExpansion(t, x, false))
        return out;
    for (uint32_t i = 0; i < x.count; ++i) {
        const unsigned char* e = x.entries[i];
        KwExpansionWord w;
        w.text.assign(reinterpret_cast<const char*>(e + 7), e[6]);
        w.first = kw_entry_first(e);
        w.count = kw_entry_count(e);
        w.selected = Flag(x.base, i) != 0;
        out.push_back(std::move(w));
    }
    return out;
}

BOOL kw_set_selection(KwTerm* t, const std::vector<DWORD>& flags) {
    Expansion x;
    if (!ReadExpansion(t, x, true))
        return FALSE;
    for (uint32_t i = 0; i < x.count; ++i) {
        uint32_t f = i < flags.size() && flags[i] ? 1 : 0;
        std::memcpy(x.base + i * 4, &f, 4);
    }
    return TRUE;
}
