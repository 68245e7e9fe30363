#include "tables/table_data.h"

#include "json/writer.h"

namespace tables {

void write_json(std::string& out, const TableData& table) {
  json::ObjectWriter writer(out);
  writer.field("columns", table.columns);
  std::string& rows = writer.key("rows");
  rows.push_back('[');
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (i > 0) rows.push_back(',');
    json::write_string_list(rows, table.rows[i]);
  }
  rows.push_back(']');
  writer.field("header", table.header).end();
}

}  // namespace tables
