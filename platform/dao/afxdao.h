#pragma once
// The DAO classes: a workspace with transactions, the database, dynaset
// record sets with field exchange, and the DAO exception. The engine beneath
// is SQLite; the SQL the program writes is Jet's and is rewritten on the way.
#include "platform/dao/dao_constants.h"
#include "platform/dao/dao_database.h"
#include "platform/dao/dao_exception.h"
#include "platform/dao/dao_field_exchange.h"
#include "platform/dao/dao_recordset.h"
#include "platform/dao/dao_workspace.h"
