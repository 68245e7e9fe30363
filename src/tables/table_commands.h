// Bodies of the two table commands; each error is the final message.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"
#include "tables/table_data.h"

namespace tables {

// get_table_data: the block's table in shape; "Failed to read table: " + message.
ov::Outcome<TableData> get_table_data(db::Database& database, std::string_view block_id);

// set_table_data: the block as written; "Failed to save table: " + message.
// The table argument is decoded by the command interface (read_table_data).
ov::Outcome<db::Block> set_table_data(db::Database& database, std::string_view block_id, const TableData& table);

}  // namespace tables
