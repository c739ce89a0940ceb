#pragma once
// The keyword engine: every intermediate result is a term, a named and cached
// occurrence list held in swap memory in pages of 2,048 records.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/windef.h"
#include "search/keyword/vmem.h"

constexpr int kKwTermSlots = 45;
constexpr uint32_t kKwPageRecords = 2048;

enum KwTermState : uint32_t {
    KW_FREE = 0,
    KW_READ = 1,    // a keyword's list read from the file
    KW_MADE = 2,    // a new or computed list
    KW_EMPTY = 3,   // no expansion selected
    KW_IGNORED = 4, // a stop word or a pattern of wildcards only
    KW_RESELECT = 5,
};

struct KwTerm {
    uint32_t first = 0;              // a keyword's first record in the occurrence list
    uint32_t count = 0;              // records in the list
    uint32_t total1 = 0, total2 = 0; // the caller's own counts
    uint32_t stamp = 0;
    VMHANDLE name = 0;
    // The name as the cache looks terms up by it, beside its copy in swap
    // memory, so a look-up touches no swap object.
    std::string key;
    // The list in pages of 2,048 records; as many as the list needs, so a
    // list the engine builds is never cut short.
    std::vector<VMHANDLE> pages;
    uint32_t expCount = 0, expSize = 0;
    VMHANDLE expansion = 0;
    uint32_t state = KW_FREE;
    // The search that last used the term; the terms of the running search are
    // never taken for new ones.
    uint32_t inUse = 0;
    // For a keyword's list: the document of each page's first record, read from
    // the file when a skip needs it (0 = not read yet), so skips need not read
    // whole pages.
    std::vector<uint16_t> pageFirstDoc;
};

// One occurrence: document (0 ends a list), packed text location, index position.
struct KwRecord {
    uint16_t doc = 0;
    uint32_t location = 0;
    uint32_t position = 0;
};

inline KwRecord kw_decode(const unsigned char* r) {
    KwRecord k;
    k.doc = static_cast<uint16_t>(r[0] | r[1] << 8);
    k.location = static_cast<uint32_t>(r[2]) | static_cast<uint32_t>(r[3]) << 8 |
                 static_cast<uint32_t>(r[4]) << 16 | static_cast<uint32_t>(r[5]) << 24;
    k.position = static_cast<uint32_t>(r[6]) | static_cast<uint32_t>(r[7]) << 8 |
                 static_cast<uint32_t>(r[8]) << 16 | static_cast<uint32_t>(r[9]) << 24;
    return k;
}
inline void kw_encode(const KwRecord& k, unsigned char* r) {
    r[0] = static_cast<uint8_t>(k.doc);
    r[1] = static_cast<uint8_t>(k.doc >> 8);
    for (int i = 0; i < 4; ++i) {
        r[2 + i] = static_cast<uint8_t>(k.location >> (8 * i));
        r[6 + i] = static_cast<uint8_t>(k.position >> (8 * i));
    }
}

BOOL kw_init();
// The swap-memory pool kw_init reserves (tests and tools; 200,000 bytes by default).
void kw_set_pool_ceiling(long bytes);
void kw_end();
KwTerm* kw_search(const char* query);
// Forgets every cached term (after the index changed, and for measuring).
void kw_clear_terms();
// TRUE when the last kw_search failed (a parse error or an illegal switch).
BOOL kw_search_failed();

// The two read cursors: the address of record n of a term, or of the end
// record at or past its count; the release unpins the cursor's page.
const unsigned char* kw_record_a(KwTerm* term, uint32_t n);
void kw_release_a();
const unsigned char* kw_record_b(KwTerm* term, uint32_t n);
void kw_release_b();

// Building a list.
void kw_append(KwTerm* term, const unsigned char* record);
void kw_finish_list(KwTerm* term);

KwTerm* kw_new_term(const char* name);
KwTerm* kw_find_term(const char* name);
// The term of a name without touching it (no new stamp, no rebuild).
KwTerm* kw_peek_term(const char* name);
void kw_free_term(KwTerm* term);
KwTerm* kw_term(const char* text);
void kw_read_occurrences(KwTerm* term);
// Reads page k of a keyword's list when it is not in memory yet; false when it cannot be had.
bool kw_load_occurrence_page(KwTerm* term, uint32_t k);
// The document of the first record of page k of a keyword's list (0xFFFF when unreadable).
uint16_t kw_page_first_doc(KwTerm* term, uint32_t k);
KwTerm* kw_ignored_term();
std::string kw_term_name(KwTerm* term);

// Shows the engine's out-of-memory message, once for the running search.
void kw_out_of_memory();

// Every record of a term, in order (tests and tools).
std::vector<KwRecord> kw_records(KwTerm* term);

// Ends the running search: shows the message in a message box.
[[noreturn]] void kw_fail(const std::string& message);

// Evaluation of the engine's form (kw_evaluate.cpp).
KwTerm* kw_evaluate(const std::string& expr);
BOOL kw_term_length(const char* start, size_t p, size_t& length);
// The same term classes in article text, where "?", "*" and "#" are
// punctuation and "(" starts no group: what the index builder stores.
BOOL kw_text_term_length(const char* start, size_t p, size_t& length);
KwTerm* kw_phrase(const std::string& leaf);
KwTerm* kw_and(KwTerm* a, KwTerm* b, int level, uint32_t distance, const std::string& name);
KwTerm* kw_not(KwTerm* a, KwTerm* b, int level, uint32_t distance, const std::string& name);
KwTerm* kw_or(KwTerm* a, KwTerm* b, const std::string& name);
KwTerm* kw_domain(KwTerm* a, KwTerm* b, const std::string& name);
KwTerm* kw_tables_only(KwTerm* a, const std::string& name);

// Internal to the engine: the cache stamp and the running search.
uint32_t kw_next_stamp();
void kw_mark_in_use(KwTerm* term);
