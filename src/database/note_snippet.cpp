/*
 * Writes the record's id, title and snippet to `out` as one JSON object.
 */
#include "database/note_snippet.h"

#include "json/writer.h"

namespace db {

void write_json(std::string& out, const NoteSnippet& snippet) {
  json::ObjectWriter(out).field("id", snippet.id).field("title", snippet.title).field("snippet", snippet.snippet).end();
}

}  // namespace db
