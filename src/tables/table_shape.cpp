/*
 * Brings a table into its stored shape: normalize_table_data checks the limits, cleans and fills
 * the column names, then fits each row to the resulting width through fit_table_row. Both names
 * and cells pass through clean_table_cell, and the input is left unchanged.
 */
#include "tables/table_shape.h"

#include "base/format.h"
#include "base/outcome.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace tables {

std::string clean_table_cell(std::string_view text) {
  std::string flat(text);
  for (char& c : flat) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Trimming comes before the cut so that outer blanks don't use up the limit: two blanks followed
  // by 500 letters keep all 500.
  return std::string(text::take_scalars(text::trim(flat), MAX_TABLE_CELL_CHARS));
}

std::vector<std::string> fit_table_row(const std::vector<std::string>& row, std::size_t column_count) {
  std::vector<std::string> fitted;
  fitted.reserve(column_count);
  for (std::size_t i = 0; i < column_count && i < row.size(); ++i) fitted.push_back(clean_table_cell(row[i]));
  fitted.resize(column_count);
  return fitted;
}

ov::Outcome<TableData> normalize_table_data(const TableData& table) {
  // The limits test the counts received; cleaning never changes a count.
  if (table.columns.size() > MAX_TABLE_COLUMNS) {
    return std::unexpected(ov::format("A table can have at most {} columns.", MAX_TABLE_COLUMNS));
  }
  if (table.rows.size() > MAX_TABLE_ROWS) {
    return std::unexpected(ov::format("A table can have at most {} rows.", MAX_TABLE_ROWS));
  }
  TableData shaped;
  shaped.header = table.header;
  for (const auto& name : table.columns) shaped.columns.push_back(clean_table_cell(name));
  // Has to precede the naming loop, which turns this empty name into "Column 1".
  if (shaped.columns.empty()) shaped.columns.emplace_back();
  // Blank names take their 1-based position; equal names may stay equal.
  for (std::size_t n = 1; n <= shaped.columns.size(); ++n) {
    if (shaped.columns[n - 1].empty()) shaped.columns[n - 1] = ov::format("Column {}", n);
  }
  // Taken after the fallback column is added, so a table without columns has width 1 and a row
  // {"a","b","c"} becomes {"a"}.
  const std::size_t width = shaped.columns.size();
  shaped.rows.reserve(table.rows.empty() ? 1 : table.rows.size());
  for (const auto& row : table.rows) shaped.rows.push_back(fit_table_row(row, width));
  if (shaped.rows.empty()) shaped.rows.emplace_back(width);
  return shaped;
}

TableData default_table_data() { return TableData{{"Column 1", "Column 2"}, {{"", ""}}, true}; }

}  // namespace tables
