/*
 * Moves a table between its struct form and the "table" member of a block's props. Reading goes
 * through the JSON reader and then normalize_table_data, while writing stores the fields
 * untouched, so a caller that wants shaped props must shape the table first.
 */
#include "tables/table_props.h"

#include "tables/table_data_reader.h"
#include "tables/table_shape.h"

namespace tables {
namespace {

json::Value string_array(const std::vector<std::string>& texts) {
  json::Array array;
  array.reserve(texts.size());
  for (const auto& text : texts) array.emplace_back(text);
  return array;
}

// {"columns": [...], "header": ..., "rows": [...]}: the value of "table".
json::Value table_json(const TableData& table) {
  json::Array rows;
  rows.reserve(table.rows.size());
  for (const auto& row : table.rows) rows.push_back(string_array(row));
  json::Object inner;
  inner.emplace("columns", string_array(table.columns));
  inner.emplace("rows", std::move(rows));
  inner.emplace("header", table.header);
  return inner;
}

}  // namespace

TableData table_data_from_props(const json::Value& props) {
  static const json::Value no_table = json::Object{};
  // Null both for a missing member and for props that are no object; a stored JSON null is found
  // and then refused by the reader.
  const json::Value* stored = props.find("table");
  auto read = read_table_data(stored ? *stored : no_table);
  if (!read) return default_table_data();
  auto shaped = normalize_table_data(*read);
  if (!shaped) return default_table_data();
  return std::move(*shaped);
}

json::Value table_props_json(const TableData& table) {
  json::Object outer;
  outer.emplace("table", table_json(table));
  return outer;
}

json::Value store_table_in_props(const json::Value& props, const TableData& table) {
  json::Object updated = props.is_object() ? props.as_object() : json::Object{};
  // Overwrites a table already present, which emplace would leave in place.
  updated.insert_or_assign("table", table_json(table));
  return updated;
}

}  // namespace tables
