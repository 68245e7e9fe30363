// The check made before filing notes in a folder, on the caller's locked
// connection.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/core/connection.h"

namespace db {

// Nothing when a folder has the id; otherwise "That folder no longer exists.",
// or "Failed to look up folder: " and the cause.
ov::Outcome<void> require_folder(Connection& conn, std::string_view folder_id);

}  // namespace db
