#pragma once
// The collaborative dictionary as the build converted it, and its dictd
// index: what the tests on real data read.
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/dictionary/DictdDatabase.h"
#include "dictionary/engine/DictionaryMarkup.h"

namespace ov::testing {

inline std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The index words of the dictd database (its own notes left out).
inline std::vector<std::string> DictdWords(const std::string& indexPath) {
    std::vector<std::string> words;
    std::istringstream in(ReadWhole(indexPath));
    std::string line;
    while (std::getline(in, line)) {
        const std::string word = line.substr(0, line.find('\t'));
        if (!word.empty() && !authoring::IsDictdInfoWord(word))
            words.push_back(word);
    }
    return words;
}

// Every key of a main index with the offsets it names.
inline std::multimap<std::string, uint32_t> MainIndexKeys(const std::string& mainIndex) {
    std::multimap<std::string, uint32_t> keys;
    for (size_t b = 0; b + 512 <= mainIndex.size(); b += 512) {
        size_t at = b;
        while (at + 5 <= b + 512 && mainIndex[at + 4] != 0) {
            const size_t n = static_cast<unsigned char>(mainIndex[at + 4]);
            uint32_t offset = 0;
            for (int i = 3; i >= 0; --i)
                offset = offset << 8 |
                         static_cast<unsigned char>(mainIndex[at + static_cast<size_t>(i)]);
            keys.emplace(mainIndex.substr(at + 5, n), offset);
            at += n + 6;
        }
    }
    return keys;
}

} // namespace ov::testing
