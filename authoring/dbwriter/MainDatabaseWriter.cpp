/*
 * Builds the main database from tables of text, which are either read from .tsv files or generated
 * from a seed. MainDatabaseTables is the one schema the rest follows: it decides which files
 * ReadCorpusFolder accepts, which column names AppendRows finds and how each text value is
 * converted. WriteMainDatabase creates the tables, fills them through AppendRows within one
 * transaction and renames the finished file into place. Database errors arrive as CException
 * pointers and leave as std::runtime_error.
 */
#include "authoring/dbwriter/MainDatabaseWriter.h"

#include "platform/dao/afxdao.h"
#include "platform/dao/dao_schema.h"

#include "authoring/common/WholeFile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace ov::authoring {
namespace {

using T = DbColumnType;

// A whole decimal number within [lo, hi], nothing around it.
bool WholeNumberIn(const std::string& text, long long lo, long long hi, long long& out) {
    // strtoll skips leading blanks, so " 5" has to be refused here by its first character.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' || text[0] == '+'))
        return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    // A lone "-" converts nothing and leaves end at the start, so the first test fails before
    // end[-1] is read. "7x" fails on *end, and a number too long for long long fails on ERANGE.
    return end != text.c_str() && *end == '\0' && errno != ERANGE && out >= lo && out <= hi &&
           std::isdigit(static_cast<unsigned char>(end[-1]));
}

// Copies the message out and then releases e, so a handler calls this once and must not touch e
// afterwards.
std::string DaoMessage(CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    return text;
}

// A record set over any table of the schema, binding every column the row gives.
class CTableRowSet : public CDaoRecordset {
public:
    CTableRowSet(CDaoDatabase* db, const DbTable& table, const std::vector<int>& columns)
        : CDaoRecordset(db), m_table(table), m_columns(columns), m_text(columns.size()),
          m_long(columns.size()), m_short(columns.size()), m_double(columns.size()) {
        // Nothing to read back: the set only adds rows.
        m_strFilter = "1 = 0";
    }
    // The brackets are needed because names such as "Flag File" contain a blank.
    CString GetDefaultSQL() override { return CString("[") + m_table.name + "]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        // The field type has to be set before the DFX calls. These bind in the order of m_columns,
        // which is the order of the row's values and not that of the schema.
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const DbColumn& c = m_table.columns[static_cast<size_t>(m_columns[i])];
            const std::string name = std::string("[") + c.name + "]";
            switch (c.type) {
            case T::Text:
                DFX_Text(pFX, name.c_str(), m_text[i]);
                break;
            case T::Long:
                DFX_Long(pFX, name.c_str(), m_long[i]);
                break;
            case T::Integer:
                DFX_Short(pFX, name.c_str(), m_short[i]);
                break;
            case T::Double:
                DFX_Double(pFX, name.c_str(), m_double[i]);
                break;
            }
        }
    }
    // False when the value does not fit its column; *why then says what it should be.
    bool Set(size_t i, const std::string& value, std::string* why) {
        // i is a position in the row; m_columns turns it into a position in the schema, which
        // gives the type.
        switch (m_table.columns[static_cast<size_t>(m_columns[i])].type) {
        case T::Text:
            // Building the CString from c_str() would cut the text at the first NUL, so such a
            // value is refused rather than shortened.
            if (value.find('\0') != std::string::npos) {
                *why = "holds a NUL byte";
                return false;
            }
            m_text[i] = CString(value.c_str());
            return true;
        case T::Long: {
            long long v = 0;
            // The limits are written out because the column holds 32 bits, while long is 64 bits
            // wide on some platforms and the cast below would not catch the excess.
            if (!WholeNumberIn(value, -2147483648LL, 2147483647LL, v)) {
                *why = "is not a whole number from -2147483648 to 2147483647";
                return false;
            }
            m_long[i] = static_cast<long>(v);
            return true;
        }
        case T::Integer: {
            long long v = 0;
            if (!WholeNumberIn(value, -32768, 32767, v)) {
                *why = "is not a whole number from -32768 to 32767";
                return false;
            }
            m_short[i] = static_cast<short>(v);
            return true;
        }
        case T::Double: {
            errno = 0;
            char* end = nullptr;
            const double d = value.empty() ? 0 : std::strtod(value.c_str(), &end);
            // An empty value never reaches strtod and leaves end null, so it is tested first.
            // strtod also takes "inf" and "nan", which isfinite refuses, and skips leading blanks,
            // which isspace refuses.
            if (value.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(d) ||
                std::isspace(static_cast<unsigned char>(value[0]))) {
                *why = "is not a number";
                return false;
            }
            m_double[i] = d;
            return true;
        }
        }
        return false;
    }

private:
    // Held by reference, so the table must outlive the set; AppendRows passes an entry of the
    // static schema.
    const DbTable& m_table;
    std::vector<int> m_columns;
    // Each of the four vectors has a slot for every bound column, and only the one matching the
    // column's type is used, so i means the same column in all of them. They must not be resized
    // after construction, since the DFX calls are given references to their elements.
    std::vector<CString> m_text;
    std::vector<long> m_long;
    std::vector<short> m_short;
    std::vector<double> m_double;
};

