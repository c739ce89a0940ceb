#pragma once
// Making tables: the narrow schema interface the database writer uses.
// Text columns compare and sort without regard to case, as the program
// expects of its database.
#include "platform/dao/dao_database.h"

#include <string>
#include <vector>

namespace pl::dao {

struct ColumnDef {
    std::string name;
    int type; // dbText, dbMemo, dbLong, dbInteger, dbDouble, dbBoolean
};

void CreateTable(CDaoDatabase& db, const std::string& table, const std::vector<ColumnDef>& columns);
void CreateIndex(CDaoDatabase& db, const std::string& table, const std::string& column);

} // namespace pl::dao
