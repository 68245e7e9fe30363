// Bodies of the three bulk commands: each answers the count of notes it
// changed, or its command's prefix followed by the operation's message (rule
// sentences included).
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"

namespace db {

// bulk_tag_documents: "Failed to update tags: " + message.
ov::Outcome<std::int64_t> tag_documents_in_bulk(Database& database, const std::vector<std::string>& ids,
                                                std::string_view tag, bool add);

// bulk_move_documents: "Failed to move notes: " + message; no folder id files
// the notes at the root.
ov::Outcome<std::int64_t> move_documents_in_bulk(Database& database, const std::vector<std::string>& ids,
                                                 const std::optional<std::string>& folder_id);

// bulk_trash_documents: "Failed to trash notes: " + message.
ov::Outcome<std::int64_t> trash_documents_in_bulk(Database& database, const std::vector<std::string>& ids);

}  // namespace db
