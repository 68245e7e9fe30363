/*
 * Turns agent commands into calls on the agent store and the model tasks, and their results into
 * reply text. The handlers keep no state: the database and the arguments come from the context.
 * Arguments are read first, and OV_TRY leaves at the first one that fails, so a bad call does not
 * reach the database. Store errors get a prefix that says what was attempted; the two model tasks
 * pass their results on without one.
 */
#include "agents/agent_conversation.h"
#include "agents/agent_edits.h"
#include "agents/agent_store.h"
#include "agents/memory_extraction.h"
#include "base/try.h"
#include "main/command_bodies.h"
#include "text/whitespace.h"

namespace app::commands {

ov::Outcome<std::string> list_agents(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to list agents: ", agents::load_agents(c.db())));
}

ov::Outcome<std::string> create_agent(const CommandContext& c) {
  OV_TRY(auto name, c.args.text("name"));
  OV_TRY(auto instructions, c.args.text("instructions"));
  // A view into the text of the argument, which has to stay alive until add_agent returns. The
  // instructions are passed on untrimmed.
  const std::string_view trimmed = text::trim(name);
  if (trimmed.empty()) return std::unexpected("Give the agent a name first.");
  return reply(ov::with_prefix("Failed to create agent: ", agents::add_agent(c.db(), trimmed, instructions)));
}

// A field that is absent or null keeps its stored value, while an empty text is a value and
// replaces it. An id that no agent has is still answered as success.
ov::Outcome<std::string> update_agent(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  OV_TRY(auto name, c.args.optional_text("name"));
  OV_TRY(auto instructions, c.args.optional_text("instructions"));
  return reply(ov::with_prefix("Failed to update agent: ", agents::edit_agent(c.db(), id, name, instructions)));
}

// Takes the agent's conversations, messages and memories with it.
ov::Outcome<std::string> delete_agent(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete agent: ", agents::delete_agent_cascade(c.db(), id)));
}

ov::Outcome<std::string> list_agent_sessions(const CommandContext& c) {
  OV_TRY(auto agent_id, c.args.text("agentId"));
  return reply(ov::with_prefix("Failed to list conversations: ", agents::load_agent_sessions(c.db(), agent_id)));
}

// An empty title is accepted. An unknown agent is refused by the foreign key, and that message
// arrives behind the prefix.
ov::Outcome<std::string> create_agent_session(const CommandContext& c) {
  OV_TRY(auto agent_id, c.args.text("agentId"));
  OV_TRY(auto title, c.args.text("title"));
  return reply(ov::with_prefix("Failed to start a conversation: ", agents::add_agent_session(c.db(), agent_id, title)));
}

ov::Outcome<std::string> delete_agent_session(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete the conversation: ", agents::remove_agent_session(c.db(), id)));
}

ov::Outcome<std::string> list_agent_messages(const CommandContext& c) {
  OV_TRY(auto session_id, c.args.text("sessionId"));
  return reply(ov::with_prefix("Failed to load messages: ", agents::load_session_messages(c.db(), session_id)));
}

ov::Outcome<std::string> list_agent_memories(const CommandContext& c) {
  OV_TRY(auto agent_id, c.args.text("agentId"));
  return reply(ov::with_prefix("Failed to load memories: ", agents::load_agent_memories(c.db(), agent_id)));
}

ov::Outcome<std::string> delete_agent_memory(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to forget that memory: ", agents::remove_agent_memory(c.db(), id)));
}

// The message of a failure reaches the user as run_send_agent_message words it, for example "The
// model returned an empty reply."
ov::Outcome<std::string> send_agent_message(const CommandContext& c) {
  OV_TRY(auto agent_id, c.args.text("agentId"));
  OV_TRY(auto session_id, c.args.text("sessionId"));
  OV_TRY(auto content, c.args.text("content"));
  return reply(agents::run_send_agent_message(c.db(), agent_id, session_id, content));
}

ov::Outcome<std::string> extract_agent_memories(const CommandContext& c) {
  OV_TRY(auto agent_id, c.args.text("agentId"));
  OV_TRY(auto session_id, c.args.text("sessionId"));
  return reply(agents::run_extract_agent_memories(c.db(), agent_id, session_id));
}

}  // namespace app::commands
