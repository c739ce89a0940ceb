/*
 * Decodes the front-coded block keys into full strings and finds which blocks may hold headings
 * for a key. BlockRange picks the text to search by, Range widens the run of equal entries by a
 * block on each side where there is one, and Compare decides what counts as equal.
 */
#include "search/subject/SubjectMaster.h"

#include <cstring>

#include "search/common/PageSpan.h"
#include "search/subject/SubjectRecord.h"

void CSubjectMaster::Decode(const unsigned char* data, size_t size) {
    m_keys.clear();
    m_lengths.clear();
    // An entry sharing nothing starts the key afresh, so what an earlier key
    // left in the buffer never shows through.
    char key[256 + 5] = {};
    for (size_t at = 0; at + 6 <= size; at += 6) {
        const size_t shared = data[at];
        if (shared == 0)
            std::memset(key, 0, sizeof key);
        // After "BATTL", an entry of 3 and "HING " gives "BATHING ". shared is at most 255, so
        // five more characters still fit and leave a last NUL.
        std::memcpy(key + shared, data + at + 1, 5);
        const size_t length = shared + 5;
        m_keys.emplace_back(key, strnlen(key, length));
        m_lengths.push_back(length);
    }
}

int CSubjectMaster::Compare(const std::string& k, long n) const {
    const std::string& key = m_keys[static_cast<size_t>(n)];
    const size_t length = m_lengths[static_cast<size_t>(n)];
    // Only the stored part counts: "BATTLE" equals an entry cut to "BATTL".
    for (size_t j = 0; j < length; ++j) {
        const unsigned char kc = j < k.size() ? static_cast<unsigned char>(k[j]) : 0;
        const unsigned char ec = j < key.size() ? static_cast<unsigned char>(key[j]) : 0;
        if (kc == 0)
            return ec == ' ' || ec == '-' || ec == ',' || ec == 0 ? 0 : -1;
        if (ec == 0)
            return 1;
        if (kc != ec)
            return kc < ec ? -1 : 1;
    }
    return 0;
}

void CSubjectMaster::Range(const std::string& k, long& first, long& last) const {
    const long lastEntry = GetLastEntry();
    const PageSpan span = FindPageSpan(lastEntry, [&](long n) { return Compare(k, n); });
    // A heading may begin in the block before the run and end in the one after.
    first = span.first > 0 ? span.first - 1 : 0;
    last = span.last < lastEntry ? span.last + 1 : lastEntry;
}

bool CSubjectMaster::BlockRange(const std::string& key, long& first, long& last) const {
    if (m_keys.empty())
        return false;
    const std::string word = key.substr(0, key.find_first_of(" -"));
    Range(word, first, last);
    // A range too wide for one read is looked up again by the whole key, since RunPass would drop
    // its tail.
    if (static_cast<size_t>(last - first + 1) * kSubjectBlock >= kSubjectRegionMax + 1)
        Range(key, first, last);
    return true;
}
