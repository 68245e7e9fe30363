/*
 * Builds a prompt from the stored blocks of one note, sends it to the chat model and hands back
 * the reply, as text for a summary or as parsed tags. Both runs take the same path: settings, then
 * note, then the check for text, then the prompt and the request. A failure returns early, so no
 * request goes out unless the settings and the note were read and the note has text.
 */
#include "assistant/note_assistant.h"

#include "assistant/tag_parser.h"
#include "model_server/agent_settings.h"
#include "model_server/model_client.h"
#include "text/ellipsis.h"
#include "text/whitespace.h"

namespace assistant {
namespace {

// These limits apply to the note's text alone; the title and the "# " before it come on top.
constexpr std::size_t kSummaryChars = 12000;
constexpr std::size_t kTagChars = 6000;

constexpr std::string_view kSummaryInstruction =
    "You summarize a single note for its author. Reply with 3-5 short bullet points, then one sentence naming the "
    "main open question. No preamble, no headings, no code fences.";
constexpr std::string_view kTagInstruction =
    "Suggest tags for a note. Reply with 3-6 lowercase tags of one or two words, separated by commas. No numbering, "
    "no explanation, no hashtags.";

// The settings, then the note: the first failure's message.
ov::Outcome<std::pair<model_server::AgentSettings, NoteText>> settings_and_note(db::Database& database,
                                                                                std::string_view id) {
  // Settings are read first, so unreadable settings are reported even when the note does not
  // exist.
  auto settings = model_server::read_agent_settings(database);
  if (!settings) return ov::prefixed_failure("Failed to read agent settings: ", settings.error());
  auto note = load_document_title_and_text(database, id);
  if (!note) return std::unexpected(std::move(note.error()));
  return std::pair{std::move(*settings), std::move(*note)};
}

}  // namespace

ov::Outcome<NoteText> load_document_title_and_text(db::Database& database, std::string_view id) {
  auto document = database.get_document(id);
  if (!document) return ov::prefixed_failure("Failed to get document: ", document.error());
  // There are two levels: the outcome fails when the lookup does, while a successful outcome with
  // nothing in it means no such document.
  if (!*document) return std::unexpected("Document not found");
  auto blocks = database.load_blocks(id);
  if (!blocks) return ov::prefixed_failure("Failed to get blocks: ", blocks.error());
  NoteText note{std::move((*document)->title), {}};
  for (const db::Block& block : *blocks) {
    const std::string_view content = text::trim(block.content);
    if (content.empty()) continue;
    // The line feed goes in only ahead of a later piece, so skipped blocks leave no empty lines:
    // "First", "", "Second" gives "First\nSecond".
    if (!note.text.empty()) note.text += '\n';
    note.text += content;
  }
  return note;
}

std::vector<model_server::ChatMessage> build_note_prompt(std::string_view instruction, const NoteText& note,
                                                         std::size_t max_chars) {
  return {{"system", std::string(instruction)},
          {"user", "# " + note.title + "\n\n" + text::truncate_chars(note.text, max_chars)}};
}

std::vector<model_server::ChatMessage> build_summary_prompt(const NoteText& note) {
  return build_note_prompt(kSummaryInstruction, note, kSummaryChars);
}

std::vector<model_server::ChatMessage> build_tag_prompt(const NoteText& note) {
  return build_note_prompt(kTagInstruction, note, kTagChars);
}

ov::Outcome<std::string> run_summarize_document(db::Database& database, std::string_view id) {
  auto found = settings_and_note(database, id);
  if (!found) return std::unexpected(std::move(found.error()));
  // Both names refer into `found`, which therefore has to outlive the request.
  const auto& [settings, note] = *found;
  if (text::is_blank(note.text)) return std::unexpected("This note has no text to summarize yet.");
  return model_server::request_chat_completion(settings, build_summary_prompt(note));
}

ov::Outcome<std::vector<std::string>> run_suggest_document_tags(db::Database& database, std::string_view id) {
  auto found = settings_and_note(database, id);
  if (!found) return std::unexpected(std::move(found.error()));
  const auto& [settings, note] = *found;
  // Unlike the summary, this is a success with an empty list, so the caller sees no error.
  if (text::is_blank(note.text)) return std::vector<std::string>();
  auto reply = model_server::request_chat_completion(settings, build_tag_prompt(note));
  if (!reply) return std::unexpected(std::move(reply.error()));
  return parse_suggested_tags(*reply);
}

}  // namespace assistant
