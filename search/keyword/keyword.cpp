#include "search/keyword/keyword.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "search/keyword/dropword.h"
#include "search/keyword/keyword_index.h"
#include "search/keyword/kw_list.h"
#include "search/keyword/kw_message.h"
#include "search/keyword/kw_text.h"
#include "search/keyword/kw_wild.h"
#include "search/keyword/query_parser.h"

namespace {

const unsigned char kEndRecord[10] = {};
const char kOutOfMemory[] = ">>> Out of memory in Keyword Search";

std::vector<std::unique_ptr<KwTerm>> g_slots;
KwTerm g_ignored;
uint32_t g_stamp = 0;
uint32_t g_search = 0; // number of the running (or last) search
int g_depth = 0;       // nesting of kw_search
bool g_failed = false;
bool g_outOfMemoryShown = false; // in the running (or last) search
long g_poolCeiling = kVmReserveCeiling;

KwReader g_cursorA, g_cursorB;
KwWriter g_builder;
KwTerm* g_building = nullptr;

struct KwFailure {};

void FreeContents(KwTerm& t) {
    VM_free(t.name);
    VM_free(t.expansion);
    for (VMHANDLE h : t.pages)
        VM_free(h);
    t = KwTerm{};
}

void ClearSlots() {
    g_cursorA.Release();
    g_cursorB.Release();
    for (auto& s : g_slots)
        FreeContents(*s);
    g_slots.clear();
    for (int i = 0; i < kKwTermSlots; ++i)
        g_slots.push_back(std::make_unique<KwTerm>());
}

bool InUse(const KwTerm& t) {
    return g_depth > 0 && t.inUse == g_search;
}

} // namespace

// ---- readers and writers ----

KwReader& KwReader::operator=(KwReader&& o) noexcept {
    if (this != &o) {
        Release();
        m_term = o.m_term;
        m_n = o.m_n;
        m_failed = o.m_failed;
        m_winFirst = o.m_winFirst;
        m_winCount = o.m_winCount;
        m_skipped = o.m_skipped;
        if (o.m_win == o.m_own) {
            std::memcpy(m_own, o.m_own, static_cast<size_t>(m_winCount) * 10);
            m_win = m_own;
        } else {
            m_win = o.m_win;
        }
        m_page = o.m_page;
        m_handle = o.m_handle;
        m_base = o.m_base;
        o.m_page = -1;
        o.m_handle = 0;
        o.m_base = nullptr;
    }
    return *this;
}

void KwReader::Reset(KwTerm* term) {
    Release();
    m_term = term;
    m_n = 0;
    m_failed = false;
    m_winFirst = m_winCount = 0;
    m_skipped = false;
}

// The page of a list in memory: read again when it was dropped; null (after
// the message) when it cannot be had.
const unsigned char* kw_page_address(KwTerm* t, uint32_t page, bool freeze) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!t->pages[page] && !kw_load_occurrence_page(t, page))
            return nullptr;
        auto* p = static_cast<const unsigned char*>(VM_deref(t->pages[page], 0, freeze ? 1 : 0));
        if (p)
            return p;
        if (!VM_dropped(t->pages[page]))
            break;
        VM_free(t->pages[page]);
        t->pages[page] = 0;
    }
    kw_out_of_memory();
    return nullptr;
}

namespace {

// A keyword's list where it lies in the viewed occurrence file, null when
// the file is not viewed (or the list is not a keyword's).
const unsigned char* ViewedList(const KwTerm* t) {
    return t->state == KW_READ ? kw_viewed_records(t->first) : nullptr;
}

} // namespace

const unsigned char* KwReader::Page(uint32_t page) {
    if (const unsigned char* v = ViewedList(m_term))
        return v + static_cast<size_t>(page) * kKwPageRecords * 10;
    const unsigned char* p = kw_page_address(m_term, page, false);
    if (!p) {
        m_failed = true;
        m_winCount = 0;
    }
    return p;
}

