// A note made from a wiki link that names no note yet: checked title, empty
// root note with one empty text block, and the link row from the source. The
// steps lock one by one; neither note's links are rebuilt and no writing
// activity is recorded.
#include <string>

#include "base/format.h"
#include "base/outcome.h"
#include "database/database.h"
#include "text/clock.h"
#include "text/utf8.h"
#include "text/uuid.h"
#include "text/whitespace.h"

namespace db {
namespace {

constexpr std::size_t kMaxTitleChars = 200;

}  // namespace

ov::Outcome<Document> Database::create_note_from_link(std::string_view source_id, std::string_view title) {
  const std::string_view name = text::trim(title);
  if (name.empty()) return std::unexpected(std::string("A note needs a title."));
  if (text::count_scalars(name) > kMaxTitleChars) {
    return std::unexpected(std::string("That title is too long (200 characters max)."));
  }
  if (name.find_first_of("[]\n\r") != std::string_view::npos) {
    return std::unexpected(std::string("That title cannot contain [ ] or line breaks."));
  }
  auto existing = find_document_by_title_or_alias(name);
  if (!existing) return ov::prefixed_failure("Failed to check the title: ", existing.error());
  if (*existing) return std::unexpected(ov::format("A note named '{}' already exists.", name));

  Document note;
  note.id = text::new_uuid();
  note.title = std::string(name);
  note.created_at = text::now_rfc3339();
  note.updated_at = note.created_at;
  if (auto inserted = insert_document(note); !inserted)
    return ov::prefixed_failure("Failed to create the note: ", inserted.error());

  Block first;
  first.id = text::new_uuid();
  first.document_id = note.id;
  first.block_type = "text";
  if (auto inserted = insert_block(first); !inserted) {
    return ov::prefixed_failure("Failed to create the first block: ", inserted.error());
  }
  if (auto linked = add_link(source_id, note.id); !linked)
    return ov::prefixed_failure("Failed to link the new note: ", linked.error());
  return note;
}

}  // namespace db
