#pragma once
// The heading records of SSUBJECT.NDX: a 16-bit length (0 ends the chain),
// two bytes, flags, the number of sub-records, four bytes, the key, the
// display heading and the sub-records (32-bit article key, 32-bit text
// location, two bytes, the entry's text). Blocks of 6,144 bytes; in the bytes
// read from a block on, the first "%FIRST-REC%" marks where records begin.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "articles/data/RecordBytes.h"

constexpr size_t kSubjectBlock = 6144;
constexpr size_t kSubjectRegionMax = 62000;
constexpr char kSubjectMarker[] = "%FIRST-REC%";
constexpr size_t kSubjectMarkerLength = 11;
constexpr size_t kSubjectHeader = 10;
constexpr size_t kSubjectSubHeader = 10;
// Entries listed under one heading at most.
constexpr int kSubjectMaxEntries = 180;

// Heading flags.
enum : uint8_t {
    kSubjectBoost = 1,      // score times 110/100
    kSubjectNoBonus = 2,    // no 120/100; an exact match does not hold its place
    kSubjectSeniorOnly = 4, // a query with SR demotes the heading
    kSubjectJuniorOnly = 8, // a query with JR demotes the heading
    kSubjectNoPlural = 16,  // not matched through a plural ending
    kSubjectPreferred = 64, // may be promoted to the first place
};

// Article keys of sub-records that are no article.
constexpr uint32_t kSubjectSubHeading = 0;
constexpr uint32_t kSubjectCrossPlain = 0xFFFFFFFDu;
constexpr uint32_t kSubjectSee = 0xFFFFFFFEu;
constexpr uint32_t kSubjectSeeAlso = 0xFFFFFFFFu;

// A heading record checked against the bytes that hold it.
struct SubjectRecord {
    const unsigned char* base = nullptr;
    size_t length = 0;
    uint8_t flags = 0;
    uint8_t count = 0;         // sub-records the record says it has
    const char* key = nullptr; // NUL-terminated inside the record
    size_t displayOffset = 0;  // of the display heading
    // Offsets of the sub-records that lie whole inside the record, in order
    // (fewer than count when the record is damaged).
    std::vector<size_t> subs;

    const char* Display() const { return reinterpret_cast<const char*>(base + displayOffset); }
    uint32_t SubKey(size_t n) const { return ov::articles::ReadDword(base + subs[n]); }
    uint32_t SubLocation(size_t n) const { return ov::articles::ReadDword(base + subs[n] + 4); }
    uint8_t SubNote(size_t n) const { return base[subs[n] + 9]; }
    const char* SubText(size_t n) const {
        return reinterpret_cast<const char*>(base + subs[n] + kSubjectSubHeader);
    }
};

// The record at p of `length` bytes (its length field): false when its key
// or display heading does not end inside it.
bool ParseSubjectRecord(const unsigned char* p, size_t length, SubjectRecord& out);
