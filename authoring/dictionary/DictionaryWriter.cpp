/*
 * Builds the three parts of the dictionary: the definitions text, a main index of fixed-size
 * blocks that leads from keys to offsets in that text, and a master index with one short record
 * per block. Each part depends on the one before: offsets are known once the entries are joined,
 * and the master index is made from the last key of each main block. Everything is built in
 * memory, then written by a separate call.
 */
#include "authoring/dictionary/DictionaryWriter.h"

#include <algorithm>
#include <stdexcept>

#include "authoring/common/WholeFile.h"
#include "dictionary/engine/DictionaryMarkup.h"

namespace ov::authoring {

namespace {

constexpr size_t kBlock = 512;

void PutLe32(std::string& out, uint32_t v) {
    // Lowest byte first on any machine: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Byte order, unsigned, as the engine compares.
bool KeyLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace

// Makes the opening line of an entry; its first byte is the entry mark that BuildDictionaryFiles
// insists on.
std::string EntryFirstLine(const std::string& headword, const std::string& rest) {
    std::string line;
    line.push_back(static_cast<char>(dict::kEntryMark));
    line.push_back(static_cast<char>(dict::kBold));
    line += headword;
    line.push_back(static_cast<char>(dict::kHeadwordEnd));
    line.push_back(static_cast<char>(dict::kNormal));
    line += rest;
    return line;
}

// Packs the records into 512-byte blocks without splitting one across two. The entries must arrive
// sorted, since the last key put into a block is reported as its closing key. Closing keys are
// appended to the caller's vector, which should start empty.
std::string BuildMainIndex(const std::vector<MainIndexEntry>& sorted,
                           std::vector<std::string>* closingKeys) {
    std::string out;
    std::string block;
    std::string last;
    auto close = [&] {
        if (block.empty())
            return;
        block.resize(kBlock, '\0');
        out += block;
        block.clear();
        closingKeys->push_back(last);
    };
    for (const MainIndexEntry& e : sorted) {
        if (e.key.empty() || e.key.size() > 127)
            throw std::invalid_argument("a main index key must have 1 to 127 characters");
        // Four bytes of offset, one of length and the closing NUL make the 6. A key of three
        // letters takes 9 bytes, so 56 such records fill 504 bytes and the next opens a new block.
        // The longest needs 133, which fits an empty block.
        const size_t need = e.key.size() + 6;
        if (block.size() + need > kBlock)
            close();
        PutLe32(block, e.offset);
        block.push_back(static_cast<char>(e.key.size()));
        block += e.key;
        block.push_back('\0');
        last = e.key;
    }
    close();
    return out;
}

// Each record is 6 bytes: how many characters to keep from the entry before, then the next five,
// padded with NULs. After "internal" is stored as 0 and "inter", "international" becomes 5 and
// "natio".
std::string BuildMasterIndex(const std::vector<std::string>& closingKeys, int restartEvery) {
    std::string out;
    std::string previous; // the stored key of the entry before
    for (size_t i = 0; i < closingKeys.size(); ++i) {
        const std::string& key = closingKeys[i];
        size_t p = 0;
        // Every restartEvery-th record keeps nothing, so it can be read without those before it; a
        // value of 1 or less does this for all of them.
        if (restartEvery > 1 && i % static_cast<size_t>(restartEvery) != 0) {
            // Compares with the shortened key a reader has rebuilt, not with the full one, whose
            // tail was never stored. The limit of 250 keeps the count within one byte.
            while (p < key.size() && p < previous.size() && key[p] == previous[p] && p < 250)
                ++p;
        }
        std::string five = key.size() > p ? key.substr(p, 5) : std::string();
        five.resize(5, '\0');
        out.push_back(static_cast<char>(p));
        out += five;
        previous = previous.substr(0, std::min(previous.size(), p)) + five;
        // What a reader rebuilds: the key up to its first NUL.
        previous.resize(std::min(previous.size(), previous.find('\0')));
    }
    return out;
}

DictionaryFiles BuildDictionaryFiles(const std::vector<std::string>& entries,
                                     const std::vector<DictionaryKeyRef>& keys, int restartEvery) {
    DictionaryFiles files;
    files.offsets.reserve(entries.size());
    for (const std::string& entry : entries) {
        if (entry.empty() || static_cast<unsigned char>(entry[0]) != dict::kEntryMark)
            throw std::invalid_argument("an entry must begin with the entry mark");
        // Taken before the entry is appended, so it points at the entry mark. Three bytes follow
        // each entry: after a first entry of 10 bytes, the second starts at 13.
        files.offsets.push_back(static_cast<uint32_t>(files.definitions.size()));
        files.definitions += entry;
        files.definitions.push_back('\n');
        files.definitions.push_back(static_cast<char>(dict::kEntryEnd));
        files.definitions.push_back('\n');
    }
    files.definitions.push_back(static_cast<char>(dict::kEndOfFile));

    std::vector<MainIndexEntry> index;
    index.reserve(keys.size());
    for (const DictionaryKeyRef& k : keys) {
        if (k.entry >= entries.size())
            throw std::invalid_argument("a key names an entry that does not exist");
        // A word that normalises to nothing is dropped here, because BuildMainIndex throws on an
        // empty key.
        std::string key = dict::NormalizeKey(k.word);
        if (!key.empty())
            index.push_back({std::move(key), files.offsets[k.entry]});
    }
    std::sort(index.begin(), index.end(), [](const MainIndexEntry& a, const MainIndexEntry& b) {
        if (a.key != b.key)
            return KeyLess(a.key, b.key);
        return a.offset < b.offset;
    });
    // The sort has put equal pairs side by side, as unique requires. One key may still lead to
    // several entries; only repeats of the same key and offset go.
    index.erase(std::unique(index.begin(), index.end(),
                            [](const MainIndexEntry& a, const MainIndexEntry& b) {
                                return a.key == b.key && a.offset == b.offset;
                            }),
                index.end());
    std::vector<std::string> closing;
    files.mainIndex = BuildMainIndex(index, &closing);
    files.masterIndex = BuildMasterIndex(closing, restartEvery);
    return files;
}

// The three files belong together, since each index holds positions or keys taken from the one
// before; write them from a single BuildDictionaryFiles result.
void WriteDictionaryFiles(const std::string& folder, const DictionaryFiles& files) {
    WriteWholeFile(folder + "/DICTDEFS.ROM", files.definitions);
    WriteWholeFile(folder + "/dicmain.ndx", files.mainIndex);
    WriteWholeFile(folder + "/dicmstr.ndx", files.masterIndex);
}

} // namespace ov::authoring
