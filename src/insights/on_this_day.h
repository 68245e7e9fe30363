// The live notes created on a month and day of any year (this year's too),
// by the UTC date of `created_at`, oldest first.
#pragma once

#include <cstdint>
#include <vector>

#include "database/database.h"

namespace insights {

// A month outside 1..12 or a day outside 1..31 answers nothing without a read.
db::StorageResult<std::vector<db::Document>> list_notes_created_on(db::Database& database, std::uint32_t month,
                                                                   std::uint32_t day);

}  // namespace insights
