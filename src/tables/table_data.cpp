/*
 * Appends a table as one JSON object directly to the output text, without building a json::Value
 * in between.
 */
#include "tables/table_data.h"

#include "json/list_writer.h"
#include "json/writer.h"

namespace tables {

void write_json(std::string& out, const TableData& table) {
  json::ObjectWriter writer(out);
  writer.field("columns", table.columns);
  json::write_list(writer.key("rows"), table.rows, json::write_string_list);
  writer.field("header", table.header).end();
}

}  // namespace tables
