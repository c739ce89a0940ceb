/*
 * Forwards transaction calls to the engine. Each one needs a database pointer, and its engine work
 * runs inside Guarded so that failures surface as DAO exceptions.
 */
#include "platform/dao/dao_workspace.h"

#include "platform/dao/src/engine_guard.h"

IMPLEMENT_DYNAMIC(CDaoWorkspace, CObject)

namespace {
pl::dao::SqliteDb& Require(pl::dao::SqliteDb* db) {
    if (!db)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    return *db;
}
} // namespace

void CDaoWorkspace::BeginTrans() {
    pl::dao::SqliteDb& db = Require(m_pDb);
    pl::dao::Guarded([&] { db.Begin(); });
}

void CDaoWorkspace::CommitTrans() {
    pl::dao::SqliteDb& db = Require(m_pDb);
    // Checked before the engine is called, so an unmatched commit reports kErrNoTransaction
    // instead of a general engine error.
    if (db.TransactionDepth() == 0)
        pl::dao::ThrowDao(pl::dao::kErrNoTransaction, "Commit or Rollback without BeginTrans.");
    pl::dao::Guarded([&] { db.Commit(); });
}

void CDaoWorkspace::Rollback() {
    pl::dao::SqliteDb& db = Require(m_pDb);
    if (db.TransactionDepth() == 0)
        pl::dao::ThrowDao(pl::dao::kErrNoTransaction, "Commit or Rollback without BeginTrans.");
    pl::dao::Guarded([&] { db.Rollback(); });
}
