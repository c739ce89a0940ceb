#pragma once
// The shipped index files: the keyword lists "KEYWORD.LST" and "KEYWORD.REV"
// in 1,024-byte pages, their master indexes "KWMST.NDX" and "REVKWMST.NDX",
// and the occurrence list "OCCURENC.LST" of 10-byte records.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/windef.h"
#include "search/keyword/kw_file.h"
#include "search/keyword/vmem.h"

constexpr int kKwPageSize = 1024;
constexpr int kKwMaxKeyword = 80;
constexpr int kKwEntryRoom = 88;
constexpr int kKwBufferPages = 61;
constexpr int kKwMasterEntry = 6;
constexpr int kKwRecordSize = 10;

// One keyword entry as the lists store it: first record (32 bits), record
// count (16 bits), text length L, L characters and a NUL.
inline uint32_t kw_entry_first(const unsigned char* e) {
    return static_cast<uint32_t>(e[0]) | static_cast<uint32_t>(e[1]) << 8 |
           static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[3]) << 24;
}
inline uint32_t kw_entry_count(const unsigned char* e) {
    return static_cast<uint32_t>(e[4]) | static_cast<uint32_t>(e[5]) << 8;
}

struct kw_entry {
    unsigned char bytes[kKwEntryRoom] = {};

    uint32_t First() const { return kw_entry_first(bytes); }
    uint32_t Count() const { return kw_entry_count(bytes); }
    int Length() const { return bytes[6]; }
    std::string Text() const {
        return std::string(reinterpret_cast<const char*>(bytes + 7), static_cast<size_t>(bytes[6]));
    }
};

// Opens the five files and loads both master indexes (the engine's start);
// FALSE after showing what failed. The stop-word list loads in between.
BOOL kw_open_index();
void kw_close_index();

// Candidate pages of a word in the forward (reverse = FALSE) or reverse list,
// comparing over at most `limit` characters (negative: the key's length).
BOOL kw_find_pages(const char* word, BOOL reverse, int limit, long& first, long& last);
// Loads pages first..last (at most 61) into the page buffer, frozen; FALSE on failure.
BOOL kw_load_pages(BOOL reverse, long first, long last);
void kw_release_pages();
// The loaded buffer: its first page, page count and address (valid while loaded).
long kw_buffer_first();
long kw_buffer_pages();
const unsigned char* kw_buffer_address();

// Calls f(entry address) for every whole entry of one 1,024-byte page.
template <class F> void kw_scan_page(const unsigned char* page, F f) {
    int off = 0;
    while (off + 8 <= kKwPageSize) {
        int len = page[off + 6];
        if (len == 0 || len > kKwMaxKeyword || off + len + 8 > kKwPageSize)
            break;
        f(page + off);
        off += len + 8;
    }
}

// The reverse list held in memory, made once per open index on first use so
// that a walk by ending reads a contiguous run instead of pages. Each
// keyword in reverse-list order: its entry in normal spelling (8 bytes and
// the text) followed by its text spelt backwards and a NUL, and its place in
// spelling order. Every entry may be read up to kSlack bytes past its end.
struct KwReverseTable {
    static constexpr size_t kSlack = 32;
    std::vector<unsigned char> bytes;
    std::vector<uint32_t> at;     // where each keyword's entry starts in bytes
    std::vector<uint32_t> rank;   // each keyword's place in spelling order
    std::vector<uint32_t> atRank; // where the keyword at each place starts

    size_t Size() const { return at.size(); }
    const unsigned char* Entry(size_t i) const { return bytes.data() + at[i]; }
    const unsigned char* EntryAtRank(uint32_t r) const { return bytes.data() + atRank[r]; }
    // The text spelt backwards, NUL-terminated, and its length.
    const char* Backward(size_t i) const {
        return reinterpret_cast<const char*>(Entry(i) + Entry(i)[6] + 8);
    }
    int Length(size_t i) const { return Entry(i)[6]; }
};
// Null when the index is not open or the reverse list is not in order (walks
// then read its pages).
const KwReverseTable* kw_reverse_table();

// TRUE when the keyword exists; fills entry (may be null).
BOOL kw_lookup(const char* word, kw_entry* entry);

// The occurrence list file and its number of whole records.
const KwFile& kw_occurrence_file();
uint64_t kw_occurrence_records();
// Whether the index opening views the occurrence list in place, so that walks
// read a keyword's records where they lie (on by default; off for tests and
// tools that measure or check the reading path).
void kw_set_occurrence_view(bool on);
// The records of a keyword's list in the viewed file (its record `first`
// on), null when the file is not viewed.
const unsigned char* kw_viewed_records(uint32_t first);
