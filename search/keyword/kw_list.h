#pragma once
// Walking and building the paged lists of terms. A reader copies each record
// out and keeps the address of its page only while the memory manager has
// moved nothing, so any number of lists can be walked at once in a small
// pool. The cursor form (Address) pins the page it stands on instead (pins
// are counted, so two cursors on one list are safe). A writer pins the page
// it fills.
#include "search/keyword/keyword.h"

class KwReader {
public:
    explicit KwReader(KwTerm* term = nullptr) : m_term(term) {}
    ~KwReader() { Release(); }
    KwReader(const KwReader&) = delete;
    KwReader& operator=(const KwReader&) = delete;
    KwReader(KwReader&& o) noexcept { *this = std::move(o); }
    KwReader& operator=(KwReader&& o) noexcept;

    void Reset(KwTerm* term);
    KwTerm* Term() const { return m_term; }
    bool AtEnd() const { return !m_term || m_n >= m_term->count; }
    KwRecord Current() {
        if (AtEnd())
            return KwRecord{};
        const unsigned char* r = Unpinned(m_n);
        return r ? kw_decode(r) : KwRecord{};
    }
    void Next() { ++m_n; }
    // Records from the current one to the end of its page, within the count:
    // those that stand after Raw() in memory.
    uint32_t LeftInPage() const {
        uint32_t end = (m_n / kKwPageRecords + 1) * kKwPageRecords;
        return AtEnd() ? 0 : (end < m_term->count ? end : m_term->count) - m_n;
    }
    void Skip(uint32_t n) { m_n += n; }
    // The current record in place, null at the end or when its page cannot be
    // had; good until the next call that may move memory.
    const unsigned char* Raw() { return AtEnd() ? nullptr : Unpinned(m_n); }
    // Moves on to the first record whose document is at least doc.
    void SkipToDoc(uint16_t doc);

    // Record n, or the end record at or past the count.
    const unsigned char* Address(uint32_t n);
    void Release();

private:
    uint16_t DocAt(uint32_t n);
    const unsigned char* Unpinned(uint32_t n) {
        if (m_seen && static_cast<long>(n / kKwPageRecords) == m_seenPage &&
            m_seenMoves == VM_moves())
            return m_seen + (n % kKwPageRecords) * 10;
        return UnpinnedSlow(n);
    }
    const unsigned char* UnpinnedSlow(uint32_t n);

    KwTerm* m_term = nullptr;
    uint32_t m_n = 0;
    long m_seenPage = -1;
    unsigned long m_seenMoves = 0;
    const unsigned char* m_seen = nullptr;
    long m_page = -1;
    VMHANDLE m_handle = 0;
    const unsigned char* m_base = nullptr;
};

class KwWriter {
public:
    explicit KwWriter(KwTerm* term = nullptr) : m_term(term) {}
    ~KwWriter() { Finish(); }
    KwWriter(const KwWriter&) = delete;
    KwWriter& operator=(const KwWriter&) = delete;

    void Start(KwTerm* term);
    void Append(const unsigned char* record);
    void Append(const KwRecord& r) {
        unsigned char b[10];
        kw_encode(r, b);
        Append(b);
    }
    void Finish();

private:
    KwTerm* m_term = nullptr;
    VMHANDLE m_page = 0;
    unsigned char* m_addr = nullptr;
    bool m_failed = false;
};
