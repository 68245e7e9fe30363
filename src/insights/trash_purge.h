// Deleting for good the notes that have been in the trash for a number of
// days or more; with each note go its blocks, attached tasks, link rows and
// versions (the schema's cascades).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/database.h"
#include "text/clock.h"

namespace insights {

inline constexpr std::int64_t DEFAULT_PURGE_DAYS = 30;
inline constexpr std::int64_t MAX_PURGE_DAYS = 3650;

// The ids, in row order, whose `deleted_at` is an RFC 3339 time (any offset)
// at or before `cutoff`; a time that does not parse is never expired.
std::vector<std::string> select_expired_trash_ids(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& rows, text::TimePoint cutoff);

// Deletes the notes trashed at least `days` (1..3650; any other value deletes
// nothing) before the instant `now`; how many. The deletions lock one by one,
// so those done before a failure stay done.
db::StorageResult<std::uint64_t> purge_trash_older_than(db::Database& database, std::int64_t days, text::TimePoint now);

}  // namespace insights
