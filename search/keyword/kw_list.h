#pragma once
// Walking and building the paged lists of terms. A reader copies a window
// of records out of the page it stands on into a buffer of its own, and a
// writer gathers records in one before it copies them into its page; neither
// holds an address of swap memory between calls, so any number of lists can
// be walked at once, and in a pool that holds no more than one page at a
// time. A keyword's list in a viewed occurrence file is read where it lies
// instead: its window is the rest of the page in the view. The cursor form (Address) pins the page
// it stands on instead (pins are counted, so two cursors on one list are safe).
//
// A page that cannot be had ends the walk: the reader stands at its end with
// Failed() set (or the writer keeps what it has), the engine's out-of-memory
// message is shown once for the search, and the operation gives up.
#include <algorithm>
#include <cstring>

#include "search/keyword/keyword.h"

class KwReader {
public:
    static constexpr uint32_t kWindow = 256; // records
    static constexpr uint32_t kSkipWindow = 32;

    explicit KwReader(KwTerm* term = nullptr) : m_term(term) {}
    ~KwReader() { Release(); }
    KwReader(const KwReader&) = delete;
    KwReader& operator=(const KwReader&) = delete;
    KwReader(KwReader&& o) noexcept { *this = std::move(o); }
    KwReader& operator=(KwReader&& o) noexcept;

    void Reset(KwTerm* term);
    KwTerm* Term() const { return m_term; }
    bool AtEnd() const { return m_failed || !m_term || m_n >= m_term->count; }
    // A page this walk needed could not be had.
    bool Failed() const { return m_failed; }
    uint32_t Position() const { return m_n; }
    KwRecord Current() {
        const unsigned char* r = Raw();
        return r ? kw_decode(r) : KwRecord{};
    }
    void Next() { ++m_n; }
    void Skip(uint32_t n) { m_n += n; }
    // Next(), then Raw().
    const unsigned char* Step() {
        ++m_n;
        return Raw();
    }
    // The current record, null at the end; it stands in the reader's own
    // window, good until the reader moves past the records LeftInWindow() counts.
    const unsigned char* Raw() {
        if (m_n - m_winFirst < m_winCount)
            return m_win + (m_n - m_winFirst) * 10;
        return AtEnd() ? nullptr : Fill();
    }
    // Records from the current one to the end of the window (after Raw()).
    uint32_t LeftInWindow() const {
        return m_n - m_winFirst < m_winCount ? m_winCount - (m_n - m_winFirst) : 0;
    }
    // Moves on to the first record whose document is at least doc.
    void SkipToDoc(uint16_t doc);

    // Record n, or the end record at or past the count; the page it stands on stays pinned.
    const unsigned char* Address(uint32_t n);
    void Release();

private:
    const unsigned char* Fill();
    // The records of a page in swap memory, good until the next call into the manager.
    const unsigned char* Page(uint32_t page);
    uint16_t DocAt(uint32_t n);

    KwTerm* m_term = nullptr;
    uint32_t m_n = 0;
    bool m_failed = false;
    uint32_t m_winFirst = 0, m_winCount = 0;
    bool m_skipped = false; // the next window is the first after a skip
    long m_page = -1;       // the pinned page of the cursor form
    VMHANDLE m_handle = 0;
    const unsigned char* m_base = nullptr;
    // The window: m_own, or the list's records in the viewed file.
    const unsigned char* m_win = m_own;
    unsigned char m_own[kWindow * 10];
};

class KwWriter {
public:
    explicit KwWriter(KwTerm* term = nullptr) : m_term(term) {}
    ~KwWriter() { Finish(); }
    KwWriter(const KwWriter&) = delete;
    KwWriter& operator=(const KwWriter&) = delete;

    void Start(KwTerm* term);
    void Append(const unsigned char* record) {
        if (m_used == KwReader::kWindow && !Flush())
            return;
        std::memcpy(m_buf + m_used * 10, record, 10);
        ++m_used;
    }
    void Append(const KwRecord& r) {
        unsigned char b[10];
        kw_encode(r, b);
        Append(b);
    }
    // n records that stand end to end; a long run goes straight into the
    // list's pages.
    void AppendRun(const unsigned char* records, uint32_t n) {
        // A list still short enough to become one object of its size gathers everything.
        if (n <= KwReader::kWindow - m_used &&
            (n < kDirectRun || !m_term || m_term->pages.empty())) {
            std::memcpy(m_buf + m_used * 10, records, static_cast<size_t>(n) * 10);
            m_used += n;
        } else {
            AppendLongRun(records, n);
        }
    }
    // Room for `room` records at the returned place, which Commit(k) takes
    // the first k of; null when a page could not be had.
    unsigned char* Space(uint32_t& room) {
        if (m_used == KwReader::kWindow && !Flush())
            return nullptr;
        room = KwReader::kWindow - m_used;
        return m_buf + m_used * 10;
    }
    void Commit(uint32_t k) { m_used += k; }
    // A page could not be had: the list keeps the records it has.
    bool Failed() const { return m_failed; }
    void Finish();

private:
    // Runs from this length on skip the gathering buffer.
    static constexpr uint32_t kDirectRun = 64;

