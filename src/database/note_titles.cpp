#include "database/note_titles.h"

#include "base/try.h"
#include "text/whitespace.h"

namespace db {

StorageResult<LinkTitle> read_link_title(Connection& conn, std::string_view document_id) {
  OV_TRY(auto stored, conn.query_optional("SELECT title FROM documents WHERE id = ?1", {document_id},
                                          [](const Row& row) { return row.text(0); }));
  LinkTitle title;
  title.stored = stored.value_or("");
  title.link = std::string(text::trim(title.stored));
  title.wiki = "[[" + title.link + "]]";
  return title;
}

StorageResult<NoteRef> map_note_ref(const Row& row) {
  NoteRef ref;
  OV_TRY(ref.id, row.text(0));
  OV_TRY(ref.title, row.text(1));
  return ref;
}

StorageResult<std::unordered_map<std::string, std::string>> read_live_titles(Connection& conn,
                                                                             std::span<const std::string> ids) {
  std::unordered_map<std::string, std::string> titles;
  for (const std::string& id : ids) {
    OV_TRY(auto title, conn.query_optional("SELECT title FROM documents WHERE id = ?1 AND deleted_at IS NULL",
                                           {std::string_view(id)}, [](const Row& row) { return row.text(0); }));
    if (title) titles.insert_or_assign(id, std::move(*title));
  }
  return titles;
}

StorageResult<std::optional<std::string>> find_note_answering(Connection& conn, std::string_view name) {
  // Title matches win over alias matches, so the title is asked first. Both
  // are lookups: the title through the index on lower(title), the aliases
  // through their lookup table (schema.cpp), which holds each alias under
  // lower() as well; lower() folds A-Z only. Among equal matches the note
  // stored first wins.
  auto by_title = conn.query_optional(
      "SELECT id FROM documents WHERE deleted_at IS NULL AND lower(title) = lower(?1) ORDER BY rowid LIMIT 1", {name},
      [](const Row& row) { return row.text(0); });
  if (!by_title || *by_title) return by_title;
  return conn.query_optional(
      "SELECT d.id FROM document_alias_keys k JOIN documents d ON d.id = k.document_id "
      "WHERE k.alias_key = lower(?1) AND d.deleted_at IS NULL ORDER BY d.rowid LIMIT 1",
      {name}, [](const Row& row) { return row.text(0); });
}

}  // namespace db
