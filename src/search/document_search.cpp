/*
 * Turns the hits of a note search into full documents with one read per hit. The first storage
 * error ends the call, whereas a missing note merely shortens the answer.
 */
#include "search/document_search.h"

#include "base/try.h"
#include "search/note_search.h"

namespace search {

db::StorageResult<std::vector<db::Document>> search_documents(db::Database& database, std::string_view query) {
  OV_TRY(const auto hits, search_notes(database, query));
  std::vector<db::Document> documents;
  documents.reserve(hits.size());
  for (const SearchHit& hit : hits) {
    OV_TRY(auto document, database.get_document(hit.id));
    if (document) documents.push_back(std::move(*document));
  }
  return documents;
}

}  // namespace search
