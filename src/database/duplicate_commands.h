// The command body of `duplicate_document`: the record or the final message.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "database/database.h"

namespace db {

// The copy, then its link rebuild (whose message answers when it fails; the
// copy stays).
std::expected<Document, std::string> duplicate_document_command(Database& database, std::string_view id);

}  // namespace db
