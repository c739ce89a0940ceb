#pragma once
// A whole dictd database as the dictionary's entries and keys: one entry per
// definition (in the order of their headwords' keys), one key per index line.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "authoring/dictionary/DictdDatabase.h"
#include "authoring/dictionary/DictionaryWriter.h"

namespace ov::authoring {

struct ConvertedDictionary {
    std::vector<std::string> entries;
    std::vector<std::string> headwords;
    std::vector<DictionaryKeyRef> keys;
    // The entry of each definition, by its (offset, length) in the dictd text.
    std::map<std::pair<uint64_t, uint64_t>, size_t> entryOf;
};

ConvertedDictionary ConvertDictd(const DictdDatabase& db);

} // namespace ov::authoring
