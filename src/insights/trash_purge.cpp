/*
 * Deletes the documents that have lain in the trash past a cutoff. The trashed rows are read under
 * one lock, filtered by `select_expired_trash_ids`, and then deleted one at a time through the
 * database. Times are compared here as parsed instants, not as text in SQL, so stamps written with
 * different offsets still compare rightly.
 */
#include "insights/trash_purge.h"

#include <chrono>

#include "base/try.h"

namespace insights {

std::vector<std::string> select_expired_trash_ids(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& rows, text::TimePoint cutoff) {
  std::vector<std::string> expired;
  for (const auto& [id, deleted_at] : rows) {
    if (!deleted_at) continue;
    const auto at = text::parse_rfc3339(*deleted_at);
    if (at && *at <= cutoff) expired.push_back(id);
  }
  return expired;
}

db::StorageResult<std::uint64_t> purge_trash_older_than(db::Database& database, std::int64_t days,
                                                        text::TimePoint now) {
  OV_TRY(const auto rows, database.locked([](db::Connection& conn) {
    return conn.query("SELECT id, deleted_at FROM documents WHERE deleted_at IS NOT NULL", {},
                      [](const db::Row& row) -> db::StorageResult<std::pair<std::string, std::optional<std::string>>> {
                        std::pair<std::string, std::optional<std::string>> r;
                        OV_TRY(r.first, row.text(0));
                        OV_TRY(r.second, row.optional_text(1));
                        return r;
                      });
  }));
  if (days < 1 || days > MAX_PURGE_DAYS) return 0;
  // The range check above keeps this product small: 30 days give 2,592,000 seconds.
  const text::TimePoint cutoff = now - std::chrono::seconds{days * 86'400};
  const std::vector<std::string> expired = select_expired_trash_ids(rows, cutoff);
  for (const std::string& id : expired) OV_CHECK(database.delete_document(id));
  return expired.size();
}

}  // namespace insights