int DaoType(DbColumnType t) {
    switch (t) {
    case T::Text:
        return dbText;
    case T::Long:
        return dbLong;
    case T::Integer:
        return dbInteger;
    case T::Double:
        return dbDouble;
    }
    return dbText;
}

// The match is exact, including case. The pointer stays valid because the schema list is static;
// null means there is no such table.
const DbTable* FindTable(const std::string& name) {
    for (const DbTable& t : MainDatabaseTables())
        if (name == t.name)
            return &t;
    return nullptr;
}

// A backslash before t or n gives a tab or a line feed; before another character it is dropped and
// that character kept, so a doubled backslash gives one. A single backslash at the very end stays
// as it is.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Cuts at the real tabs first and unescapes each piece afterwards, so an escaped tab stays inside
// its value. There is always at least one piece: an empty line gives one empty value, and a tab at
// the end adds an empty last one.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        out.push_back(Unescape(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return out;
}

} // namespace

const std::vector<DbTable>& MainDatabaseTables() {
    // Built on first use and kept until the program ends, which is what lets FindTable hand out
    // pointers into it. Each entry gives the table name, its columns with their types, and the
    // columns to be indexed.
    static const std::vector<DbTable> tables = {
        {"Flag File",
         {{"RIT", T::Text},
          {"Type", T::Text},
          {"URL", T::Text},
          {"Article TimeStamp", T::Text},
          {"Title", T::Text},
          {"Category", T::Text},
          {"Description", T::Text},
          {"Graphics List", T::Text},
          {"Year", T::Double}},
         {"RIT", "Title", "Type"}},
        {"Flag File MTL", {{"MTL Number", T::Text}, {"RIT", T::Text}}, {"MTL Number", "RIT"}},
        {"Flag File Keyword", {{"RIT", T::Text}, {"Keyword", T::Text}}, {"Keyword", "RIT"}},
        {"First Line", {{"Rin Code", T::Text}, {"First Line", T::Text}}, {"Rin Code"}},
        {"Wanderlane Data",
         {{"Title", T::Text},
          {"Rin Code", T::Text},
          {"Category", T::Text},
          {"Content", T::Text},
          {"Which CD", T::Text},
          {"Show In Wanderlane", T::Text},
          {"Random", T::Long},
          {"RandomCategory", T::Integer},
          {"RandomContent", T::Long},
          {"RandomCategoryContent", T::Integer},
          {"RandomMedia", T::Integer},
          {"RandomCategoryMedia", T::Integer}},
         {"Title", "Rin Code", "Random"}},
        {"Wanderlane Stats",
         {{"Content", T::Text},
          {"ALL", T::Long},
          {"GEO", T::Integer},
          {"HIS", T::Integer},
          {"HUM", T::Integer},
          {"IND", T::Integer},
          {"LIF", T::Integer},
          {"PHY", T::Integer},
          {"REC", T::Integer},
          {"SOC", T::Integer}},
         {"Content"}},
        {"Eldertide List", {{"Item", T::Text}}, {}},
        {"System Table", {{"Last Flag Increment", T::Text}}, {}},
        {"Timelines",
         {{"RIN", T::Long},
          {"Title", T::Text},
          {"Article RIN", T::Long},
          {"Article Title", T::Text}},
         {"RIN"}},
        {"Table Data",
         {{"Key Value", T::Text}, {"String Key", T::Text}, {"Number Key", T::Long}},
         {"Key Value"}},
    };
    return tables;
}

