#include "platform/dao/src/sqlite_db.h"

#include <sqlite3.h>

namespace pl::dao {
namespace {

[[noreturn]] void Fail(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqliteError(rc, msg);
}

} // namespace

SqliteDb::SqliteDb(const std::string& hostPath, bool readOnly, bool create) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(hostPath.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError(rc, msg);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Another program holding the file (an update in progress) is waited for
    // a little, as the old engine waited on its locks, before it is an error.
    sqlite3_busy_timeout(m_db, 2000);
    // A name that is no column must be an error, not quietly a text literal.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // The main database is read far more than written: a page cache that
    // holds its hot tables (16 MB) keeps repeated queries off the disk.
    sqlite3_exec(m_db, "PRAGMA cache_size = -16000", nullptr, nullptr, nullptr);
    // Reading the schema proves the file is a database at all; a file of
    // another kind fails here rather than on the first record set.
    try {
        Exec("SELECT count(*) FROM sqlite_master");
    } catch (...) {
        m_cache.clear();
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

SqliteDb::~SqliteDb() {
    m_cache.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

void SqliteDb::Exec(const std::string& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw SqliteError(rc, msg);
    }
}

std::shared_ptr<Statement> SqliteDb::Prepare(const std::string& sql) {
    for (auto& [text, stmt] : m_cache)
        if (text == sql && stmt.use_count() == 1) {
            stmt->Reset();
            return stmt;
        }
    auto stmt = std::make_shared<Statement>(m_db, sql);
    if (m_cache.size() >= 32)
        m_cache.erase(m_cache.begin());
    m_cache.emplace_back(sql, stmt);
    return stmt;
}

void SqliteDb::Begin() {
    Exec("SAVEPOINT ov_level_" + std::to_string(m_depth + 1));
    ++m_depth;
}

void SqliteDb::Commit() {
    if (m_depth == 0)
        throw SqliteError(SQLITE_ERROR, "Commit or Rollback without BeginTrans.");
    Exec("RELEASE ov_level_" + std::to_string(m_depth));
    --m_depth;
}

void SqliteDb::Rollback() {
    if (m_depth == 0)
        throw SqliteError(SQLITE_ERROR, "Commit or Rollback without BeginTrans.");
    const std::string name = "ov_level_" + std::to_string(m_depth);
    Exec("ROLLBACK TO " + name);
    Exec("RELEASE " + name);
    --m_depth;
}

int SqliteDb::Changes() const {
    return sqlite3_changes(m_db);
}
int64_t SqliteDb::LastInsertRowid() const {
    return sqlite3_last_insert_rowid(m_db);
}
bool SqliteDb::InTransaction() const {
    return sqlite3_get_autocommit(m_db) == 0;
}

Statement::Statement(sqlite3* db, const std::string& sql) : m_db(db) {
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        Fail(db, rc);
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::Bind(int index, const Value& value) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::monostate>(value))
        rc = sqlite3_bind_null(m_stmt, index);
    else if (auto* i = std::get_if<int64_t>(&value))
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    else if (auto* d = std::get_if<double>(&value))
        rc = sqlite3_bind_double(m_stmt, index, *d);
    else {
        const std::string& s = std::get<std::string>(value);
        rc = sqlite3_bind_text(m_stmt, index, s.data(), static_cast<int>(s.size()),
                               SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        Fail(m_db, rc);
}

void Statement::BindUnowned(int index, std::string_view text) {
    const int rc =
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        Fail(m_db, rc);
}

void Statement::BindUnowned(int index, const Value& value) {
    if (auto* s = std::get_if<std::string>(&value))
        BindUnowned(index, std::string_view(*s));
    else
        Bind(index, value);
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement's own error text, then back to a state it can be reused in.
    std::string msg = sqlite3_errmsg(m_db);
    sqlite3_reset(m_stmt);
    throw SqliteError(rc, msg);
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(m_stmt);
}

std::string Statement::ColumnName(int i) const {
    const char* n = sqlite3_column_name(m_stmt, i);
    return n ? n : "";
}

Value Statement::Column(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_NULL:
        return std::monostate{};
    default:
        return std::string(ColumnText(i));
    }
}

int64_t Statement::ColumnInt(int i) const {
    return sqlite3_column_int64(m_stmt, i);
}
double Statement::ColumnReal(int i) const {
    return sqlite3_column_double(m_stmt, i);
}
int Statement::ColumnType(int i) const {
    return sqlite3_column_type(m_stmt, i);
}

std::string_view Statement::ColumnText(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    if (!p)
        return {};
    return std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, i)));
}

void Statement::ReadColumn(int i, ColumnView& out) const {
    // The connection runs without a mutex, where the engine makes no
    // difference between protected and unprotected values: the column's own
    // value is read in place, with one entry into the engine for the cell.
    sqlite3_value* v = sqlite3_column_value(m_stmt, i);
    out.type = sqlite3_value_type(v);
    out.text = nullptr;
    out.len = 0;
    switch (out.type) {
    case SQLITE_INTEGER:
        out.i = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        out.d = sqlite3_value_double(v);
        break;
    case SQLITE_NULL:
        break;
    default:
        out.text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (out.text)
            out.len = static_cast<size_t>(sqlite3_value_bytes(v));
        break;
    }
}

} // namespace pl::dao
