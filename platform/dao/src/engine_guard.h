/*
 * Guarded runs a callable and returns its result, mapping SqliteError through JetCodeFor, rewriter
 * errors to kErrSyntax and std::bad_alloc to MFC's memory exception; other exceptions pass through
 * unchanged.
 */
#pragma once
// Runs engine work and turns whatever the engine throws into a CDaoException.
#include "platform/dao/dao_exception.h"
#include "platform/dao/src/jet_sql.h"
#include "platform/dao/src/sqlite_db.h"

#include <sqlite3.h>

namespace pl::dao {

inline long JetCodeFor(int sqliteCode) {
    // SQLite's extended codes keep the primary code in the low byte: 776 & 0xFF is 8,
    // SQLITE_READONLY.
    switch (sqliteCode & 0xFF) {
    case SQLITE_READONLY:
        return kErrReadOnly;
    case SQLITE_CANTOPEN:
        return kErrFileNotFound;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return kErrNotADatabase;
    default:
        return kErrEngine;
    }
}

template <class F> auto Guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const SqliteError& e) {
        ThrowDao(JetCodeFor(e.code()), e.what());
    } catch (const JetSqlError& e) {
        ThrowDao(kErrSyntax, e.what());
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

} // namespace pl::dao
