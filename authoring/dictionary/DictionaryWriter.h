#pragma once
// The dictionary's three files from styled entries and their keys: the
// definitions file DICTDEFS.ROM (entries one after the other, each closed by
// its end line, the file by Ctrl-Z), the main index dicmain.ndx (every key in
// byte order with its entry's offset, in 512-byte blocks) and the master
// index dicmstr.ndx (the closing key of each block, prefix-coded).
#include <cstdint>
#include <string>
#include <vector>

namespace ov::authoring {

struct DictionaryKeyRef {
    std::string word; // as the reader would type it; normalised here
    size_t entry = 0; // index into the entries
};

struct DictionaryFiles {
    std::string definitions;
    std::string mainIndex;
    std::string masterIndex;
    std::vector<uint32_t> offsets; // each entry's offset in definitions
};

// An index entry: the offset and the normalised key.
struct MainIndexEntry {
    std::string key;
    uint32_t offset = 0;
};

// entries: each one's lines joined by line feeds, the first beginning with
// the entry mark (no end line, no final line feed). A master entry restarts
// its prefix every restartEvery entries (1: every one, so each holds only
// five characters).
DictionaryFiles BuildDictionaryFiles(const std::vector<std::string>& entries,
                                     const std::vector<DictionaryKeyRef>& keys,
                                     int restartEvery = 16);

// The main index of entries already sorted by key, and the closing key of
// each block it made.
std::string BuildMainIndex(const std::vector<MainIndexEntry>& sorted,
                           std::vector<std::string>* closingKeys);
std::string BuildMasterIndex(const std::vector<std::string>& closingKeys, int restartEvery);

// An entry's first line: the mark, the headword in bold, its end mark, then
// the rest as given (already styled).
std::string EntryFirstLine(const std::string& headword, const std::string& rest);

// Writes DICTDEFS.ROM, dicmain.ndx and dicmstr.ndx into the host folder, each
// whole or not at all.
void WriteDictionaryFiles(const std::string& folder, const DictionaryFiles& files);

} // namespace ov::authoring
