// Where a table block keeps its table: the member "table" of the block's props.
#pragma once

#include "json/value.h"
#include "tables/table_data.h"

namespace tables {

// The block's table in shape, never failing: props without a "table" member
// read as an empty table (so one column "Column 1" and one empty cell); a
// "table" value that cannot be read, or one over a limit, gives the default
// table.
TableData table_data_from_props(const json::Value& props);

// {"table": {"columns": [...], "header": ..., "rows": [...]}} holding the
// table's fields exactly as they are (no cleaning).
json::Value table_props_json(const TableData& table);

// A copy of `props` (an empty object when props is not an object) whose
// "table" member is `table`; every other member stays.
json::Value store_table_in_props(const json::Value& props, const TableData& table);

}  // namespace tables