const unsigned char* KwReader::Fill() {
    uint32_t page = m_n / kKwPageRecords;
    const unsigned char* p = Page(page);
    if (!p || AtEnd()) // a damaged page read short can end the list here
        return nullptr;
    uint32_t pageEnd = std::min(m_term->count, (page + 1) * kKwPageRecords);
    m_winFirst = m_n;
    if (ViewedList(m_term)) {
        // Nothing to copy: the window is the rest of the page in place.
        m_winCount = pageEnd - m_n;
        m_skipped = false;
        m_win = p + (m_n % kKwPageRecords) * 10;
        return m_win;
    }
    m_win = m_own;
    // Right after a skip a walk mostly wants a few records before it skips
    // again: a short window then, and full ones while it reads on.
    m_winCount = std::min(m_skipped ? kSkipWindow : kWindow, pageEnd - m_n);
    m_skipped = false;
    std::memcpy(m_own, p + (m_n % kKwPageRecords) * 10, static_cast<size_t>(m_winCount) * 10);
    // The page's last window: this walk is done with the page, which can go
    // before pages not read yet (a result being built, say).
    if (m_winFirst + m_winCount == pageEnd)
        VM_age(m_term->pages[page]);
    return m_win;
}

uint16_t KwReader::DocAt(uint32_t n) {
    if (n - m_winFirst < m_winCount)
        return kw_doc(m_win + (n - m_winFirst) * 10);
    const unsigned char* p = Page(n / kKwPageRecords);
    if (!p)
        return 0xFFFF; // unreadable: past every document, and the walk has failed
    return kw_doc(p + (n % kKwPageRecords) * 10);
}

uint16_t kw_page_first_doc(KwTerm* t, uint32_t k) {
    if (t->pageFirstDoc[k])
        return t->pageFirstDoc[k];
    unsigned char b[2];
    uint16_t doc = 0xFFFF;
    if (kw_occurrence_file().ReadAt(
            (static_cast<uint64_t>(t->first) + static_cast<uint64_t>(k) * kKwPageRecords) * 10, b,
            2) == 2)
        doc = kw_doc(b);
    if (doc == 0)
        doc = 0xFFFF; // a damaged list; its page load ends it there
    t->pageFirstDoc[k] = doc;
    return doc;
}

namespace {

// The first of records [lo, hi) of a page whose document is at least doc
// (hi when none is).
uint32_t FirstAtLeast(const unsigned char* base, uint32_t lo, uint32_t hi, uint16_t doc) {
    if (lo >= hi)
        return lo;
    return lo + kw_run_length(base + 10 * lo, hi - lo,
                              [doc](const unsigned char* r) { return kw_doc(r) < doc; });
}

} // namespace

void KwReader::SkipToDoc(uint16_t doc) {
    if (AtEnd())
        return;
    // Within the window first: the next document is often close.
    if (m_n - m_winFirst < m_winCount) {
        uint32_t end = m_winFirst + m_winCount;
        uint32_t at = m_winFirst + FirstAtLeast(m_win, m_n - m_winFirst, m_winCount, doc);
        m_n = at;
        if (at < end || end >= m_term->count)
            return;
    }
    // The documents a page holds, judged by the last window (0: unknown).
    uint32_t span = 0;
    if (m_winCount > 1) {
        uint32_t docs =
            static_cast<uint32_t>(kw_doc(m_win + (m_winCount - 1) * 10)) - kw_doc(m_win);
        span = docs * kKwPageRecords / m_winCount;
    }
    m_skipped = true;
    uint32_t pages = static_cast<uint32_t>(m_term->pages.size());
    for (;;) {
        uint32_t page = m_n / kKwPageRecords;
        if (m_term->state == KW_READ) {
            // Step over whole pages by their first documents before looking
            // inside one. A page's load tells the next page's first document, so
            // where the answer most likely lies on this page, loading it beats
            // asking the file.
            uint32_t q = page;
            while (q + 1 < pages) {
                uint16_t next = m_term->pageFirstDoc[q + 1];
                uint16_t here = m_term->pageFirstDoc[q];
                if (!next && span && here && here < doc && static_cast<uint32_t>(doc - here) < span)
                    break;
                if ((next ? next : kw_page_first_doc(m_term, q + 1)) >= doc)
                    break;
                ++q;
            }
            if (q > page)
                m_n = q * kKwPageRecords;
            page = q;
        } else {
            // A page's last record tells whether the answer lies beyond it.
            while (page + 1 < pages) {
                uint32_t last = std::min(m_term->count, (page + 1) * kKwPageRecords) - 1;
                if (DocAt(last) >= doc || m_failed)
                    break;
                m_n = ++page * kKwPageRecords;
            }
        }
        if (AtEnd())
            return;
        const unsigned char* p = Page(page);
        if (!p || AtEnd())
            return; // an unreadable page stops it there, a damaged one shortens the list
        uint32_t first = page * kKwPageRecords;
        uint32_t e = std::min(m_term->count, first + kKwPageRecords) - first;
        m_n = first + FirstAtLeast(p, m_n - first, e, doc);
        // Past this page only when a guess above stopped on a page too early.
        if (m_n < first + e || AtEnd() || page + 1 >= pages || m_term->state != KW_READ ||
            (m_term->pageFirstDoc[page + 1] && m_term->pageFirstDoc[page + 1] >= doc))
            return;
    }
}

