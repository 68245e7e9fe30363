#include "database/relinked_edits.h"

#include "base/try.h"
#include "database/links.h"

namespace db {

ov::Outcome<Document> duplicate_document_and_relink(Database& database, std::string_view id) {
  OV_TRY(Document copy, ov::with_prefix("Failed to duplicate document: ", database.duplicate_document(id)));
  OV_CHECK(rebuild_document_links(database, copy.id));
  return copy;
}

ov::Outcome<SplitResult> split_document_and_relink(Database& database, std::string_view document_id,
                                                   std::string_view block_id, bool keep_link) {
  OV_TRY(SplitResult result, database.split_document(document_id, block_id, keep_link));
  OV_CHECK(rebuild_document_links(database, result.source.id));
  OV_CHECK(rebuild_document_links(database, result.created.id));
  return result;
}

ov::Outcome<Document> merge_documents_and_relink(Database& database, std::string_view source_id,
                                                 std::string_view target_id) {
  OV_TRY(Document merged, database.merge_documents(source_id, target_id));
  OV_CHECK(rebuild_document_links(database, merged.id));
  return merged;
}

ov::Outcome<Document> restore_version_and_relink(Database& database, std::string_view version_id) {
  OV_TRY(Document restored, database.restore_document_version(version_id));
  OV_CHECK(rebuild_document_links(database, restored.id));
  return restored;
}

ov::Outcome<void> restore_document_and_relink(Database& database, std::string_view id) {
  OV_CHECK(ov::with_prefix("Failed to restore document: ", database.restore_document(id)));
  return rebuild_document_links(database, id);
}

ov::Outcome<bool> link_mention_and_relink(Database& database, std::string_view source_id, std::string_view target_id) {
  OV_TRY(const bool changed,
         ov::with_prefix("Failed to link that mention: ", database.convert_mention_to_link(source_id, target_id)));
  if (!changed) return false;
  OV_CHECK(rebuild_document_links(database, source_id));
  return true;
}

}  // namespace db
