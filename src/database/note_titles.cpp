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

}  // namespace db
