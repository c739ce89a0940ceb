#pragma once
// Writes the list data files ("|"-separated records, one a line, sorted by
// title without regard to case, the title last) and their .ndx indexes: the
// record count, then "<byte position> <first four title characters>" for the
// records 0, 100, 200 ... Lines end in CR LF, as on the discs. Files are
// written whole or not at all.
#include <stdexcept>
#include <string>
#include <vector>

namespace ov::authoring {

// The record layouts: map_loc.dat (7 fields), distcalc.dat (9), and the
// browse lists Wlshow.dat and Wlanecd1.dat (4).
enum class ListLayout { Places, Distances, Browse };

struct ListRecord {
    std::string code;  // up to 3 characters for places and distances
    long value = 0;    // the item value, a resource identification number
    std::string code2; // up to 3 characters for places and distances
    long number1 = 0, number2 = 0, number3 = 0;
    std::string text1, text2; // distances only, up to 32 characters each
    std::string title;        // at most 99 characters
};

// Longest line the program reads whole, its line end counted as one.
constexpr size_t kMaxListLine = 130;
constexpr size_t kMaxListTitle = 99;
constexpr int kListBlock = 100;

// One record's line without its line end; throws std::invalid_argument naming
// the field that cannot be written (empty, too long, holding "|" or a control
// character, or a line longer than the program reads).
std::string FormatListLine(ListLayout layout, const ListRecord& record);

// Sorts the records by title (stable, without regard to case as the program
// compares them) and returns the file's bytes.
std::string ListDataText(ListLayout layout, std::vector<ListRecord> records);

// The index of a data file's bytes, as the program would build it.
std::string ListIndexText(const std::string& dataBytes);

// Both files; the index goes beside the data with the extension ".ndx". A run
// stopped at any point leaves the old data or the new, each with its own
// index or with none (the program builds a missing one from the data).
// Throws std::runtime_error (or std::invalid_argument for a bad record).
void WriteListData(const std::string& dataHostPath, ListLayout layout,
                   const std::vector<ListRecord>& records);
void WriteListIndex(const std::string& dataHostPath, const std::string& indexHostPath);
// The data path with its extension replaced by ".ndx".
std::string ListIndexPathFor(const std::string& dataHostPath);

// Writes bytes to a temporary file beside the target and renames it into place.
void WriteFileWhole(const std::string& hostPath, const std::string& bytes);

} // namespace ov::authoring
