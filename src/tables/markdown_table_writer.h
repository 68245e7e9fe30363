// The pipe-table text of a table, as a Markdown export writes it.
#pragma once

#include <string>
#include <string_view>

#include "tables/table_data.h"

namespace tables {

// Backslashes doubled first, then every "|" written "\|"; nothing else escaped.
std::string escape_markdown_table_cell(std::string_view text);

// The header line of column names, one "---" separator cell per column, one
// line per row; every line "| a | b |" ending in a line feed. The table is
// shaped first; one over a limit is written as the default table. The header
// flag is not shown.
std::string markdown_table_from_table_data(const TableData& table);

}  // namespace tables
