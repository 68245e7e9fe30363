// The link rebuild: a note's outgoing rows of `links`, derived from the wiki
// links and mentions in its blocks' text.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "database/database.h"

namespace db {

// Replaces the note's outgoing links with those its blocks give now. The
// error is the final message text.
std::expected<void, std::string> rebuild_document_links(Database& database, std::string_view document_id);

}  // namespace db
