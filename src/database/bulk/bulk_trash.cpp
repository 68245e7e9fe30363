// Moving many notes to the trash in one transaction.
#include "base/outcome.h"
#include "database/bulk/bulk_checks.h"
#include "database/bulk/bulk_transaction.h"
#include "database/database.h"
#include "text/clock.h"

namespace db {

ov::Outcome<std::int64_t> Database::bulk_trash_documents(const std::vector<std::string>& ids) {
  OV_TRY(const auto selected, check_bulk_ids(ids));
  // Read once for the whole call, so every note moved gets the same time; deleted_at and
  // updated_at are equal because both take ?2.
  const std::string now = text::now_rfc3339();
  auto count = locked([&](Connection& conn) {
    // Notes already in the trash are not selected, so they keep their first deleted_at and add
    // nothing to the count.
    return change_live_documents(conn, selected, [&](Connection& c, const std::string& id) {
      return c.execute("UPDATE documents SET deleted_at = ?2, updated_at = ?2 WHERE id = ?1", {id, now});
    });
  });
  if (!count) return ov::prefixed_failure("Failed to move the notes to the trash: ", count.error());
  return *count;
}

}  // namespace db
