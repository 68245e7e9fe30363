// The contents of a table block: column names, rows of cells and the header
// flag, with its JSON form as written and as read.
#pragma once

#include <string>
#include <vector>

namespace tables {

struct TableData {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  // Kept and returned, never acted upon: the Markdown form always treats the
  // column names as its header line.
  bool header = true;

  bool operator==(const TableData&) const = default;
};

// {"columns":[...],"rows":[[...],...],"header":true}, members in field order.
void write_json(std::string& out, const TableData& table);

}  // namespace tables
