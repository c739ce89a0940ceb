#pragma once
// For tests only (link pl_dao_testing): SQL in the engine's own dialect, past
// the Jet rewrite, so a test can set up what the program never would (a
// trigger that refuses a row, as a full disk does).
#include <string>

class CDaoDatabase;

namespace pl::dao {

// Throws what the engine raised, as a CDaoException.
void ExecEngineSql(CDaoDatabase& db, const std::string& sql);

} // namespace pl::dao
