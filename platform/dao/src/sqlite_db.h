#pragma once
// The one place that holds SQLite: a connection and its statements, RAII,
// with every failure turned into an SqliteError carrying the engine's text.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pl::dao {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// A column or parameter value.
using Value = std::variant<std::monostate, int64_t, double, std::string>;

class Statement;

// One column of the current row as the engine holds it; the text holds until
// the next Step or Reset.
struct ColumnView {
    int type = 5; // SQLite's type codes, as ColumnType
    int64_t i = 0;
    double d = 0;
    const char* text = nullptr; // NUL-terminated; blobs read as text
    size_t len = 0;
};

class SqliteDb {
public:
    // Opens an existing file; readOnly opens it so nothing can be written.
    SqliteDb(const std::string& hostPath, bool readOnly, bool create = false);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    // Runs SQL text that holds no values (schema, transactions).
    void Exec(const std::string& sql);
    // Prepares a statement (cached by text, so a record set reopened many
    // times pays for the parse once).
    std::shared_ptr<Statement> Prepare(const std::string& sql);
    // Transactions nest, as the workspace's did: each level is a savepoint.
    void Begin();
    void Commit();
    void Rollback();
    int TransactionDepth() const { return m_depth; }
    int Changes() const;
    int64_t LastInsertRowid() const;
    bool InTransaction() const;
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::vector<std::pair<std::string, std::shared_ptr<Statement>>> m_cache;
    int m_depth = 0;
};

class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Reset();                             // ready to bind and run again
    void Bind(int index, const Value& value); // 1-based
    // Binds without a copy: the text must stay put until the next Reset.
    void BindUnowned(int index, const Value& value);
    void BindUnowned(int index, std::string_view text);
    bool Step(); // true while a row is there
    int ColumnCount() const;
    std::string ColumnName(int i) const;
    Value Column(int i) const;
    int64_t ColumnInt(int i) const;
    double ColumnReal(int i) const;
    // SQLite's type codes: 1 integer, 2 real, 3 text, 4 blob, 5 null.
    int ColumnType(int i) const;
    std::string_view ColumnText(int i) const;
    // Type and value in one call into the engine: what a row set reads cell by cell.
    void ReadColumn(int i, ColumnView& out) const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace pl::dao
