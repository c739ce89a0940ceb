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

// The walk itself: take(entry, reversed) for each matching entry as the page
// holds it (its text spelt backwards when reversed), until take says stop.
template <class Take> BOOL ScanEach(const std::string& pattern, Take&& take) {
    const bool reverse = kw_wild_reverse(pattern);
    const std::string p = reverse ? Reversed(pattern) : pattern;
    const size_t lit = LiteralStart(p);
    if (lit == 0 || lit > static_cast<size_t>(kKwMaxKeyword))
        return FALSE;
    const std::string prefix = p.substr(0, lit);
    long first, last;
    if (!kw_find_pages(prefix.c_str(), reverse ? TRUE : FALSE, static_cast<int>(lit), first, last))
        return FALSE;
    char text[kKwMaxKeyword + 1];
    // A literal part with one star after it (the common "*ENDING") matches
    // every keyword that starts with it: no pattern match to run.
    const bool anyRest = p.size() == lit + 1 && p[lit] == '*';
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

BOOL kw_make_expansion(KwTerm* t, const std::vector<const unsigned char*>& entries) {
    size_t size = 8 + entries.size() * 4;
    for (const unsigned char* e : entries)
        size += static_cast<size_t>(e[6]) + 8;
    VMHANDLE h = size <= kVmLargestObject ? VM_alloc(static_cast<unsigned>(size), 1) : 0;
    auto* p = h ? static_cast<unsigned char*>(VM_deref(h, 1, 0)) : nullptr;
    if (!p) {
        VM_free(h);
        return FALSE;
    }
    std::memset(p, 0, size);
    size_t off = entries.size() * 4;
    for (const unsigned char* e : entries) {
        std::memcpy(p + off, e, static_cast<size_t>(e[6]) + 8);
        off += static_cast<size_t>(e[6]) + 8;
    }
    VM_free(t->expansion);
    t->expansion = h;
    t->expCount = static_cast<uint32_t>(entries.size());
    t->expSize = static_cast<uint32_t>(size);
    return TRUE;
}

KwTerm* kw_wild_expand(const char* pattern) {
    std::string pat = pattern ? pattern : "";
    const bool reverse = kw_wild_reverse(pat);
    // The entries end to end as the expansion holds them (8 bytes and the
    // text), in buffers kept from one expansion to the next.
    thread_local std::vector<unsigned char> bytes;
    thread_local std::vector<size_t> at;
    thread_local std::vector<const unsigned char*> order;
    bytes.clear();
    at.clear();
    order.clear();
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
    KwTerm* t = kw_new_term(pat.c_str());
    if (!kw_make_expansion(t, order)) {
        kw_show_error(kOutOfMemory);
        kw_free_term(t);
        return nullptr;
    }
    return t;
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
