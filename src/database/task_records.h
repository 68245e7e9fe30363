// The task record (`Task`): row mapping and JSON form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/row.h"

namespace db {

struct Task {
  std::string id;
  std::string title;
  std::optional<std::string> description;
  bool completed = false;
  std::optional<std::string> due_date;
  std::optional<std::string> document_id;
  std::int32_t priority = 0;
  std::vector<std::string> tags;
  std::string created_at;
  std::optional<std::string> completed_at;

  bool operator==(const Task&) const = default;
};

// The ten columns of the table in their declared order, which is also the
// mapping order (so "SELECT *" maps the same way).
inline constexpr std::string_view TASK_COLUMNS =
    "id, title, description, completed, due_date, document_id, priority, tags, created_at, completed_at";

// Unreadable `tags` JSON reads as the empty list; the row does not fail.
StorageResult<Task> map_task_row(const Row& row);

void write_json(std::string& out, const Task& task);

}  // namespace db
