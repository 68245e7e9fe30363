// The command body of `duplicate_document`: the record or the final message.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "database/database.h"

namespace db {

// The copy, then its link rebuild (whose message answers when it fails; the
// copy stays).
ov::Outcome<Document> duplicate_document_command(Database& database, std::string_view id);

}  // namespace db