// Looks up the columns by name, so rows may give them in another order than the schema or leave
// some out. The first bad row throws, and rows added before it are not taken back here;
// WriteMainDatabase deals with that by deleting the whole temporary file.
void AppendRows(CDaoDatabase& db, const std::string& tableName, const DbRows& rows) {
    const DbTable* table = FindTable(tableName);
    if (!table)
        throw std::runtime_error("no table named \"" + tableName + "\" in the main database");
    std::vector<int> columns;
    for (const std::string& name : rows.columns) {
        int found = -1;
        for (size_t i = 0; i < table->columns.size(); ++i)
            if (name == table->columns[i].name)
                found = static_cast<int>(i);
        if (found < 0)
            throw std::runtime_error("table \"" + tableName + "\" has no column \"" + name + "\"");
        columns.push_back(found);
    }
    // The handler below takes only CException pointers, so the std::runtime_errors thrown for bad
    // rows pass it with their own text.
    try {
        CTableRowSet set(&db, *table, columns);
        set.Open(dbOpenDynaset, NULL, 0);
        for (size_t r = 0; r < rows.rows.size(); ++r) {
            const auto& row = rows.rows[r];
            // Rows from ParseTsv carry the line they stood on; generated rows have no lines, so
            // the message counts them from 1 instead.
            const std::string where = r < rows.lines.size()
                                          ? tableName + ".tsv line " + std::to_string(rows.lines[r])
                                          : "\"" + tableName + "\" row " + std::to_string(r + 1);
            // Has to come before the Set calls, which index the column vectors without a bounds
            // check.
            if (row.size() != columns.size())
                throw std::runtime_error(where + " has " + std::to_string(row.size()) +
                                         " values for " + std::to_string(columns.size()) +
                                         " columns");
            // AddNew starts the record, Set fills the bound members and Update stores them. A
            // refused value throws before Update, so its row is not stored.
            set.AddNew();
            for (size_t i = 0; i < row.size(); ++i) {
                std::string why;
                if (!set.Set(i, row[i], &why))
                    throw std::runtime_error(where + ", column \"" + rows.columns[i] + "\": \"" +
                                             row[i] + "\" " + why);
            }
            set.Update();
        }
        set.Close();
    } catch (CException* e) {
        throw std::runtime_error(tableName + ": " + DaoMessage(e));
    }
}

// Creates every table of the schema, also those corpus leaves out, which then stay empty. Two runs
// for the same hostPath must not overlap, as they would share one temporary file.
void WriteMainDatabase(const std::string& hostPath, const DbCorpus& corpus) {
    // Written beside the target and renamed into place: a failed write never
    // leaves a half-filled database under the real name.
    const std::string temp = hostPath + ".part";
    // What a stopped run left: the half-made file and its journal, which must
    // not be played into the new one.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::remove((temp + suffix).c_str());
    // db is declared inside this block, so its destructor has run by the time the handler at the
    // end deletes the files.
    try {
        CDaoDatabase db;
        try {
            db.OpenHostPath(temp, FALSE, TRUE);
            // Schema and rows go into one transaction, which stays open across all the AppendRows
            // calls until CommitTrans.
            db.m_pWorkspace->BeginTrans();
            for (const DbTable& t : MainDatabaseTables()) {
                std::vector<pl::dao::ColumnDef> cols;
                for (const DbColumn& c : t.columns)
                    cols.push_back({c.name, DaoType(c.type)});
                pl::dao::CreateTable(db, t.name, cols);
                for (const char* index : t.indexes)
                    pl::dao::CreateIndex(db, t.name, index);
            }
        } catch (CException* e) {
            throw std::runtime_error(hostPath + ": " + DaoMessage(e));
        }
        // Stands outside the inner try blocks because AppendRows turns database errors into
        // std::runtime_error itself, naming the table.
        for (const auto& [table, rows] : corpus)
            AppendRows(db, table, rows);
        try {
            // Commit and close come before the rename, since a journal still in use would keep the
            // temporary's name and be parted from its database.
            db.m_pWorkspace->CommitTrans();
            db.Close();
        } catch (CException* e) {
            throw std::runtime_error(hostPath + ": " + DaoMessage(e));
        }
        if (std::rename(temp.c_str(), hostPath.c_str()) != 0)
            throw std::runtime_error(
                hostPath + ": cannot put the new database in place: " + std::strerror(errno));
        // The folder of "/main.db" is "/" and that of "main.db" is ".". A failed flush is not
        // reported; the new file already has its final name by then.
        const size_t slash = hostPath.rfind('/');
        SyncFolder(slash == std::string::npos ? "." : hostPath.substr(0, slash ? slash : 1));
    } catch (...) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            std::remove((temp + suffix).c_str());
        throw;
    }
}

