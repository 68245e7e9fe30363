/*
 * Turns the arguments of a note command into a storage call, and what that returns into the JSON
 * text of the answer. Arguments are read in order and the first bad one ends the call, so the
 * database is untouched by a call that is refused for its arguments. Some storage errors get their
 * prefix here through `ov::with_prefix`; the rest go on with the wording of the function called.
 */
#include "base/try.h"
#include "database/create_document.h"
#include "database/document_update.h"
#include "database/relinked_edits.h"
#include "json/record_reader.h"
#include "json/writer.h"
#include "main/command_bodies.h"
#include "text/clock.h"

namespace app::commands {
namespace {

// A calendar day written YYYY-MM-DD.
json::Result<text::CivilDate> read_day(const json::Value& value) {
  // A value that is not a string keeps the reader's own type error: 17 gives "invalid type:
  // integer `17`, expected a string". A string that names no day, such as "2026-02-30", gets the
  // message built below.
  auto written = json::from_value<std::string>(value);
  if (!written) return std::unexpected(std::move(written.error()));
  if (auto day = text::parse_day(*written)) return *day;
  std::string shown;
  // `write_string` supplies the quotes seen in the message, so none are added when the text is
  // joined.
  json::write_string(shown, *written);
  return std::unexpected(json::Error{"invalid value: string " + shown + ", expected a day written YYYY-MM-DD", 0, 0});
}

}  // namespace

// Returns its text without `reply`, because the rows are already written as JSON.
ov::Outcome<std::string> list_documents(const CommandContext& c) {
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  // At most this many notes, the first of the list: a screen asks for the
  // rows it shows first before the whole list, which takes far longer to
  // send and read.
  OV_TRY(auto limit, c.args.optional_count("limit"));
  // The whole vault can be listed: the answer is written from the rows as
  // they are read.
  std::string answer;
  // A failure leaves here with the error, so a half-written list is dropped and not sent.
  OV_CHECK(ov::with_prefix("Failed to list documents: ", c.db().write_documents_json(answer, folder_id, limit)));
  return answer;
}

ov::Outcome<std::string> get_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to get document: ", c.db().get_document(id)));
}

ov::Outcome<std::string> create_document(const CommandContext& c) {
  OV_TRY(auto title, c.args.text("title"));
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  OV_TRY(auto template_id, c.args.text("templateId"));
  // The day a daily note is made for; absent or null: today.
  OV_TRY(auto day, c.args.optional_record("day", read_day));
  // The clock is passed as a function, not as a time read here.
  return reply(db::create_document_from_template(c.db(), std::move(title), folder_id, template_id, text::now, day));
}

ov::Outcome<std::string> update_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  // All fields are read before the update is applied, so a mistyped `isDaily` leaves the title and
  // tags unwritten too.
  db::DocumentUpdate update;
  OV_TRY(update.title, c.args.optional_text("title"));
  OV_TRY(update.content, c.args.optional_text("content"));
  OV_TRY(update.folder_id, c.args.optional_text("folderId"));
  OV_TRY(update.tags, c.args.optional_text_list("tags"));
  OV_TRY(update.is_favorite, c.args.optional_boolean("isFavorite"));
  OV_TRY(update.is_daily, c.args.optional_boolean("isDaily"));
  OV_TRY(update.properties, c.args.optional_value("properties"));
  OV_TRY(update.aliases, c.args.optional_text_list("aliases"));
  return reply(db::apply_document_update(c.db(), id, update));
}

// Deletes without a stop in the trash; deleting the same id twice succeeds both times.
ov::Outcome<std::string> delete_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete document: ", c.db().delete_document(id)));
}

ov::Outcome<std::string> create_note_from_link(const CommandContext& c) {
  OV_TRY(auto source_id, c.args.text("sourceId"));
  OV_TRY(auto title, c.args.text("title"));
  return reply(db::create_note_from_link_and_relink(c.db(), source_id, title));
}

// A `folderId` that is absent or null moves the note to the root.
ov::Outcome<std::string> move_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  return reply(c.db().move_document(id, folder_id));
}

ov::Outcome<std::string> duplicate_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::duplicate_document_and_relink(c.db(), id));
}

ov::Outcome<std::string> split_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto block_id, c.args.text("blockId"));
  OV_TRY(auto keep_link, c.args.optional_boolean("keepLink"));
  // Absent or null keeps a link to the new note in the split one.
  return reply(db::split_document_and_relink(c.db(), id, block_id, keep_link.value_or(true)));
}

// The source ends in the trash and the answer is the target note.
ov::Outcome<std::string> merge_documents(const CommandContext& c) {
  OV_TRY(auto source_id, c.args.text("sourceId"));
  OV_TRY(auto target_id, c.args.text("targetId"));
  return reply(db::merge_documents_and_relink(c.db(), source_id, target_id));
}

// The prefix of a storage failure, "Failed to move document to the trash: ", comes from the
// function called.
ov::Outcome<std::string> trash_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::trash_document_and_relink(c.db(), id));
}

ov::Outcome<std::string> list_trashed_documents(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to list the trash: ", c.db().list_trashed_documents()));
}

ov::Outcome<std::string> empty_trash(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to empty the trash: ", c.db().empty_trash()));
}

ov::Outcome<std::string> restore_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(db::restore_document_and_relink(c.db(), id));
}

}  // namespace app::commands
