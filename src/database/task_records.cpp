/*
 * Turns a `tasks` row into a `Task` and writes a `Task` out as a JSON object.
 */
#include "database/task_records.h"

#include "base/try.h"
#include "database/core/json_columns.h"
#include "json/writer.h"

namespace db {

// Columns are read by position, so the indexes must stay in step with `TASK_COLUMNS` and the
// table. The first column that cannot be read fails the whole row.
StorageResult<Task> map_task_row(const Row& row) {
  Task t;
  OV_TRY(t.id, row.text(0));
  OV_TRY(t.title, row.text(1));
  OV_TRY(t.description, row.optional_text(2));
  OV_TRY(t.completed, row.flag(3));
  OV_TRY(t.due_date, row.optional_text(4));
  OV_TRY(t.document_id, row.optional_text(5));
  OV_TRY(t.priority, row.int32(6));
  // Only the parsing of the list is lenient; a failed read of the column still fails the row.
  OV_TRY(const std::string tags, row.text(7));
  t.tags = string_list_or_empty(tags);
  OV_TRY(t.created_at, row.text(8));
  OV_TRY(t.completed_at, row.optional_text(9));
  return t;
}

void write_json(std::string& out, const Task& t) {
  json::ObjectWriter(out)
      .field("id", t.id)
      .field("title", t.title)
      .field("description", t.description)
      .field("completed", t.completed)
      .field("due_date", t.due_date)
      .field("document_id", t.document_id)
      .field("priority", static_cast<std::int64_t>(t.priority))
      .field("tags", t.tags)
      .field("created_at", t.created_at)
      .field("completed_at", t.completed_at)
      .end();
}

}  // namespace db
