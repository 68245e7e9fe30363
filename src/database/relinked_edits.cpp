#include "database/relinked_edits.h"

#include "base/outcome.h"
#include "base/try.h"
#include "database/links.h"

namespace db {

ov::Outcome<SplitResult> split_document_and_relink(Database& database, std::string_view document_id,
                                                   std::string_view block_id, bool keep_link) {
  OV_TRY(SplitResult result, database.split_document(document_id, block_id, keep_link));
  OV_CHECK(rebuild_document_links(database, result.source.id));
  OV_CHECK(rebuild_document_links(database, result.created.id));
  return result;
}

ov::Outcome<SplitResult> split_document_command(Database& database, std::string_view document_id,
                                                std::string_view block_id, std::optional<bool> keep_link) {
  return split_document_and_relink(database, document_id, block_id, keep_link.value_or(true));
}

ov::Outcome<Document> merge_documents_command(Database& database, std::string_view source_id,
                                              std::string_view target_id) {
  OV_TRY(Document merged, database.merge_documents(source_id, target_id));
  OV_CHECK(rebuild_document_links(database, merged.id));
  return merged;
}

}  // namespace db