// The first line gives the column names and each later non-empty line a row. Rows of the wrong
// length are kept, for AppendRows to refuse with their line number. Empty text gives no columns
// and no rows.
DbRows ParseTsv(const std::string& text) {
    DbRows out;
    std::istringstream in(text);
    std::string line;
    bool header = true;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF line end, which would otherwise become part
        // of the last value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (header) {
            out.columns = SplitTabs(line);
            header = false;
            continue;
        }
        if (line.empty())
            continue;
        out.rows.push_back(SplitTabs(line));
        out.lines.push_back(number);
    }
    return out;
}

// The file name without ".tsv" has to be a table name exactly. Files with other endings are passed
// over, but a .tsv file for an unknown table stops the read, so a misspelt name can't silently
// lose its rows.
DbCorpus ReadCorpusFolder(const std::string& hostFolder) {
    DbCorpus corpus;
    // The pointer closes the folder on every way out, including the throws in the loop.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(hostFolder.c_str()), closedir);
    if (!dir)
        throw std::runtime_error("cannot read the folder " + hostFolder);
    while (dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        // The length test keeps the substr start in range and passes over a file called just
        // ".tsv", which would leave an empty table name.
        if (name.size() <= 4 || name.substr(name.size() - 4) != ".tsv")
            continue;
        const std::string table = name.substr(0, name.size() - 4);
        if (!FindTable(table))
            throw std::runtime_error(name + ": no table named \"" + table + "\"");
        std::ifstream file(hostFolder + "/" + name, std::ios::binary);
        std::stringstream text;
        if (file)
            text << file.rdbuf(); // an empty file sets text's failbit, which is no error
        if (!file || file.bad())
            throw std::runtime_error("cannot read " + hostFolder + "/" + name);
        corpus[table] = ParseTsv(text.str());
    }
    return corpus;
}

