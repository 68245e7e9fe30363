// The folder operation with steps of its own: a new folder is built here
// (fresh id and time) before it is stored. It answers the record or the final
// message text.
#pragma once

#include <optional>
#include <string>

#include "base/outcome.h"
#include "database/database.h"

namespace db {

// create_folder: a new folder with a fresh id, stored as given (the name is
// neither trimmed nor checked).
ov::Outcome<Folder> create_folder_record(Database& database, std::string name, std::optional<std::string> parent_id,
                                         std::optional<std::string> icon, std::optional<std::string> color);

}  // namespace db
