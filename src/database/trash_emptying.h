// Emptying the trash: every note in it deleted for good, with the rows the
// foreign keys delete with a note.
#pragma once

#include <cstdint>
#include <optional>

#include "database/core/connection.h"

namespace db {

// Deletes every note in the trash as "DELETE FROM documents WHERE deleted_at
// IS NOT NULL" does with the foreign keys on (their cascades included, and
// failing as it fails), and answers the number of notes deleted. Within a
// transaction of the caller's, it is that plain statement.
StorageResult<std::uint64_t> empty_trash_rows(Connection& conn);

}  // namespace db
