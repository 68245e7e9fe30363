/*
 * Writes a table as pipe-table text: the table is shaped, then one helper builds the header,
 * separator and data lines, escaping the cells of all but the separator.
 */
#include "tables/markdown_table_writer.h"

#include <vector>

#include "tables/table_shape.h"

namespace tables {
namespace {

void append_line(std::string& out, const std::vector<std::string>& cells, bool escape) {
  out.append("| ");
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out.append(" | ");
    out.append(escape ? escape_markdown_table_cell(cells[i]) : cells[i]);
  }
  out.append(" |\n");
}

}  // namespace

std::string escape_markdown_table_cell(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass over the input, so a backslash added here is not doubled again: "\|" becomes three
  // backslashes and a pipe.
  for (char c : text) {
    if (c == '\\') {
      out.append("\\\\");
    } else if (c == '|') {
      out.append("\\|");
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string markdown_table_from_table_data(const TableData& table) {
  auto shaped = normalize_table_data(table);
  const TableData& t = shaped ? *shaped : default_table_data();
  std::string out;
  append_line(out, t.columns, true);
  append_line(out, std::vector<std::string>(t.columns.size(), "---"), false);
  for (const auto& row : t.rows) append_line(out, row, true);
  return out;
}

}  // namespace tables
