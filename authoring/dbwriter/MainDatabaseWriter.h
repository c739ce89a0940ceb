#pragma once
// Writes the main database ov01k7.mdb: its ten tables, then rows from a
// corpus of tab-separated files (one per table, named after it, a header
// line of column names) or from generated sets for tests and benchmarks.
#include <map>
#include <string>
#include <vector>

class CDaoDatabase;

namespace ov::authoring {

enum class DbColumnType { Text, Long, Integer, Double };

struct DbColumn {
    const char* name;
    DbColumnType type;
};

struct DbTable {
    const char* name;
    std::vector<DbColumn> columns;
    std::vector<const char*> indexes; // columns the program seeks or sorts by
};

// The ten tables of the main database.
const std::vector<DbTable>& MainDatabaseTables();

// Rows of one table, each value as text in the order of `columns`.
struct DbRows {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> lines; // the line of each row in its file (empty when generated)
};
using DbCorpus = std::map<std::string, DbRows>; // by table name

// Makes a new database file at a host path with the ten tables (an existing
// file is replaced) and writes the corpus into it in one transaction, beside
// the target, renamed over it only when whole. Every value of a number column
// must be a number of the column's range (32-bit Long, 16-bit Integer, a
// finite Double) and no text may hold a NUL byte. Throws std::runtime_error
// with the reason (table, line and column) on failure; the target is then as
// it was.
void WriteMainDatabase(const std::string& hostPath, const DbCorpus& corpus);
// Adds rows to an open database.
void AppendRows(CDaoDatabase& db, const std::string& table, const DbRows& rows);

// Reads every "<table>.tsv" of a folder; throws std::runtime_error.
DbCorpus ReadCorpusFolder(const std::string& hostFolder);
// Parses one file's text: escapes \t, \n and \\ inside values.
DbRows ParseTsv(const std::string& text);

// Generated rows: n [Flag File] rows with sorted, distinct titles spread
// over the alphabet and the digits, keywords for each, MTL links, and the
// matching [Wanderlane Data] rows. n from 0 to kMaxGeneratedRows (the
// numbering has six digits; the rows are held in memory), else
// std::invalid_argument.
inline constexpr int kMaxGeneratedRows = 200000;
DbCorpus GenerateCorpus(int nFlagRows, unsigned seed = 1);

} // namespace ov::authoring
