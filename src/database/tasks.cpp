// The task store: insert, list by the done mark, read one, write back, delete.
#include "base/format.h"
#include "database/database.h"
#include "json/writer.h"

namespace db {

StorageResult<void> Database::insert_task(const Task& t) {
  // Built before `locked` is entered, and kept in a local so the text is still there when the
  // statement binds it.
  const std::string tags = json::string_list_text(t.tags);
  return locked([&](Connection& conn) {
    return conn.run(
        "INSERT INTO tasks (id, title, description, completed, due_date, document_id, priority, tags, created_at, "
        "completed_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        {t.id, t.title, param(t.description), param(t.completed), param(t.due_date), param(t.document_id),
         std::int64_t{t.priority}, tags, t.created_at, param(t.completed_at)});
  });
}

StorageResult<std::vector<Task>> Database::list_tasks(std::optional<bool> completed) {
  // The table's columns are declared in mapping order, so "SELECT *" maps
  // like the named columns of `get_task`. NULL due dates sort first.
  std::string_view sql = "SELECT * FROM tasks ORDER BY created_at DESC";
  // A given value changes the order as well as the filter: all tasks come newest first, but open
  // or done tasks come by due date.
  if (completed) {
    sql = *completed ? "SELECT * FROM tasks WHERE completed = 1 ORDER BY due_date"
                     : "SELECT * FROM tasks WHERE completed = 0 ORDER BY due_date";
  }
  return locked([&](Connection& conn) { return conn.query(sql, {}, map_task_row); });
}

StorageResult<std::optional<Task>> Database::get_task(std::string_view id) {
  return locked([&](Connection& conn) {
    // Naming the columns through `TASK_COLUMNS` keeps them in the order `map_task_row` reads them.
    // No matching row is a success holding none.
    return conn.query_optional(ov::format("SELECT {} FROM tasks WHERE id = ?1", TASK_COLUMNS), {id}, map_task_row);
  });
}

// Replaces every column but the id and `created_at`, so the caller must pass a complete record; an
// empty optional is stored as NULL. With `created_at` left out, the completion time is ?9 here and
// not ?10 as in the insert.
StorageResult<void> Database::write_task(const Task& t) {
  const std::string tags = json::string_list_text(t.tags);
  return locked([&](Connection& conn) {
    return conn.run(
        "UPDATE tasks SET title = ?2, description = ?3, completed = ?4, due_date = ?5, "
        "document_id = ?6, priority = ?7, tags = ?8, completed_at = ?9 WHERE id = ?1",
        {t.id, t.title, param(t.description), param(t.completed), param(t.due_date), param(t.document_id),
         std::int64_t{t.priority}, tags, param(t.completed_at)});
  });
}

StorageResult<void> Database::delete_task(std::string_view id) {
  // An id that matches no row deletes nothing and still succeeds.
  return locked([&](Connection& conn) { return conn.run("DELETE FROM tasks WHERE id = ?1", {id}); });
}

}  // namespace db
