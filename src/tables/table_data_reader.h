// Reading a `TableData` from JSON: the `table` argument of set_table_data and
// the "table" member of a block's props. Object form: "columns", "rows" and
// "header", each optional (empty lists, header true), other keys ignored.
// Array form: up to three elements in that order, missing ones defaulted. A
// value of the wrong type anywhere (null included) makes it unreadable.
#pragma once

#include <type_traits>

#include "json/record_reader.h"
#include "tables/table_data.h"

namespace tables {

// The field table of the record (found by the record readers through
// argument-dependent lookup).
const json::Record<TableData>& json_record(std::type_identity<TableData>);

// The table, or the reader's fault (for example "invalid type: null, expected
// a boolean").
json::Result<TableData> read_table_data(const json::Value& value);

}  // namespace tables
