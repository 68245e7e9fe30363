// Filing many notes into one folder (or at the root) in one transaction.
#include "base/outcome.h"
#include "base/try.h"
#include "database/bulk/bulk_checks.h"
#include "database/bulk/bulk_transaction.h"
#include "database/database.h"
#include "database/folder_lookup.h"
#include "text/clock.h"

namespace db {

ov::Outcome<std::int64_t> Database::bulk_move_documents(const std::vector<std::string>& ids,
                                                        const std::optional<std::string>& folder_id) {
  OV_TRY(const auto selected, check_bulk_ids(ids));
  const std::string now = text::now_rfc3339();
  // The folder check and the move hold the lock together, so the folder
  // cannot go in between.
  return locked([&](Connection& conn) -> ov::Outcome<std::int64_t> {
    if (folder_id) OV_CHECK(require_folder(conn, *folder_id));
    // A note already in that folder is written and counted too.
    auto count = change_live_documents(conn, selected, [&](Connection& c, const std::string& id) {
      return c.execute("UPDATE documents SET folder_id = ?2, updated_at = ?3 WHERE id = ?1",
                       {id, param(folder_id), now});
    });
    if (!count) return ov::prefixed_failure("Failed to move the notes: ", count.error());
    return *count;
  });
}

}  // namespace db
