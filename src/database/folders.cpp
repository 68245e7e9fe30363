// The folder store: insert, list one level, delete, and filing a note.
#include "base/format.h"
#include "base/outcome.h"
#include "base/try.h"
#include "database/database.h"
#include "database/folder_lookup.h"
#include "text/clock.h"

namespace db {

// The parent is not looked up first; the table's foreign key refuses an unknown one, and that
// storage error goes back to the caller.
StorageResult<void> Database::insert_folder(const Folder& f) {
  return locked([&](Connection& conn) {
    return conn.run(
        "INSERT INTO folders (id, name, parent_id, icon, color, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        {f.id, f.name, param(f.parent_id), param(f.icon), param(f.color), f.created_at});
  });
}

StorageResult<std::vector<Folder>> Database::list_folders(const std::optional<std::string>& parent_id) {
  return locked([&](Connection& conn) {
    if (parent_id) {
      return conn.query(ov::format("SELECT {} FROM folders WHERE parent_id = ?1", FOLDER_COLUMNS), {*parent_id},
                        map_folder_row);
    }
    // A comparison with NULL is not true in SQL, so the top level needs IS NULL instead of a bound
    // parameter.
    return conn.query(ov::format("SELECT {} FROM folders WHERE parent_id IS NULL", FOLDER_COLUMNS), {}, map_folder_row);
  });
}

// An id that matches no folder counts as success.
StorageResult<void> Database::delete_folder(std::string_view id) {
  return locked([&](Connection& conn) { return conn.run("DELETE FROM folders WHERE id = ?1", {id}); });
}

ov::Outcome<void> require_folder(Connection& conn, std::string_view folder_id) {
  auto found = conn.query_optional("SELECT 1 FROM folders WHERE id = ?1", {folder_id},
                                   [](const Row& row) { return row.int64(0); });
  // The outer result tells whether the query ran, the inner one whether it found a row, and each
  // has its own message.
  if (!found) return ov::prefixed_failure("Failed to look up folder: ", found.error());
  if (!*found) return std::unexpected(std::string("That folder no longer exists."));
  return {};
}

ov::Outcome<void> Database::move_document(std::string_view document_id, const std::optional<std::string>& folder_id) {
  return locked([&](Connection& conn) -> ov::Outcome<void> {
    // The check and the UPDATE share one locked call, so other users of the lock can't delete the
    // folder in between. No folder id means unfiling, which needs no check.
    if (folder_id) OV_CHECK(require_folder(conn, *folder_id));
    const std::string now = text::now_rfc3339();
    // An unknown document id changes no row and still succeeds.
    auto moved = conn.run("UPDATE documents SET folder_id = ?2, updated_at = ?3 WHERE id = ?1",
                          {document_id, param(folder_id), now});
    if (!moved) return ov::prefixed_failure("Failed to move document: ", moved.error());
    return {};
  });
}

}  // namespace db
