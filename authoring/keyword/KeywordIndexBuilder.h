#pragma once
// Writes the full-text index of a set of documents: KEYWORD.LST and
// KEYWORD.REV in 1,024-byte pages, their master indexes KWMST.NDX and
// REVKWMST.NDX, the occurrence list OCCURENC.LST and the stop-word list
// dropword.lst.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "authoring/keyword/IndexSetFiles.h"
#include "authoring/keyword/KeywordDocument.h"
#include "authoring/keyword/KeywordIndexSet.h"

namespace ov::authoring {

struct KeywordOccurrence {
    uint16_t doc = 0;
    uint32_t location = 0; // packed text location: section, offset, length
    uint32_t position = 0; // word, sentence, paragraph, sub-heading
};

// Index positions as the engine reads them.
inline uint32_t PackIndexPosition(unsigned word, unsigned sentence, unsigned paragraph,
                                  unsigned subheading) {
    return (word & 0xFF) | (sentence & 0x3F) << 8 | (paragraph & 0x3FF) << 14 |
           (subheading & 0xFF) << 24;
}
inline uint32_t PackTextLocation(unsigned section, unsigned offset, unsigned length) {
    return (section & 0xFF) | (offset & 0x1FFFF) << 8 | (length & 0x7F) << 25;
}

std::vector<std::string> DefaultStopWords();

class KeywordIndexBuilder {
public:
    // At most as many records as a keyword entry counts (16 bits) are kept
    // for one keyword.
    static constexpr uint32_t kMaxOccurrences = 65535;

    KeywordIndexBuilder();
    // Upper case, sorted and at most 200 words; others are refused by Write.
    void SetStopWords(std::vector<std::string> words);
    void Add(const KeywordDocument& doc);

    // Writes the six files into a folder (a Windows path; it must exist) as
    // one set, through `files` (the runtime's file calls when null); false
    // with a reason on failure, the folder's old set then untouched. Files
    // that belong with the index (the title table that numbers its
    // documents) go into the same set after them.
    bool Write(const std::string& windowsFolder, std::string* error, IndexSetFiles* files = nullptr,
               std::vector<IndexSetFile> alongside = {}) const;

    // Every stored keyword with its occurrences, sorted by document and position.
    std::map<std::string, std::vector<KeywordOccurrence>> Postings() const;
    const std::vector<std::string>& StopWords() const { return m_stop; }
    size_t DocumentCount() const { return m_documents; }
    size_t KeywordCount() const { return m_postings.size(); }
    // Keywords with more occurrences than an entry counts: only their first
    // kMaxOccurrences are stored.
    size_t OverfullKeywords() const;

private:
    std::vector<std::string> m_stop;
    std::set<std::string> m_stopSet;
    std::unordered_map<std::string, std::vector<KeywordOccurrence>> m_postings;
    size_t m_documents = 0;
};

} // namespace ov::authoring
