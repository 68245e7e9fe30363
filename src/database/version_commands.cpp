#include "database/version_commands.h"

#include "base/try.h"
#include "database/links.h"
#include "database/prefixed_failure.h"

namespace db {

std::expected<std::optional<DocumentVersionSummary>, std::string> snapshot_document_command(
    Database& database, std::string_view id, const std::optional<std::string>& reason) {
  auto stored = database.snapshot_document(id, reason ? std::string_view(*reason) : std::string_view("edit"));
  if (!stored) return prefixed_failure("Failed to save a version: ", stored.error());
  return std::move(*stored);
}

std::expected<std::vector<DocumentVersionSummary>, std::string> list_document_versions_command(
    Database& database, std::string_view document_id) {
  auto versions = database.list_document_versions(document_id);
  if (!versions) return prefixed_failure("Failed to list versions: ", versions.error());
  return std::move(*versions);
}

std::expected<Document, std::string> restore_document_version_command(Database& database,
                                                                       std::string_view version_id) {
  OV_TRY(Document restored, database.restore_document_version(version_id));
  OV_CHECK(rebuild_document_links(database, restored.id));
  return restored;
}

std::expected<std::uint64_t, std::string> delete_document_version_command(Database& database,
                                                                          std::string_view version_id) {
  auto deleted = database.delete_document_version(version_id);
  if (!deleted) return prefixed_failure("Failed to delete that version: ", deleted.error());
  return *deleted;
}

}  // namespace db
