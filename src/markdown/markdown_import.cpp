/*
 * Turns a Markdown text into a note, stores it with its blocks, and then brings links up to date.
 * Reading is a separate step that touches no database, so the lock is taken only once the whole
 * note is in memory. Linking comes last because it works by the id of a note that is already
 * stored.
 */
#include "markdown/markdown_import.h"

#include "base/try.h"
#include "database/link_keys.h"
#include "database/links.h"
#include "database/note_aliases.h"
#include "database/rewrite_steps.h"
#include "json/writer.h"
#include "markdown/front_matter.h"
#include "text/case.h"
#include "text/clock.h"
#include "text/lines.h"
#include "text/uuid.h"
#include "text/whitespace.h"

namespace markdown {
namespace {}  // namespace

ImportedNote read_markdown_note(std::string_view title, std::string_view markdown) {
  ImportedNote note;
  // A text without CR LF is read as it is, not copied first.
  std::string with_line_feeds;
  std::string_view text = markdown;
  // `text` views the converted copy, so that string is declared outside the condition and must
  // live until the blocks, which own their content, are parsed.
  if (markdown.find("\r\n") != std::string_view::npos) text = with_line_feeds = ::text::with_line_feeds(markdown);
  note.blocks = parse_markdown_blocks(markdown_body(text));

  note.title = std::string(text::trim(title));
  if (!note.blocks.empty() && note.blocks.front().block_type == "heading1") {
    const std::string_view heading = text::trim(note.blocks.front().content);
    // With title "plan" and a first line "# Plan", the note is titled "Plan" and the heading block
    // is dropped, so the title doesn't appear twice. A different heading stays in the body.
    if (note.title.empty() ||
        (heading.size() == note.title.size() && text::equals_ignore_ascii_case(heading, note.title))) {
      note.title = std::string(heading);
      note.blocks.erase(note.blocks.begin());
    }
  }
  if (note.title.empty()) note.title = "Untitled";
  if (note.blocks.empty()) note.blocks.push_back({"text", "", json::Object{}});

  // The original text will do here, since the front-matter reader drops carriage returns itself.
  note.properties = front_matter_properties(markdown);
  // Refused aliases leave the list empty; they don't stop the import.
  if (auto aliases = db::normalize_aliases(front_matter_aliases(markdown))) note.aliases = std::move(*aliases);
  return note;
}

ov::Outcome<db::Document> import_markdown_note(db::Database& database, std::string_view title, std::string markdown,
                                               const std::optional<std::string>& folder_id) {
  ImportedNote read = read_markdown_note(title, markdown);
  // The blocks hold the text now: the file is let go before they are stored
  // (swapped out, as a string assigned an empty one keeps its room).
  std::string().swap(markdown);
  db::Document note;
  note.id = text::new_uuid();
  note.title = std::move(read.title);
  note.folder_id = folder_id;
  note.created_at = note.updated_at = text::now_rfc3339();
  note.properties = std::move(read.properties);
  note.aliases = std::move(read.aliases);

  auto stored = database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
    OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
    // The note's row goes in before the block rows that carry its id.
    OV_CHECK(db::insert_document_row(conn, note));
    std::int64_t position = 0;
    for (PendingBlock& block : read.blocks) {
      db::BlockRow row;
      row.id = text::new_uuid();
      row.block_type = std::move(block.block_type);
      row.content = std::move(block.content);
      // Positions run from 0 without gaps, in reading order.
      row.position = position++;
      row.props = json::to_text(block.props);
      OV_CHECK(db::insert_block_row(conn, note.id, row));
    }
    return transaction.commit();
  });
  if (!stored) return ov::prefixed_failure("Failed to import markdown: ", stored.error());
  return note;
}

ov::Outcome<db::Document> import_markdown_and_link(db::Database& database, std::string_view title, std::string markdown,
                                                   const std::optional<std::string>& folder_id) {
  OV_TRY(db::Document note, import_markdown_note(database, title, std::move(markdown), folder_id));
  // The note is already committed, so a failure in either link step returns an error while the
  // note remains.
  OV_CHECK(db::rebuild_document_links(database, note.id));
  const std::string ids[] = {note.id};
  OV_CHECK(db::relink_notes_naming(database, ids));
  return note;
}

}  // namespace markdown
