/*
 * Passes each call to one Database operation and puts a phrase before its failure text, so that
 * the error can be shown as it stands. Restoring differs: the database words its own failures, and
 * a second call then rebuilds the note's links.
 */
#include "database/version_commands.h"

#include "base/outcome.h"
#include "base/try.h"
#include "database/links.h"

namespace db {

ov::Outcome<std::optional<DocumentVersionSummary>> snapshot_document_command(Database& database, std::string_view id,
                                                                             const std::optional<std::string>& reason) {
  return ov::with_prefix("Failed to save a version: ",
                     database.snapshot_document(id, reason ? std::string_view(*reason) : std::string_view("edit")));
}

ov::Outcome<std::vector<DocumentVersionSummary>> list_document_versions_command(Database& database,
                                                                                std::string_view document_id) {
  return ov::with_prefix("Failed to list versions: ", database.list_document_versions(document_id));
}

ov::Outcome<Document> restore_document_version_command(Database& database, std::string_view version_id) {
  // No prefix is added, because the restore's failures already name the step that failed.
  OV_TRY(Document restored, database.restore_document_version(version_id));
  // The version id does not name the note, so its id comes from the restored record.
  OV_CHECK(rebuild_document_links(database, restored.id));
  return restored;
}

ov::Outcome<std::uint64_t> delete_document_version_command(Database& database, std::string_view version_id) {
  return ov::with_prefix("Failed to delete that version: ", database.delete_document_version(version_id));
}

}  // namespace db
