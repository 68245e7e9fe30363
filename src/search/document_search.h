// The documents of a note search: each hit's note read afresh by id, in hit
// order. The search and each read hold the lock separately, so a note deleted
// in between is skipped and one trashed in between is still answered.
#pragma once

#include <string_view>
#include <vector>

#include "database/database.h"

namespace search {

db::StorageResult<std::vector<db::Document>> search_documents(db::Database& database, std::string_view query);

}  // namespace search
