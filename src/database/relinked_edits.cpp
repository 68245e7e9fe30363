/*
 * Pairs each note edit with the link work it calls for: the edit runs as one `Database` call, then
 * `rebuild_document_links` derives a changed note's own links from its text, then `relink_naming`
 * turns to the notes that name it. The edit goes first because the later steps read what it stored
 * and often need the id it returns. `OV_TRY` and `OV_CHECK` leave at the first failure, so a
 * failed edit triggers no link work.
 */
#include "database/relinked_edits.h"

#include "base/try.h"
#include "database/link_keys.h"
#include "database/links.h"

namespace db {
namespace {

// The texts a version's note answers to before the version is restored over
// it (the version may bring back another title); none for an unknown version.
ov::Outcome<std::vector<std::string>> answered_before_restore(Database& database, std::string_view version_id) {
  auto owner = database.locked([&](Connection& conn) {
    return conn.query_optional("SELECT document_id FROM document_versions WHERE id = ?1", {version_id},
                               [](const Row& row) { return row.text(0); });
  });
  // Two layers to unwrap: the outer one is a storage failure, the inner optional is empty when no
  // version has that id.
  if (!owner) return ov::prefixed_failure("Failed to load that version: ", owner.error());
  // An unknown version is not an error here, so that `restore_document_version` gets to refuse it
  // with its own message.
  if (!*owner) return std::vector<std::string>{};
  const std::string ids[] = {**owner};
  return ov::with_prefix("Failed to load that version: ", answer_keys(database, ids));
}

// The one note a name change concerns.
ov::Outcome<void> relink_naming(Database& database, const std::string& id,
                                const std::vector<std::string>& before = {}) {
  const std::string ids[] = {id};
  return relink_notes_naming(database, ids, before);
}

}  // namespace

ov::Outcome<Document> duplicate_document_and_relink(Database& database, std::string_view id) {
  OV_TRY(Document copy, ov::with_prefix("Failed to duplicate document: ", database.duplicate_document(id)));
  OV_CHECK(rebuild_document_links(database, copy.id));
  OV_CHECK(relink_naming(database, copy.id));
  return copy;
}

ov::Outcome<SplitResult> split_document_and_relink(Database& database, std::string_view document_id,
                                                   std::string_view block_id, bool keep_link) {
  OV_TRY(SplitResult result, database.split_document(document_id, block_id, keep_link));
  // Both halves are rebuilt since the split divides the text between them, but only the created
  // note brings a new name.
  OV_CHECK(rebuild_document_links(database, result.source.id));
  OV_CHECK(rebuild_document_links(database, result.created.id));
  OV_CHECK(relink_naming(database, result.created.id));
  return result;
}

ov::Outcome<Document> merge_documents_and_relink(Database& database, std::string_view source_id,
                                                 std::string_view target_id) {
  OV_TRY(Document merged, database.merge_documents(source_id, target_id));
  OV_CHECK(rebuild_document_links(database, merged.id));
  // The merged note went to the trash: links that meant it mean another note
  // answering to its title, or none.
  OV_CHECK(relink_naming(database, std::string(source_id)));
  return merged;
}

ov::Outcome<Document> restore_version_and_relink(Database& database, std::string_view version_id) {
  // Must be read before the restore overwrites the row. If a note now titled "Road map" goes back
  // to "Travel plan", links spelling [[Road map]] can only be found through this list, those
  // spelling [[Travel plan]] through the restored note.
  OV_TRY(const std::vector<std::string> before, answered_before_restore(database, version_id));
  OV_TRY(Document restored, database.restore_document_version(version_id));
  OV_CHECK(rebuild_document_links(database, restored.id));
  OV_CHECK(relink_naming(database, restored.id, before));
  return restored;
}

ov::Outcome<void> restore_document_and_relink(Database& database, std::string_view id) {
  OV_CHECK(ov::with_prefix("Failed to restore document: ", database.restore_document(id)));
  OV_CHECK(rebuild_document_links(database, id));
  return relink_naming(database, std::string(id));
}

ov::Outcome<void> trash_document_and_relink(Database& database, std::string_view id) {
  // The trashed note's own text is unchanged, so only the notes naming it are relinked.
  OV_CHECK(ov::with_prefix("Failed to move document to the trash: ", database.trash_document(id)));
  return relink_naming(database, std::string(id));
}

ov::Outcome<std::int64_t> bulk_trash_documents_and_relink(Database& database, const std::vector<std::string>& ids) {
  OV_TRY(const std::int64_t trashed, ov::with_prefix("Failed to trash notes: ", database.bulk_trash_documents(ids)));
  // One pass over the whole list, whatever the count in `trashed`.
  OV_CHECK(relink_notes_naming(database, ids));
  return trashed;
}

ov::Outcome<Document> create_note_from_link_and_relink(Database& database, std::string_view source_id,
                                                       std::string_view title) {
  OV_TRY(Document note, database.create_note_from_link(source_id, title));
  // The source gets no rebuild of its own here: it is reached as a note whose link names the new
  // title.
  OV_CHECK(relink_naming(database, note.id));
  return note;
}

ov::Outcome<bool> link_mention_and_relink(Database& database, std::string_view source_id, std::string_view target_id) {
  OV_TRY(const bool changed,
         ov::with_prefix("Failed to link that mention: ", database.convert_mention_to_link(source_id, target_id)));
  // Without a changed block the source's text gives the same links as before. The target keeps its
  // title either way, so `relink_naming` has no part here.
  if (!changed) return false;
  OV_CHECK(rebuild_document_links(database, source_id));
  return true;
}

}  // namespace db