const unsigned char* KwReader::Address(uint32_t n) {
    if (!m_term || n >= m_term->count) {
        Release();
        return kEndRecord;
    }
    long page = static_cast<long>(n / kKwPageRecords);
    if (page != m_page) {
        Release();
        m_base = kw_page_address(m_term, static_cast<uint32_t>(page), true);
        if (!m_base)
            return kEndRecord;
        m_handle = m_term->pages[static_cast<size_t>(page)];
        m_page = page;
    }
    return m_base + (n % kKwPageRecords) * 10;
}

void KwReader::Release() {
    if (m_base) {
        // A cursor walks on: the page it leaves goes before pages not read yet.
        VM_unfreeze(m_handle);
        VM_age(m_handle);
    }
    m_base = nullptr;
    m_handle = 0;
    m_page = -1;
}

void KwWriter::Start(KwTerm* term) {
    Finish();
    m_term = term;
    m_failed = false;
    m_used = 0;
}

bool KwWriter::Store(const unsigned char* records, uint32_t n) {
    if (!m_term || m_failed)
        return false;
    uint32_t done = 0;
    while (done < n) {
        uint32_t slot = m_term->count % kKwPageRecords;
        if (slot == 0) {
            VMHANDLE h = VM_alloc(kKwPageRecords * 10, 0);
            if (!h) {
                m_failed = true;
                kw_out_of_memory();
                return false;
            }
            m_term->pages.push_back(h);
        }
        auto* page = static_cast<unsigned char*>(VM_deref(m_term->pages.back(), 1, 0));
        if (!page) {
            m_failed = true;
            kw_out_of_memory();
            return false;
        }
        uint32_t part = std::min(n - done, kKwPageRecords - slot);
        std::memcpy(page + slot * 10, records + static_cast<size_t>(done) * 10,
                    static_cast<size_t>(part) * 10);
        m_term->count += part;
        done += part;
    }
    return true;
}

void KwWriter::AppendLongRun(const unsigned char* records, uint32_t n) {
    if (m_used && !Flush())
        return;
    if (n < kDirectRun) {
        std::memcpy(m_buf, records, static_cast<size_t>(n) * 10);
        m_used = n;
        return;
    }
    Store(records, n);
}

void KwWriter::Finish() {
    if (!m_term)
        return;
    if (m_used && m_term->pages.empty() && !m_failed) {
        // A list that fits the gathered records: one object of its size, end record included.
        VMHANDLE h = VM_alloc((m_used + 1) * 10, 0);
        auto* page = h ? static_cast<unsigned char*>(VM_deref(h, 1, 0)) : nullptr;
        if (page) {
            std::memcpy(page, m_buf, static_cast<size_t>(m_used) * 10);
            std::memset(page + m_used * 10, 0, 10);
            m_term->pages.push_back(h);
            m_term->count = m_used;
            m_term = nullptr;
            m_used = 0;
            return;
        }
        VM_free(h);
        m_failed = true;
        kw_out_of_memory();
    }
    if (m_used)
        Flush();
    uint32_t used = m_term->count % kKwPageRecords;
    if (used != 0 && !m_term->pages.empty()) {
        // The end record behind the last record, and the last page cut to fit.
        VMHANDLE& last = m_term->pages.back();
        auto* page = static_cast<unsigned char*>(VM_deref(last, 1, 0));
        if (page) {
            std::memset(page + used * 10, 0, 10);
            VMHANDLE h = VM_realloc(last, (used + 1) * 10);
            if (h)
                last = h; // else the full page stays; nothing is lost
        }
    }
    m_term = nullptr;
    m_used = 0;
}

// ---- term slots ----

uint32_t kw_next_stamp() {
    return ++g_stamp;
}

void kw_mark_in_use(KwTerm* term) {
    if (term && term != &g_ignored && g_depth > 0)
        term->inUse = g_search;
}

KwTerm* kw_ignored_term() {
    g_ignored = KwTerm{};
    g_ignored.state = KW_IGNORED;
    return &g_ignored;
}

