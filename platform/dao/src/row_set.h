#pragma once
// The rows behind a dynaset: the query run once at open (and at each requery),
// its bound columns kept in memory with each row's rowid when the source is a
// single table, so positioning is O(1) and edits go back to that row.
#include "platform/dao/src/sqlite_db.h"

#include <memory>
#include <string>
#include <vector>

namespace pl::dao {

struct RowSetRequest {
    std::string source;               // a table name, a FROM clause or a SELECT
    std::string filter;               // Jet filter text, "" for none
    std::string sort;                 // Jet sort text, "" for none
    std::vector<std::string> columns; // bound column names as the program spells them
    std::vector<std::pair<std::string, Value>> params; // named parameters and their values
    // Whether rows are kept with their place in the table, so they can be
    // written back; a set opened only to be read does without.
    bool editable = true;
};

// One cell as the field exchange reads it; text points into the row set and
// holds until the set changes.
struct CellView {
    enum class Kind : uint8_t { Null, Int, Real, Text };
    Kind kind = Kind::Null;
    int64_t i = 0;
    double d = 0;
    const char* text = nullptr; // NUL-terminated
    size_t len = 0;
};

class RowSet {
public:
    // Runs the query; throws SqliteError or JetSqlError and keeps nothing then.
    void Open(SqliteDb& db, const RowSetRequest& request);
    void Close();

    size_t Count() const { return m_rowids.size(); }
    size_t ColumnCount() const { return m_columns; }
    // Inline: a record set reads every bound column at every move.
    CellView Cell(size_t row, size_t column) const {
        const StoredCell& c = m_cells[row * m_columns + column];
        CellView v;
        v.kind = c.kind;
        switch (c.kind) {
        case CellView::Kind::Int:
            v.i = c.i;
            break;
        case CellView::Kind::Real:
            v.d = c.d;
            break;
        case CellView::Kind::Text:
            v.text = c.p;
            v.len = c.len;
            break;
        case CellView::Kind::Null:
            break;
        }
        return v;
    }
    // Rows can be written back only when they come from one table.
    bool Updatable() const { return !m_table.empty(); }

    void UpdateRow(size_t row, const std::vector<Value>& values);
    // Appends the new row at the end, as a dynaset shows added records.
    void InsertRow(const std::vector<Value>& values);
    void DeleteRow(size_t row);

private:
    SqliteDb* m_db = nullptr;
    std::string m_table;                  // the one table, or ""
    std::vector<std::string> m_names;     // bound column names, plain
    std::string m_insertSql, m_deleteSql; // made at the first insert or delete
    size_t m_columns = 0;
    // Cells are small and fixed; their texts live end to end in large
    // blocks, so reading a set of thousands of rows makes no allocation per
    // field.
    struct StoredCell {
        CellView::Kind kind = CellView::Kind::Null;
        uint32_t len = 0;
        union {
            int64_t i;
            double d;
            const char* p;
        };
        StoredCell() : i(0) {}
    };
    StoredCell Store(const Value& v);
    void StoreText(StoredCell& c, std::string_view text);
    std::vector<StoredCell> m_cells;
    // Under the allocator's threshold for large frees, which sweep its whole cache.
    static constexpr size_t kTextBlock = 16 * 1024 - 64;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_blockNext = nullptr;
    size_t m_blockLeft = 0;
    std::vector<int64_t> m_rowids;
};

// "[Flag File].[Title]" -> "Title"; "[RIT]" -> "RIT".
std::string PlainColumnName(std::string_view name);

} // namespace pl::dao
