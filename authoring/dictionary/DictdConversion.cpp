/*
 * Turns a loaded dictd database into sorted entries and the keys that point at them. Each distinct
 * range of the text is styled once, the results are ordered by normalised headword, and a second
 * walk over the index ties each remaining word to its entry's final position. The keys must wait
 * for the sort, since positions are not known before it.
 */
#include "authoring/dictionary/DictdConversion.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "authoring/dictionary/GcideStyle.h"
#include "dictionary/engine/DictionaryMarkup.h"

namespace ov::authoring {

ConvertedDictionary ConvertDictd(const DictdDatabase& db) {
    struct Definition {
        std::pair<uint64_t, uint64_t> range;
        StyledEntry styled;
        std::string order;
    };
    std::vector<Definition> definitions;
    std::map<std::pair<uint64_t, uint64_t>, size_t> found;
    // The database's notes about itself are no entries, whatever word
    // indexes them.
    std::set<std::pair<uint64_t, uint64_t>> info;
    // Gathered in a pass of its own because an ordinary word may share a note's range and come
    // earlier in the index.
    for (const DictdIndexLine& line : db.index)
        if (IsDictdInfoWord(line.word))
            info.insert({line.offset, line.length});
    auto skip = [&](const DictdIndexLine& line) {
        return info.count({line.offset, line.length}) != 0;
    };
    for (const DictdIndexLine& line : db.index) {
        if (skip(line))
            continue;
        // Several words may index one range; the first of them is the word passed to the styling.
        const auto range = std::make_pair(line.offset, line.length);
        if (found.count(range))
            continue;
        found.emplace(range, definitions.size());
        Definition d;
        d.range = range;
        d.styled = StyleDictdDefinition(db.Definition(line), line.word);
        d.order = dict::NormalizeKey(d.styled.headword);
        definitions.push_back(std::move(d));
    }
    // Sorts positions, leaving the definitions in place. Ranges are distinct here, so the
    // tie-break settles every equal headword. The unsigned comparison puts a byte such as 0xE9
    // after "z" even where char is signed.
    std::vector<size_t> order(definitions.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Definition& x = definitions[a];
        const Definition& y = definitions[b];
        if (x.order != y.order)
            return std::lexicographical_compare(
                x.order.begin(), x.order.end(), y.order.begin(), y.order.end(), [](char p, char q) {
                    return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
                });
        return x.range < y.range;
    });
    ConvertedDictionary out;
    out.entries.reserve(order.size());
    std::vector<size_t> entryOfDefinition(definitions.size());
    for (size_t i = 0; i < order.size(); ++i) {
        Definition& d = definitions[order[i]];
        entryOfDefinition[order[i]] = i;
        out.entryOf.emplace(d.range, i);
        out.headwords.push_back(d.styled.headword);
        out.entries.push_back(std::move(d.styled.text));
    }
    for (const DictdIndexLine& line : db.index) {
        if (skip(line))
            continue;
        // Lines that share a range each keep a key. With "colour" and "color" both at (0, 40) and
        // that definition sorted second, both keys name entry 1. The lookup cannot fail, since the
        // first walk covered the same lines.
        out.keys.push_back({line.word, out.entryOf.at({line.offset, line.length})});
    }
    return out;
}

} // namespace ov::authoring
