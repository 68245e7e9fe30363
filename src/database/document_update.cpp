#include "database/document_update.h"

#include "base/outcome.h"
#include "base/try.h"
#include "database/link_keys.h"
#include "database/links.h"
#include "database/note_aliases.h"
#include "database/note_properties.h"
#include "database/note_titles.h"
#include "database/rewrite_steps.h"
#include "database/wikilink_rewrite.h"
#include "database/writing_activity.h"
#include "text/clock.h"
#include "text/whitespace.h"

namespace db {
namespace {

constexpr std::string_view kRenameFailed = "Failed to update links after rename: ";

template <class T>
void lay_over(T& field, const std::optional<T>& given) {
  if (given) field = *given;
}

}  // namespace

ov::Outcome<void> apply_document_update(Database& database, std::string_view id, const DocumentUpdate& update) {
  // Whether the links were rebuilt with the change.
  auto relinked = database.locked([&](Connection& conn) -> ov::Outcome<bool> {
    // The write lock is taken before the note is read, so what is read is
    // what the change is laid over.
    auto transaction = Transaction::begin_immediate(conn);
    if (!transaction) return ov::prefixed_failure("Failed to get document: ", transaction.error());
    auto stored = query_document(conn, id);
    if (!stored) return ov::prefixed_failure("Failed to get document: ", stored.error());
    if (!*stored) return std::unexpected(std::string("Document not found"));
    Document note = std::move(**stored);
    const std::string old_title = note.title;
    const std::vector<std::string> stored_aliases = note.aliases;

    lay_over(note.title, update.title);
    lay_over(note.content, update.content);
    if (update.folder_id) note.folder_id = *update.folder_id;
    lay_over(note.tags, update.tags);
    lay_over(note.is_favorite, update.is_favorite);
    lay_over(note.is_daily, update.is_daily);
    if (update.properties) {
      auto properties = validate_properties(*update.properties);
      if (!properties) return std::unexpected(std::move(properties.error()));
      note.properties = std::move(*properties);
    }
    if (update.aliases) {
      auto aliases = normalize_aliases(*update.aliases);
      if (!aliases) return std::unexpected(std::move(aliases.error()));
      note.aliases = std::move(*aliases);
    }

    // The links that spell the old title are re-pointed only when they meant
    // this note. Which note a name means is read before the write: when the
    // old name answers another live note (a namesake stored earlier, or this
    // note being in the trash), its links are that note's and stay as they are.
    bool repoint_links = false;
    if (note.title != old_title) {
      auto meant = find_note_answering(conn, text::trim(old_title));
      if (!meant) return ov::prefixed_failure(kRenameFailed, meant.error());
      repoint_links = !*meant || **meant == note.id;
    }

    // The texts the note answered to, read before the write when a change of
    // title or aliases may make other notes' links mean another note.
    const bool renamed = note.title != old_title || (update.aliases && note.aliases != stored_aliases);
    std::vector<std::string> answered;
    const std::string ids[] = {note.id};
    if (renamed) {
      auto keys = answer_keys_on(conn, ids);
      if (!keys) return ov::prefixed_failure(kRenameFailed, keys.error());
      answered = std::move(*keys);
    }

    note.updated_at = text::now_rfc3339();
    if (auto written = write_document_row(conn, note); !written) {
      return ov::prefixed_failure("Failed to update document: ", written.error());
    }

    // A change of title or aliases commits with all of its upkeep: the note
    // answering to a new name while the links still spell the old one is
    // never in the file, whatever stops the program. A change of other
    // fields commits its write first, so that a failed link rebuild leaves
    // the saved text standing.
    if (renamed) {
      if (repoint_links) OV_CHECK(rewrite_wikilinks_and_relink(conn, old_title, note.title, kRenameFailed));
      OV_CHECK(rebuild_links_in_transaction(conn, note.id));
      OV_CHECK(relink_notes_naming_in_transaction(conn, ids, answered));
    }
    if (auto committed = transaction->commit(); !committed) {
      return ov::prefixed_failure(renamed ? kRenameFailed : "Failed to update document: ", committed.error());
    }
    return renamed;
  });
  if (!relinked) return std::unexpected(std::move(relinked.error()));
  if (!*relinked) OV_CHECK(rebuild_document_links(database, id));

  log_writing_activity_today(database, id);
  return {};
}

}  // namespace db
