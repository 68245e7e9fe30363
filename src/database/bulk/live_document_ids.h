// Which of the selected notes are live (not in the trash), on a connection the
// caller already holds.
#pragma once

#include <string>
#include <vector>

#include "database/core/connection.h"

namespace db {

// The ids of live notes among `ids`, in the order the engine returns them;
// ids of trashed notes and ids that name no note are left out.
StorageResult<std::vector<std::string>> select_live_document_ids(Connection& conn, const std::vector<std::string>& ids);

}  // namespace db
