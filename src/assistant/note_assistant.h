// The chat model asked about one note: a short summary of it, or tags for
// it. Nothing is stored; what becomes of the answer is up to the caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "model_server/wire_records.h"

namespace assistant {

struct NoteText {
  std::string title;  // as stored
  std::string text;   // the blocks' texts, each trimmed, empty ones left out, one line feed between
};

// A note is found also in the trash.
ov::Outcome<NoteText> load_document_title_and_text(db::Database& database, std::string_view id);

// The fixed instruction, then "# " and the title, two line feeds and the text
// cut to `max_chars` characters.
std::vector<model_server::ChatMessage> build_note_prompt(std::string_view instruction, const NoteText& note,
                                                         std::size_t max_chars);
std::vector<model_server::ChatMessage> build_summary_prompt(const NoteText& note);
std::vector<model_server::ChatMessage> build_tag_prompt(const NoteText& note);

// The model's reply as it is, trimmed.
ov::Outcome<std::string> run_summarize_document(db::Database& database, std::string_view id);
// No request for a note without text: no tags.
ov::Outcome<std::vector<std::string>> run_suggest_document_tags(db::Database& database, std::string_view id);

}  // namespace assistant
