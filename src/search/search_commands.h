// Bodies of the search, backlink and mention commands: each calls its
// operation and answers its value or the final message text.
//
//   search_notes            query                               list of SearchHit
//   search_documents        query                               list of Document
//   get_backlinks           documentId                          list of NoteSnippet
//   get_unlinked_mentions   documentId                          list of NoteSnippet
//   link_unlinked_mention   sourceDocumentId, targetDocumentId  bool
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "search/search_records.h"

namespace search {

ov::Outcome<std::vector<SearchHit>> search_notes_command(db::Database& db, std::string_view query);
ov::Outcome<std::vector<db::Document>> search_documents_command(db::Database& db, std::string_view query);
ov::Outcome<std::vector<NoteSnippet>> get_backlinks_command(db::Database& db, std::string_view document_id);
ov::Outcome<std::vector<NoteSnippet>> get_unlinked_mentions_command(db::Database& db, std::string_view document_id);
// The conversion, then (when a block changed) the source note's link
// rebuild; a rebuild failure answers the rebuild's own message and the
// changed block stays.
ov::Outcome<bool> link_unlinked_mention_command(db::Database& db, std::string_view source_id,
                                                std::string_view target_id);

}  // namespace search
