// The rules every table passes through before it is stored, shown or written
// as Markdown: cleaned texts, the limits, and filled gaps.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "tables/table_data.h"

namespace tables {

inline constexpr std::size_t MAX_TABLE_COLUMNS = 12;
inline constexpr std::size_t MAX_TABLE_ROWS = 200;
inline constexpr std::size_t MAX_TABLE_CELL_CHARS = 500;

// Every carriage return and line feed becomes one space, white space at both
// ends is removed, then only the first 500 characters stay (a blank the cut
// leaves at the end stays too).
std::string clean_table_cell(std::string_view text);

// The first `column_count` cells, each cleaned, padded with empty cells.
std::vector<std::string> fit_table_row(const std::vector<std::string>& row, std::size_t column_count);

// The table in shape: 1 to 12 named columns, 1 to 200 rows each as long as the
// column list, every text cleaned, the header flag kept. More than 12 columns
// or more than 200 rows fail with the limit's sentence (columns tested first).
ov::Outcome<TableData> normalize_table_data(const TableData& table);

// Columns "Column 1" and "Column 2", one row of two empty cells, header true.
TableData default_table_data();

}  // namespace tables
