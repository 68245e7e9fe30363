/*
 * Builds the folder record in memory, stores it and answers that same record, so the caller gets
 * the generated id and time without reading the row back. A refused insert becomes message text
 * that keeps the storage error's cause.
 */
#include "database/folder_edits.h"

#include "base/outcome.h"
#include "text/clock.h"
#include "text/uuid.h"

namespace db {

ov::Outcome<Folder> create_folder_record(Database& database, std::string name, std::optional<std::string> parent_id,
                                         std::optional<std::string> icon, std::optional<std::string> color) {
  Folder folder;
  folder.id = text::new_uuid();
  folder.created_at = text::now_rfc3339();
  folder.name = std::move(name);
  folder.parent_id = std::move(parent_id);
  folder.icon = std::move(icon);
  folder.color = std::move(color);
  if (auto stored = database.insert_folder(folder); !stored) {
    return ov::prefixed_failure("Failed to create folder: ", stored.error());
  }
  return folder;
}

}  // namespace db
