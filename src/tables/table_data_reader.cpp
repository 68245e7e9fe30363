#include "tables/table_data_reader.h"

namespace tables {

const json::Record<TableData>& json_record(std::type_identity<TableData>) {
  // Every field may be left out; the defaults are those of a new TableData.
  static const json::Record<TableData> record{"TableData",
                                              {
                                                  json::defaulted("columns", &TableData::columns),
                                                  json::defaulted("rows", &TableData::rows),
                                                  json::defaulted("header", &TableData::header),
                                              }};
  return record;
}

json::Result<TableData> read_table_data(const json::Value& value) { return json::from_value<TableData>(value); }

}  // namespace tables
