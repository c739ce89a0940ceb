#pragma once
// Writes flag increment files: one "+" line per item added to the online
// lists (history topics "ET", special reports "OL", web sites "WS") and one
// "-" line per item taken out, then the "CHECKSUM:" line the program checks
// before it applies a file. The changes come from a tab-separated corpus or
// are generated for tests and benchmarks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ov::authoring {

struct FlagChange {
    char op = '+';    // '+' add, '-' delete every row of the RIT
    std::string type; // "ET", "OL" or "WS"
    std::string rit;
    std::string title;
    std::string yearOrUrl; // the year of "ET" and "OL", the URL of "WS"
    std::string timeStamp;
    std::string category; // GEO, HIS, HUM, IND, LIF, PHY, REC or SOC
    std::string description;
    std::string keywords; // "WS" only, separated by ";"
    std::string mtl;      // list numbers, separated by ";"
};

// The checksum of the bytes before the "CHECKSUM:" line: all 32 bits set,
// then every big-endian 32-bit word (the last one padded with zero bytes)
// combined by exclusive or.
uint32_t FlagFileChecksum(std::string_view bytes);
// Appends the checksum line to a body of lines.
std::string WithChecksum(std::string body);
// One record line without its line end. Throws std::invalid_argument naming
// the field when a change cannot be written: a separator or line end in a
// value, a required value missing, a web site's value longer than the
// program keeps, or a line short enough to read as the end of the records.
std::string FlagFileLine(const FlagChange& change);
// A whole file: a comment line, the record lines (CR LF) and the checksum.
std::string FlagFileText(const std::vector<FlagChange>& changes);
// Writes the file whole or not at all; throws std::runtime_error.
void WriteFlagFile(const std::string& hostPath, const std::vector<FlagChange>& changes);

// Changes from a corpus file: a header line naming the columns op, type,
// rit, title, year_or_url, timestamp, category, description, keywords, mtl
// (any order, the ones not given empty), then one change a line. Throws
// std::runtime_error with the line.
std::vector<FlagChange> ReadFlagChanges(const std::string& tsvText);

// n changes: adds of the three kinds with keywords and list numbers, and
// among them deletes of items added earlier. RITs count from firstItem, so
// generated files of a sequence name different items.
std::vector<FlagChange> GenerateFlagChanges(int n, unsigned seed = 1, int firstItem = 900000);

} // namespace ov::authoring
