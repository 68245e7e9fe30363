// The Markdown table reader on any lines: a table it reads uses the lines it
// was given (at least a header and a separator), every row has one cell per
// column, and its cells are valid UTF-8 when the lines were.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "tables/markdown_table_reader.h"
#include "text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  bool valid_input = text::is_valid_utf8(text);
  for (std::string_view line : lines) {
    if (tables::split_markdown_table_row(line).empty()) __builtin_trap();
  }
  for (std::size_t first = 0; first < lines.size(); ++first) {
    auto table = tables::parse_markdown_table(std::span(lines).subspan(first));
    if (!table) continue;
    if (table->lines_used < 2 || table->lines_used > lines.size() - first) __builtin_trap();
    for (const auto& row : table->table.rows) {
      if (row.size() != table->table.columns.size()) __builtin_trap();
      if (valid_input) {
        for (const auto& cell : row) {
          if (!text::is_valid_utf8(cell)) __builtin_trap();
        }
      }
    }
  }
  return 0;
}
