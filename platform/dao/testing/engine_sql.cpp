/*
 * Hands SQL text unchanged to the engine behind a database; a database without one throws
 * object-not-open, and engine errors pass through Guarded.
 */
#include "platform/dao/testing/engine_sql.h"

#include "platform/dao/dao_database.h"
#include "platform/dao/src/engine_guard.h"
#include "platform/dao/src/sqlite_db.h"

namespace pl::dao {

void ExecEngineSql(CDaoDatabase& db, const std::string& sql) {
    SqliteDb* engine = db.engine();
    if (!engine)
        AfxThrowDaoException(AFX_DAO_ERROR_OBJECT_NOT_OPEN);
    Guarded([&] { engine->Exec(sql); });
}

} // namespace pl::dao