// Everything follows from the row number i and the seed, so equal arguments give an equal corpus;
// the seed only affects the syllables in the titles. With 0 rows the tables filled in the loop
// have columns but no rows, and the stats rows hold zeros.
DbCorpus GenerateCorpus(int nFlagRows, unsigned seed) {
    if (nFlagRows < 0 || nFlagRows > kMaxGeneratedRows)
        throw std::invalid_argument("the number of generated rows must be from 0 to " +
                                    std::to_string(kMaxGeneratedRows));
    static const char* const kCategories[8] = {"GEO", "HIS", "HUM", "IND",
                                               "LIF", "PHY", "REC", "SOC"};
    static const char* const kContents[11] = {"Artcl",  "Animt",  "Video",   "Pict",
                                              "PicSnd", "Simul",  "VirRel",  "Map",
                                              "OnLine", "Centry", "TimeLine"};
    static const char* const kSyllables[16] = {"an",  "bel", "cor", "dun", "era", "fal",
                                               "gor", "hin", "ir",  "jal", "ka",  "lor",
                                               "mon", "nor", "ost", "pra"};
    DbCorpus c;
    DbRows& flags = c["Flag File"];
    flags.columns = {"RIT",   "Type",     "URL",         "Article TimeStamp",
                     "Title", "Category", "Description", "Graphics List",
                     "Year"};
    DbRows& keywords = c["Flag File Keyword"];
    keywords.columns = {"RIT", "Keyword"};
    DbRows& mtl = c["Flag File MTL"];
    mtl.columns = {"MTL Number", "RIT"};
    DbRows& wander = c["Wanderlane Data"];
    wander.columns = {"Title",         "Rin Code",
                      "Category",      "Content",
                      "Which CD",      "Show In Wanderlane",
                      "Random",        "RandomCategory",
                      "RandomContent", "RandomCategoryContent",
                      "RandomMedia",   "RandomCategoryMedia"};
    DbRows& first = c["First Line"];
    first.columns = {"Rin Code", "First Line"};

    // Each counter hands out the next number in its group and, after the loop, holds the group's
    // size for the stats rows.
    int perCategory[8] = {}, perContent[11] = {}, perBoth[8][11] = {}, media = 0,
        perCategoryMedia[8] = {};
    long all = 0;
    unsigned r = seed;
    for (int i = 0; i < nFlagRows; ++i) {
        // Unsigned arithmetic wraps on overflow, which this step relies on.
        r = r * 1103515245u + 12345u;
        // Titles: a spread of initial letters, and some that begin with a digit.
        std::string title;
        if (i % 40 == 0)
            title = std::to_string(1000 + i % 900) + " ";
        // 7 and 26 have no common factor, so 26 rows in sequence begin with 26 different letters:
        // A, H, O and so on.
        title += static_cast<char>('A' + (i * 7) % 26);
        // The low bits of such a generator repeat after few steps, so bits 8 to 11 and 12 to 15
        // choose the syllables.
        title += kSyllables[(r >> 8) % 16];
        title += kSyllables[(r >> 12) % 16];
        char num[16];
        std::snprintf(num, sizeof num, " %06d", i);
        // The row number keeps titles distinct even when letter and syllables agree.
        title += num;
        // Tens are tested before threes: row 30 is "ET", row 3 "OL" and row 1 "WS".
        const char* type = i % 10 == 0 ? "ET" : i % 3 == 0 ? "OL" : "WS";
        char rit[16];
        std::snprintf(rit, sizeof rit, "%s%06d",
                      type[0] == 'E'   ? "sy"
                      : type[0] == 'O' ? "kx"
                                       : "ws",
                      i);
        if (type[0] == 'E')
            title = "Topic " + std::to_string(i % 97) + " (" + title + ")";
        const int cat = i % 8;
        flags.rows.push_back({rit, type,
                              type[0] == 'W' ? "http://example.org/" + std::to_string(i) : "",
                              "19990101000000", title, kCategories[cat], "About " + title, "",
                              std::to_string(1900 + i % 100)});
        // The two series repeat after 53 and 29 rows, so many rows share a keyword. Row 1 gets kw1
        // and kw10.
        keywords.rows.push_back({rit, "kw" + std::to_string(i % 53)});
        keywords.rows.push_back({rit, "kw" + std::to_string((i * 7 + 3) % 29)});
        mtl.rows.push_back({std::to_string(i % 40), rit});

        // 8 and 11 have no common factor, so 88 rows in sequence cover every pair of category and
        // content once.
        const int content = i % 11;
        // Positions 1 to 7 of kContents are "Animt" to "Map", so reordering that array changes
        // what counts as media.
        const bool isMedia = content >= 1 && content <= 7;
        // Row 11 has category 3 and content 0. Row 3 was in that category and row 0 had that
        // content, but no row had both, so its numbers are 11, 1, 1, 0 and, not being media, -1
        // and -1.
        wander.rows.push_back({title, std::to_string(i), kCategories[cat], kContents[content], "1",
                               "Y", std::to_string(all++), std::to_string(perCategory[cat]++),
                               std::to_string(perContent[content]++),
                               std::to_string(perBoth[cat][content]++),
                               isMedia ? std::to_string(media++) : "-1",
                               isMedia ? std::to_string(perCategoryMedia[cat]++) : "-1"});
        char code[16];
        std::snprintf(code, sizeof code, "%07d", i);
        first.rows.push_back({code, "The first line of " + title + "."});
    }
    DbRows& stats = c["Wanderlane Stats"];
    // The category columns must stand in the order of kCategories, because the counts below are
    // added by position.
    stats.columns = {"Content", "ALL", "GEO", "HIS", "HUM", "IND", "LIF", "PHY", "REC", "SOC"};
    std::vector<std::string> row = {"All", std::to_string(all)};
    for (int n : perCategory)
        row.push_back(std::to_string(n));
    stats.rows.push_back(row);
    for (int k = 0; k < 11; ++k) {
        row = {kContents[k], std::to_string(perContent[k])};
        for (int cat = 0; cat < 8; ++cat)
            row.push_back(std::to_string(perBoth[cat][k]));
        stats.rows.push_back(row);
    }
    row = {"Media", std::to_string(media)};
    for (int n : perCategoryMedia)
        row.push_back(std::to_string(n));
    stats.rows.push_back(row);
    // The empty third part is the list of line numbers, so AppendRows names these rows by
    // position.
    c["System Table"] = {{"Last Flag Increment"}, {{"0"}}, {}};
    c["Timelines"] = {{"RIN", "Title", "Article RIN", "Article Title"},
                      {{"4060001", "Printing press", "123456", "Printing"}},
                      {}};
    c["Table Data"] = {
        {"Key Value", "String Key", "Number Key"}, {{"Wanderlane Records-1", "x", "1"}}, {}};
    return c;
}

} // namespace ov::authoring
