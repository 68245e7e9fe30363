// Recognising a pipe table at the start of a run of Markdown lines. The read
// form is wider than the written one: outer pipes may be missing, spacing is
// free, the separator may carry alignment colons, rows may be ragged.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/table_data.h"

namespace tables {

struct MarkdownTable {
  TableData table;         // in shape, header true
  std::size_t lines_used;  // header + separator + data lines
};

// The cells of one row line, trimmed, never an empty list. One outer pipe at
// each end is dropped; a backslash takes the next character as it is.
std::vector<std::string> split_markdown_table_row(std::string_view line);

// A table when `lines` (without their line feeds) begin with a header line, a
// separator line and any number of data lines; none otherwise. A table over a
// limit comes back as the default table, its lines still counted as used.
std::optional<MarkdownTable> parse_markdown_table(std::span<const std::string_view> lines);

}  // namespace tables
