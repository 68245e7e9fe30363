// Bodies of the folder commands; each answers the record or the final
// message text. `move_document` is served by `Database::move_document`, whose
// messages are already final.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"

namespace db {

// create_folder: a new folder with a fresh id, stored as given (the name is
// neither trimmed nor checked).
ov::Outcome<Folder> create_folder_record(Database& db, std::string name, std::optional<std::string> parent_id,
                                         std::optional<std::string> icon, std::optional<std::string> color);
// list_folders
ov::Outcome<std::vector<Folder>> list_folders_command(Database& db, const std::optional<std::string>& parent_id);
// delete_folder
ov::Outcome<void> delete_folder_command(Database& db, std::string_view id);

}  // namespace db
