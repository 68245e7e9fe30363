#include "database/version_commands.h"

#include "base/try.h"
#include "database/command_failure.h"
#include "database/links.h"

namespace db {

std::expected<std::optional<DocumentVersionSummary>, std::string> snapshot_document_command(
    Database& database, std::string_view id, const std::optional<std::string>& reason) {
  return with_prefix("Failed to save a version: ",
                     database.snapshot_document(id, reason ? std::string_view(*reason) : std::string_view("edit")));
}

std::expected<std::vector<DocumentVersionSummary>, std::string> list_document_versions_command(
    Database& database, std::string_view document_id) {
  return with_prefix("Failed to list versions: ", database.list_document_versions(document_id));
}

std::expected<Document, std::string> restore_document_version_command(Database& database,
                                                                       std::string_view version_id) {
  OV_TRY(Document restored, database.restore_document_version(version_id));
  OV_CHECK(rebuild_document_links(database, restored.id));
  return restored;
}

std::expected<std::uint64_t, std::string> delete_document_version_command(Database& database,
                                                                          std::string_view version_id) {
  return with_prefix("Failed to delete that version: ", database.delete_document_version(version_id));
}

}  // namespace db
