#pragma once
// What one run of a record set's DoFieldExchange does.
#include "platform/dao/src/row_set.h"
#include "platform/dao/src/sqlite_db.h"

#include <string>
#include <utility>
#include <vector>

namespace pl::dao {

struct FieldExchangeState {
    enum class Op {
        Names,  // collect the bound columns' names
        Params, // collect the parameters' names and values
        Load,   // cells -> members
        Store,  // members -> values
        Clear,  // members -> empty texts and zero numbers
    };
    Op op = Op::Names;
    std::vector<std::string> names;
    std::vector<std::pair<std::string, Value>> params;
    const RowSet* rows = nullptr; // Load: the set and the row read
    size_t row = 0;
    std::vector<Value> values; // Store
    size_t column = 0;
};

} // namespace pl::dao