KwTerm* kw_new_term(const char* name) {
    if (g_slots.empty())
        ClearSlots();
    KwTerm* pick = nullptr;
    for (auto& s : g_slots)
        if (s->state == KW_FREE && !InUse(*s)) {
            pick = s.get();
            break;
        }
    if (!pick)
        for (auto& s : g_slots)
            if (!InUse(*s) && (!pick || s->stamp < pick->stamp))
                pick = s.get();
    if (!pick) {
        // Every slot holds a term of the running search: make room rather than
        // take one of them away.
        g_slots.push_back(std::make_unique<KwTerm>());
        pick = g_slots.back().get();
    }
    FreeContents(*pick);
    pick->state = KW_MADE;
    pick->stamp = kw_next_stamp();
    kw_mark_in_use(pick);
    size_t len = std::strlen(name ? name : "");
    pick->key.assign(name ? name : "", len);
    if (len + 1 <= kVmLargestObject)
        pick->name = VM_alloc(static_cast<unsigned>(len + 1), 0);
    char* p = pick->name ? static_cast<char*>(VM_deref(pick->name, 1, 0)) : nullptr;
    if (p)
        std::memcpy(p, name ? name : "", len + 1);
    else
        kw_out_of_memory();
    return pick;
}

std::string kw_term_name(KwTerm* term) {
    if (!term || !term->name)
        return std::string();
    const char* p = static_cast<const char*>(VM_deref(term->name, 0, 0));
    return p ? std::string(p, strnlen(p, VM_size(term->name))) : std::string();
}

KwTerm* kw_find_term(const char* name) {
    for (auto& s : g_slots) {
        if (s->state == KW_FREE || !s->name)
            continue;
        if (s->key == name) {
            s->stamp = kw_next_stamp();
            kw_mark_in_use(s.get());
            if (s->state == KW_RESELECT) {
                s->state = KW_MADE;
                kw_or_expansion(s.get());
            }
            return s.get();
        }
    }
    return nullptr;
}

KwTerm* kw_peek_term(const char* name) {
    for (auto& s : g_slots)
        if (s->state != KW_FREE && s->name && s->key == name)
            return s.get();
    return nullptr;
}

void kw_free_term(KwTerm* term) {
    if (term && term != &g_ignored)
        FreeContents(*term);
}

void kw_read_occurrences(KwTerm* t) {
    const KwFile& f = kw_occurrence_file();
    uint64_t records = kw_occurrence_records();
    if (!f.IsOpen() || t->first > records) {
        kw_show_error(">>> Lseek on occurrence list file failed");
        t->count = 0;
        return;
    }
    if (static_cast<uint64_t>(t->first) + t->count > records) {
        kw_show_error(">>> Error reading occurrence list file");
        t->count = static_cast<uint32_t>(records - t->first);
    }
    // The pages are read when a walk first reaches them (kw_load_occurrence_page),
    // so a walk that skips most of a long list never reads it; in a viewed
    // file only the cursor form reads them, walks read the records in place.
    size_t pages = (static_cast<size_t>(t->count) + kKwPageRecords - 1) / kKwPageRecords;
    t->pages.assign(pages, 0);
    t->pageFirstDoc.assign(pages, 0);
}

bool kw_load_occurrence_page(KwTerm* t, uint32_t k) {
    if (t->state != KW_READ || k >= t->pages.size() || t->pages[k] ||
        static_cast<uint64_t>(k) * kKwPageRecords >= t->count)
        return k < t->pages.size() && t->pages[k] != 0;
    const KwFile& f = kw_occurrence_file();
    uint32_t real = std::min<uint32_t>(t->count - k * kKwPageRecords, kKwPageRecords);
    // One slot more than the page's records: the end record, or on the way in
    // the next page's first record, whose document a skip over that page wants.
    uint32_t slots = real + 1;
    VMHANDLE h = VM_alloc(slots * 10, 0);
    auto* p = h ? static_cast<unsigned char*>(VM_deref(h, 1, 1)) : nullptr;
    if (!p) {
        VM_free(h);
        kw_out_of_memory();
        return false;
    }
    uint64_t at =
        (static_cast<uint64_t>(t->first) + static_cast<uint64_t>(k) * kKwPageRecords) * 10;
    bool next = k + 1 < t->pages.size() && static_cast<uint64_t>(k + 1) * kKwPageRecords < t->count;
    size_t want = static_cast<size_t>(real) * 10 + (next ? 10 : 0);
    size_t got = f.ReadAt(at, p, want);
    if (next && got == want && !t->pageFirstDoc[k + 1]) {
        uint16_t doc = kw_doc(p + real * 10);
        t->pageFirstDoc[k + 1] = doc ? doc : 0xFFFF; // a damaged list; its page load ends it there
    }
    got = std::min(got, static_cast<size_t>(real) * 10);
    uint32_t good = static_cast<uint32_t>(got / 10);
    if (good < real)
        kw_show_error(">>> Error reading occurrence list file");
    std::memset(p + good * 10, 0, static_cast<size_t>(slots - good) * 10);
    VM_unfreeze(h);
    VM_discardable(h); // the file still holds these records: drop rather than swap them
    t->pages[k] = h;
    if (good < real)
        t->count = k * kKwPageRecords + good;
    return true;
}

