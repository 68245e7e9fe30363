/*
 * Turns a query row into a folder record and a record into a JSON object with its fields in the
 * same order.
 */
#include "database/folder_records.h"

#include "base/try.h"
#include "json/writer.h"

namespace db {

StorageResult<Folder> map_folder_row(const Row& row) {
  Folder f;
  // The positions follow FOLDER_COLUMNS, so a change to that list must be matched here.
  OV_TRY(f.id, row.text(0));
  OV_TRY(f.name, row.text(1));
  OV_TRY(f.parent_id, row.optional_text(2));
  OV_TRY(f.icon, row.optional_text(3));
  OV_TRY(f.color, row.optional_text(4));
  OV_TRY(f.created_at, row.text(5));
  return f;
}

void write_json(std::string& out, const Folder& f) {
  json::ObjectWriter(out)
      .field("id", f.id)
      .field("name", f.name)
      .field("parent_id", f.parent_id)
      .field("icon", f.icon)
      .field("color", f.color)
      .field("created_at", f.created_at)
      .end();
}

}  // namespace db
