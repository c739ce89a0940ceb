#pragma once
// MASTER.NDX in memory: the first key of every block of SSUBJECT.NDX, front
// coded in 6-byte entries (the characters shared with the key before, then
// five more), and the blocks a lookup reads for a key.
#include <cstddef>
#include <string>
#include <vector>

class CSubjectMaster {
public:
    // Rebuilds the keys of the whole entries of the file's bytes.
    void Decode(const unsigned char* data, size_t size);
    long GetLastEntry() const { return static_cast<long>(m_keys.size()) - 1; }
    const std::string& GetKey(long n) const { return m_keys[static_cast<size_t>(n)]; }

    // k against entry n's key over its meaningful characters: 0 when equal
    // (also when k ends where the key has a blank, "-", "," or its end),
    // negative when k sorts first.
    int Compare(const std::string& k, long n) const;
    // The blocks [first, last] to read for a key: found by its first word,
    // or by the whole key when the first word spans 11 blocks or more.
    // False when the index has no entry.
    bool BlockRange(const std::string& key, long& first, long& last) const;

private:
    void Range(const std::string& k, long& first, long& last) const;

    std::vector<std::string> m_keys; // up to the first NUL of the meaningful part
    std::vector<size_t> m_lengths;   // shared + 5
};