KwTerm* kw_term(const char* text) {
    std::string w = text ? text : "";
    if (w.find_first_not_of("?*#") == std::string::npos)
        return kw_ignored_term();
    if (w.find_first_of("?*#") != std::string::npos)
        return kw_wild_term(w.c_str());
    // A stop word is known by the form a word is stored under ("IT'S" is "IT").
    if (IsStopWord(kw_normalise_word(w).c_str()))
        return kw_ignored_term();
    kw_entry e;
    if (!kw_lookup(w.c_str(), &e))
        return nullptr;
    KwTerm* t = kw_new_term(w.c_str());
    t->state = KW_READ;
    t->first = e.First();
    t->count = e.Count();
    kw_read_occurrences(t);
    return t;
}

// ---- start, end, search ----

void kw_set_pool_ceiling(long bytes) {
    g_poolCeiling = bytes;
}

BOOL kw_init() {
    int r = VM_init();
    if (r == 2)
        kw_show_error(">>> Cannot create Full Text Search swap file");
    else if (r != 0)
        kw_show_error(">>> Error initializing Full Text Search memory system");
    VM_reserve_at_most(g_poolCeiling);
    g_outOfMemoryShown = false;
    ClearSlots();
    kw_close_index();
    return kw_open_index();
}

void kw_end() {
    g_cursorA.Release();
    g_cursorB.Release();
    g_builder.Finish();
    g_building = nullptr;
    ClearSlots();
    kw_close_index();
}

KwTerm* kw_search(const char* query) {
    bool outer = g_depth == 0;
    if (outer) {
        g_failed = false;
        g_outOfMemoryShown = false;
        ++g_search;
    }
    ++g_depth;
    KwTerm* result = nullptr;
    try {
        std::string form;
        if (!ParseQuery(query, form))
            g_failed = true;
        else
            result = kw_evaluate(form);
    } catch (const KwFailure&) {
        --g_depth;
        if (!outer)
            throw;
        g_failed = true;
        return nullptr;
    }
    --g_depth;
    return g_failed ? nullptr : result;
}

void kw_clear_terms() {
    g_builder.Finish();
    g_building = nullptr;
    ClearSlots();
}

BOOL kw_search_failed() {
    return g_failed ? TRUE : FALSE;
}

void kw_out_of_memory() {
    if (g_outOfMemoryShown)
        return;
    g_outOfMemoryShown = true;
    kw_show_error(kOutOfMemory);
}

void kw_fail(const std::string& message) {
    kw_show_box(message);
    throw KwFailure{};
}

const unsigned char* kw_record_a(KwTerm* term, uint32_t n) {
    if (g_cursorA.Term() != term)
        g_cursorA.Reset(term);
    return g_cursorA.Address(n);
}
void kw_release_a() {
    g_cursorA.Release();
}
const unsigned char* kw_record_b(KwTerm* term, uint32_t n) {
    if (g_cursorB.Term() != term)
        g_cursorB.Reset(term);
    return g_cursorB.Address(n);
}
void kw_release_b() {
    g_cursorB.Release();
}

void kw_append(KwTerm* term, const unsigned char* record) {
    if (g_building != term) {
        g_builder.Start(term);
        g_building = term;
    }
    g_builder.Append(record);
}

void kw_finish_list(KwTerm*) {
    g_builder.Finish();
    g_building = nullptr;
}

std::vector<KwRecord> kw_records(KwTerm* term) {
    std::vector<KwRecord> out;
    if (!term)
        return out;
    KwReader r(term);
    for (; !r.AtEnd(); r.Next())
        out.push_back(r.Current());
    return out;
}
