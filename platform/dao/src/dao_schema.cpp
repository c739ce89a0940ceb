/*
 * Builds CREATE TABLE and CREATE INDEX statements and runs them on an open database. Each function
 * assembles its whole SQL text first, so an unsupported column type throws before the engine is
 * touched, and then executes it inside Guarded.
 */
#include "platform/dao/dao_schema.h"

#include "platform/dao/src/engine_guard.h"

namespace pl::dao {
namespace {

// A quote within the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
std::string Quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// NOCASE makes comparisons and indexes on text columns ignore the case of ASCII letters.
const char* SqlType(int type) {
    switch (type) {
    case dbText:
    case dbMemo:
        return "TEXT COLLATE NOCASE";
    case dbLong:
    case dbInteger:
    case dbBoolean:
    case dbByte:
        return "INTEGER";
    case dbDouble:
    case dbSingle:
        return "REAL";
    default:
        ThrowDao(kErrEngine, "Invalid field data type.");
    }
}

SqliteDb& Engine(CDaoDatabase& db) {
    if (!db.IsOpen())
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return *db.engine();
}

} // namespace

void CreateTable(CDaoDatabase& db, const std::string& table,
                 const std::vector<ColumnDef>& columns) {
    std::string sql = "CREATE TABLE " + Quoted(table) + " (";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? ", " : "") + Quoted(columns[i].name) + " " + SqlType(columns[i].type);
    sql += ")";
    SqliteDb& engine = Engine(db);
    Guarded([&] { engine.Exec(sql); });
}

void CreateIndex(CDaoDatabase& db, const std::string& table, const std::string& column) {
    // SQLite index names are shared by a whole database, so the table is part of the name: "Orders
    // by Id".
    const std::string sql = "CREATE INDEX " + Quoted(table + " by " + column) + " ON " +
                            Quoted(table) + " (" + Quoted(column) + ")";
    SqliteDb& engine = Engine(db);
    Guarded([&] { engine.Exec(sql); });
}

} // namespace pl::dao