    bool Flush() { return Store(m_buf, m_used) && (m_used = 0, true); }
    // Copies n records into the list's pages, making pages as it fills them.
    bool Store(const unsigned char* records, uint32_t n);
    void AppendLongRun(const unsigned char* records, uint32_t n);

    KwTerm* m_term = nullptr;
    bool m_failed = false;
    uint32_t m_used = 0;
    unsigned char m_buf[KwReader::kWindow * 10];
};

// The fields of a record in place.
inline uint16_t kw_doc(const unsigned char* r) {
    return static_cast<uint16_t>(r[0] | r[1] << 8);
}
inline uint32_t kw_location(const unsigned char* r) {
    return static_cast<uint32_t>(r[2]) | static_cast<uint32_t>(r[3]) << 8 |
           static_cast<uint32_t>(r[4]) << 16 | static_cast<uint32_t>(r[5]) << 24;
}
inline uint32_t kw_position(const unsigned char* r) {
    return static_cast<uint32_t>(r[6]) | static_cast<uint32_t>(r[7]) << 8 |
           static_cast<uint32_t>(r[8]) << 16 | static_cast<uint32_t>(r[9]) << 24;
}
// The order of lists: by document, then by position.
inline uint64_t kw_order(const unsigned char* r) {
    return static_cast<uint64_t>(kw_doc(r)) << 32 | kw_position(r);
}

// The first of the n records at p that fails `below` (n when all pass): a
// few steps one by one, as the answer is often close, then a gallop and
// halving. `below` must hold for a prefix of the records only.
template <class Below> uint32_t kw_run_length(const unsigned char* p, uint32_t n, Below below) {
    uint32_t k = 0;
    for (; k < n && k < 4; ++k)
        if (!below(p + 10 * k))
            return k;
    if (k == n)
        return n;
    uint32_t lo = k - 1, step = 4, hi = k; // below(lo) holds
    while (hi < n && below(p + 10 * hi)) {
        lo = hi;
        step *= 2;
        hi = lo + step;
    }
    hi = std::min(hi, n);
    while (hi - lo > 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (below(p + 10 * mid))
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

// A reader's window as a plain pointer and count, so a walk steps through
// records without calls; a window's end loads the next one.
class KwSpan {
public:
    explicit KwSpan(KwReader& r) : m_r(r) { Load(); }
    bool End() const { return m_p == nullptr; }
    const unsigned char* At() const { return m_p; }
    uint32_t Left() const { return m_left; }
    uint16_t Doc() const { return kw_doc(m_p); }
    // Moves k records on (k <= Left()).
    void Take(uint32_t k) {
        m_r.Skip(k);
        m_p += 10 * k;
        m_left -= k;
        if (m_left == 0)
            Load();
    }
    // Moves on to the first record whose document is at least doc.
    void SkipToDoc(uint16_t doc) {
        uint32_t k =
            kw_run_length(m_p, m_left, [doc](const unsigned char* r) { return kw_doc(r) < doc; });
        if (k < m_left) {
            Take(k);
            return;
        }
        m_r.Skip(k);
        m_r.SkipToDoc(doc);
        Load();
    }
    // Moves past the records of document doc.
    void SkipPastDoc(uint16_t doc) {
        while (!End()) {
            uint32_t k = kw_run_length(m_p, m_left,
                                       [doc](const unsigned char* r) { return kw_doc(r) <= doc; });
            bool more = k == m_left;
            Take(k);
            if (!more)
                return;
        }
    }
    // Records of the window from the current one whose document is below doc.
    uint32_t RunBelowDoc(uint16_t doc) const {
        return kw_run_length(m_p, m_left,
                             [doc](const unsigned char* r) { return kw_doc(r) < doc; });
    }

private:
    void Load() {
        m_p = m_r.Raw();
        m_left = m_p ? m_r.LeftInWindow() : 0;
    }

    KwReader& m_r;
    const unsigned char* m_p = nullptr;
    uint32_t m_left = 0;
};

// True when a walk must give up: one of its readers or its writer failed.
inline bool kw_walk_broken(const KwReader& a, const KwReader& b, const KwWriter& w) {
    return a.Failed() || b.Failed() || w.Failed();
}
