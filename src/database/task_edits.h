// The task operations with steps of their own: a new task is built here
// (fresh id and time) before it is stored, and an update reads the task, lays
// the changes over it and writes it back whole. Each answers the record or
// the final message text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"

namespace db {

// The fields `update_task` may change; a field left empty keeps its value.
// There is no way to clear `description` or `due_date` back to none.
struct TaskUpdate {
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<bool> completed;
  std::optional<std::string> due_date;
  std::optional<std::int32_t> priority;
};

// create_task: a new open task with a fresh id, stored as given.
ov::Outcome<Task> create_task_record(Database& database, std::string title, std::optional<std::string> description,
                                     std::optional<std::string> due_date, std::optional<std::string> document_id,
                                     std::int32_t priority, std::vector<std::string> tags);
// update_task: reads the task, lays the update over it, writes it back whole.
ov::Outcome<void> apply_task_update(Database& database, std::string_view id, const TaskUpdate& update);

// The overlay step of `apply_task_update`. Marking a task done stamps
// `completed_at` with `now` only when it has no time yet; marking it open
// clears it.
void overlay_task_update(Task& task, const TaskUpdate& update, std::string_view now);

}  // namespace db
