// The documents of a note search: each hit's note read afresh by id, in hit
// order. The search and each read hold the lock separately, so a note deleted
// in between is skipped and one trashed in between is still answered.
#include "base/try.h"
#include "database/database.h"
#include "search/search_records.h"

namespace db {

StorageResult<std::vector<Document>> Database::search_documents(std::string_view query) {
  OV_TRY(const auto hits, search_notes(query));
  std::vector<Document> documents;
  documents.reserve(hits.size());
  for (const search::SearchHit& hit : hits) {
    OV_TRY(auto document, get_document(hit.id));
    if (document) documents.push_back(std::move(*document));
  }
  return documents;
}

}  // namespace db
