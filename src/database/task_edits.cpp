/*
 * Builds new task records and merges partial updates into stored ones, leaving all SQL to
 * `Database`. An update takes two separate `Database` calls, with the merge between them done on a
 * plain `Task` in memory. Storage errors come back as message text behind a prefix naming the step
 * that failed.
 */
#include "database/task_edits.h"

#include "base/outcome.h"
#include "text/clock.h"
#include "text/uuid.h"

namespace db {

ov::Outcome<Task> create_task_record(Database& database, std::string title, std::optional<std::string> description,
                                     std::optional<std::string> due_date, std::optional<std::string> document_id,
                                     std::int32_t priority, std::vector<std::string> tags) {
  // `completed` and `completed_at` keep their defaults, false and none, which is what makes the
  // new task open.
  Task task;
  task.id = text::new_uuid();
  task.created_at = text::now_rfc3339();
  task.title = std::move(title);
  task.description = std::move(description);
  task.due_date = std::move(due_date);
  task.document_id = std::move(document_id);
  task.priority = priority;
  task.tags = std::move(tags);
  if (auto stored = database.insert_task(task); !stored) {
    return ov::prefixed_failure("Failed to create task: ", stored.error());
  }
  return task;
}

ov::Outcome<void> apply_task_update(Database& database, std::string_view id, const TaskUpdate& update) {
  auto found = database.get_task(id);
  if (!found) return ov::prefixed_failure("Failed to get task: ", found.error());
  // A failed read was answered above; here the read worked but no row has this id, and the message
  // carries no prefix.
  if (!*found) return std::unexpected(std::string("Task not found"));
  Task task = std::move(**found);
  overlay_task_update(task, update, text::now_rfc3339());
  return ov::with_prefix("Failed to update task: ", database.write_task(task));
}

void overlay_task_update(Task& task, const TaskUpdate& update, std::string_view now) {
  // Tests whether a value was given, not whether it is blank: a title of "" replaces the old one.
  if (update.title) task.title = *update.title;
  if (update.description) task.description = *update.description;
  if (update.completed) {
    task.completed = *update.completed;
    if (!task.completed) {
      task.completed_at.reset();
    } else if (!task.completed_at) {
      task.completed_at = std::string(now);
    }
  }
  if (update.due_date) task.due_date = *update.due_date;
  if (update.priority) task.priority = *update.priority;
}

}  // namespace db
