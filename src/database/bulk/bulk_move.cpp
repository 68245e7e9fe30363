// Filing many notes into one folder (or at the root) in one transaction.
#include "database/bulk/bulk_checks.h"
#include "database/bulk/bulk_transaction.h"
#include "database/database.h"
#include "text/clock.h"

namespace db {

std::expected<std::int64_t, std::string> Database::bulk_move_documents(
    const std::vector<std::string>& ids, const std::optional<std::string>& folder_id) {
  OV_TRY(const auto selected, check_bulk_ids(ids));
  if (folder_id) {
    auto found = locked([&](Connection& conn) {
      return conn.query_optional("SELECT 1 FROM folders WHERE id = ?1", {*folder_id},
                                 [](const Row& row) { return row.int64(0); });
    });
    if (!found) return std::unexpected("Failed to look up folder: " + found.error().text());
    if (!*found) return std::unexpected(std::string("That folder no longer exists."));
  }
  const std::string now = text::now_rfc3339();
  auto count = locked([&](Connection& conn) {
    // A note already in that folder is written and counted too.
    return change_live_documents(conn, selected, [&](Connection& c, const std::string& id) {
      return c.execute("UPDATE documents SET folder_id = ?2, updated_at = ?3 WHERE id = ?1",
                       {id, param(folder_id), now});
    });
  });
  if (!count) return std::unexpected("Failed to move the notes: " + count.error().text());
  return *count;
}

}  // namespace db
