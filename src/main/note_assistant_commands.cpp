/*
 * Reads the note's `id` from the call and hands it to the assistant with the database; a call
 * without a usable id ends before that.
 */
#include "assistant/note_assistant.h"
#include "base/try.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> summarize_document(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(assistant::run_summarize_document(c.db(), id));
}

ov::Outcome<std::string> suggest_document_tags(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(assistant::run_suggest_document_tags(c.db(), id));
}

}  // namespace app::commands
