#pragma once
// A dictd database as its packages install it: NAME.index (headword, offset
// and length in dictd's base-64 digits, tab-separated, one a line) and
// NAME.dict or NAME.dict.dz (the text; the .dz form is gzip with a chunk
// table, read here as plain gzip).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov::authoring {

struct DictdIndexLine {
    std::string word;
    uint64_t offset = 0;
    uint64_t length = 0;
};

struct DictdDatabase {
    std::vector<DictdIndexLine> index;
    std::string text;
    std::string_view Definition(const DictdIndexLine& line) const;
};

// One base-64 number of a dictd index; throws on a character outside its digits.
uint64_t DecodeDictdNumber(std::string_view digits);

// base: the path without ".index"; the text is base.dict.dz or base.dict.
// Throws std::runtime_error naming the file on any failure, and on an index
// line whose range lies outside the text.
DictdDatabase LoadDictdDatabase(const std::string& base);

// The index lines of the database's own entries ("00-database-info" and the
// like) that describe it rather than define a word.
bool IsDictdInfoWord(std::string_view word);

} // namespace ov::authoring
