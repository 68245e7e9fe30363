/*
 * Fetches one note and then its blocks from the database and renders them under a plain title
 * line, stopping at the first read that fails or finds no note.
 */
#include "markdown/document_export.h"

#include "base/try.h"
#include "markdown/note_markdown.h"

namespace markdown {

ov::Outcome<std::string> export_document_markdown(db::Database& database, std::string_view id) {
  OV_TRY(const auto note, ov::with_prefix("Failed to get document: ", database.get_document(id)));
  if (!note) return std::unexpected(std::string("Document not found"));
  OV_TRY(const auto blocks, ov::with_prefix("Failed to get blocks: ", database.load_blocks(id)));
  return render_note_markdown(*note, blocks, Head::TitleLine);
}

}  // namespace markdown
