#pragma once
// Writes the subject index: SSUBJECT.NDX, the heading records sorted by key
// in 6,144-byte blocks, and MASTER.NDX, the first key of every block.
#include <cstdint>
#include <string>
#include <vector>

namespace ov::authoring {

struct SubjectEntrySource {
    // The RIN of the article (low 24 bits), or 0 for a sub-heading line,
    // 0xFFFFFFFE "See ", 0xFFFFFFFF "See also ", 0xFFFFFFFD a plain cross-reference.
    uint32_t key = 0;
    uint32_t location = 0; // packed text location of the passage
    uint8_t note = 0;      // media note code, 1 to 18 or 0
    std::string text;      // the article's title or the cross-reference's target
};

struct SubjectHeadingSource {
    std::string display; // as the result list shows it; "[...]" tells headings apart
    std::string key;     // the stored form; empty: the display heading normalised
    uint8_t flags = 0;
    std::vector<SubjectEntrySource> entries;
};

struct SubjectIndexBytes {
    std::string master;  // MASTER.NDX
    std::string records; // SSUBJECT.NDX
    size_t headings = 0, blocks = 0;
};

// The key a display heading is stored under: its text before a "[",
// normalised as a lookup normalises a query (an inverted heading keeps its
// comma: "Hastings, Battle of" is "HASTINGS, BATTLE OF").
std::string SubjectKeyOf(const std::string& display);

// Lays the headings out; false with the reason when one cannot be stored
// (more than 255 entries, a record too long for its 16-bit length, a text
// holding a NUL or the block marker, an empty key).
bool BuildSubjectIndex(std::vector<SubjectHeadingSource> headings, SubjectIndexBytes& out,
                       std::string* error);

} // namespace ov::authoring
