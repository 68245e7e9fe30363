/*
 * Runs the database's search, backlink and mention operations and gives their errors a prefix that
 * names the failed action. Reads are a single call each, while linking a mention goes on to derive
 * the source note's links again.
 */
#include "search/search_commands.h"

#include "base/outcome.h"
#include "database/links.h"

namespace search {

ov::Outcome<std::vector<SearchHit>> search_notes_command(db::Database& db, std::string_view query) {
  return ov::with_prefix("Failed to search: ", db.search_notes(query));
}

ov::Outcome<std::vector<db::Document>> search_documents_command(db::Database& db, std::string_view query) {
  return ov::with_prefix("Failed to search documents: ", db.search_documents(query));
}

ov::Outcome<std::vector<NoteSnippet>> get_backlinks_command(db::Database& db, std::string_view document_id) {
  return ov::with_prefix("Failed to get backlinks: ", db.list_backlinks(document_id));
}

ov::Outcome<std::vector<NoteSnippet>> get_unlinked_mentions_command(db::Database& db, std::string_view document_id) {
  return ov::with_prefix("Failed to find unlinked mentions: ", db.list_unlinked_mentions(document_id));
}

ov::Outcome<bool> link_unlinked_mention_command(db::Database& db, std::string_view source_id,
                                                std::string_view target_id) {
  auto converted = ov::with_prefix("Failed to link that mention: ", db.convert_mention_to_link(source_id, target_id));
  // Returns a failure and a plain false alike: if no block changed, there is nothing to derive
  // again.
  if (!converted || !*converted) return converted;
  // Only the source is rebuilt, since link rows are derived per source note.
  if (auto rebuilt = db::rebuild_document_links(db, source_id); !rebuilt) return std::unexpected(rebuilt.error());
  return true;
}

}  // namespace search
