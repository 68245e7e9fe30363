#include "tables/markdown_table_reader.h"

#include "tables/table_shape.h"
#include "text/whitespace.h"

namespace tables {
namespace {

// A separator cell: dashes only, once colons at both ends and then white
// space are taken away.
bool is_separator_cell(std::string_view cell) {
  while (!cell.empty() && cell.front() == ':') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == ':') cell.remove_suffix(1);
  cell = text::trim(cell);
  if (cell.empty()) return false;
  return cell.find_first_not_of('-') == std::string_view::npos;
}

bool is_separator_line(std::string_view line) {
  line = text::trim(line);
  if (line.find('|') == std::string_view::npos || line.find('-') == std::string_view::npos) return false;
  for (const auto& cell : split_markdown_table_row(line)) {
    if (!is_separator_cell(cell)) return false;
  }
  return true;
}

// A line that ends the data rows: blank, without a pipe, a heading, a fence.
bool ends_table(std::string_view trimmed) {
  return trimmed.empty() || trimmed.find('|') == std::string_view::npos || trimmed.starts_with('#') ||
         trimmed.starts_with("```");
}

}  // namespace

std::vector<std::string> split_markdown_table_row(std::string_view line) {
  line = text::trim(line);
  if (line.starts_with('|')) line.remove_prefix(1);
  if (line.ends_with('|')) line.remove_suffix(1);
  std::vector<std::string> cells;
  std::string cell;
  // Byte by byte is enough: "\\" and "|" are single bytes that never occur
  // inside a multi-byte character, and an escaped lead byte is followed by
  // its continuation bytes unchanged.
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '\\') {
      if (i + 1 < line.size()) cell.push_back(line[++i]);
    } else if (c == '|') {
      cells.push_back(std::move(cell));
      cell.clear();
    } else {
      cell.push_back(c);
    }
  }
  cells.push_back(std::move(cell));
  for (auto& c : cells) c = std::string(text::trim(c));
  return cells;
}

std::optional<MarkdownTable> parse_markdown_table(std::span<const std::string_view> lines) {
  if (lines.size() < 2) return std::nullopt;
  if (lines[0].find('|') == std::string_view::npos) return std::nullopt;
  if (!is_separator_line(lines[1])) return std::nullopt;

  TableData read;
  read.columns = split_markdown_table_row(lines[0]);
  read.header = true;
  std::size_t used = 2;
  for (; used < lines.size(); ++used) {
    const std::string_view trimmed = text::trim(lines[used]);
    if (ends_table(trimmed)) break;
    read.rows.push_back(split_markdown_table_row(trimmed));
  }
  auto shaped = normalize_table_data(read);
  return MarkdownTable{shaped ? std::move(*shaped) : default_table_data(), used};
}

}  // namespace tables
