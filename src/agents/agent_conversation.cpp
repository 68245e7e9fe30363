/*
 * Settings, agent, conversation, memories, history and excerpts are all read before the first
 * write, so a failure there leaves the conversation untouched. Then the user's message is stored,
 * the model is asked, the reply is stored and the title is given, in that order. A failed model
 * call takes the user's message out again; a storage failure after the reply has arrived leaves
 * the earlier writes in place.
 */
#include "agents/agent_conversation.h"

#include "agents/agent_edits.h"
#include "agents/agent_store.h"
#include "base/try.h"
#include "model_server/agent_settings.h"
#include "model_server/model_client.h"
#include "text/ellipsis.h"
#include "text/whitespace.h"

namespace agents {
namespace {

// Counts stored messages only: with 30 of them the last 12 are sent, and the new message follows
// as a thirteenth.
constexpr std::int64_t kHistoryMessages = 12;
constexpr std::size_t kPromptMemories = 20;
constexpr std::size_t kTitleChars = 60;

}  // namespace

std::vector<model_server::ChatMessage> build_agent_system_prompt(const Agent& agent,
                                                                 const std::vector<std::string>& memories,
                                                                 const std::vector<AgentMessage>& history,
                                                                 const std::vector<AgentNoteExcerpt>& excerpts) {
  // Each optional section opens with a line break after text that already ends in one, which makes
  // the blank line between sections.
  std::string system = "You are ";
  system += text::trim(agent.name);
  system += ", an assistant living inside the user's private notes app.\n";
  system += "Answer in plain prose. Be concise and concrete. Never claim to have taken an action you did not take.\n";
  const std::string_view instructions = text::trim(agent.instructions);
  if (!instructions.empty()) {
    system += "\nHow you should work:\n";
    system += instructions;
    system += '\n';
  }
  if (!memories.empty()) {
    system += "\nWhat you remember from earlier conversations:\n";
    // The front of the list is kept, so the order the caller gives decides which memories survive:
    // of 25, the last five are left out.
    for (std::size_t n = 0; n < memories.size() && n < kPromptMemories; ++n) {
      system += "- ";
      system += memories[n];
      system += '\n';
    }
  }
  if (!excerpts.empty()) {
    system += "\nExcerpts from the user's notes that may be relevant:\n";
    for (const AgentNoteExcerpt& excerpt : excerpts) {
      system += "\n[" + excerpt.title + "]\n" + excerpt.text + "\n";
    }
  }
  // Trimming the end drops the line break left by whichever section came last.
  std::vector<model_server::ChatMessage> messages{{"system", std::string(text::trim_end(system))}};
  for (const AgentMessage& message : history) messages.push_back({message.role, message.content});
  return messages;
}

db::StorageResult<AgentSession> auto_title_session(db::Database& database, const AgentSession& session,
                                                   std::string_view message) {
  // The match is exact: "new chat", or the title with a trailing space, is left alone.
  if (session.title != kNewChatTitle) return session;
  // The limit counts characters, ellipsis included: 100 times "é" becomes 59 of them and "…",
  // while 60 characters stay whole.
  std::string title = text::truncate_chars(text::trim(message), kTitleChars);
  if (title.empty()) return session;
  OV_CHECK(rename_agent_session(database, session.id, title));
  AgentSession renamed = session;
  renamed.title = std::move(title);
  return renamed;
}

ov::Outcome<AgentReply> run_send_agent_message(db::Database& database, std::string_view agent_id,
                                               std::string_view session_id, std::string_view content) {
  auto settings = model_server::read_agent_settings(database);
  if (!settings) return ov::prefixed_failure("Failed to read agent settings: ", settings.error());
  const std::string_view message = text::trim(content);
  if (message.empty()) return std::unexpected("Write something first.");
  auto agent = get_agent(database, agent_id);
  if (!agent) return ov::prefixed_failure("Failed to load agent: ", agent.error());
  // The outer result fails when storage does; an empty inner one means there is no such agent. The
  // conversation below is read the same way.
  if (!*agent) return std::unexpected("That agent no longer exists.");
  auto session = get_agent_session(database, session_id);
  if (!session) return ov::prefixed_failure("Failed to load conversation: ", session.error());
  if (!*session) return std::unexpected("That conversation no longer exists.");
  // Without this check one agent's instructions and memories would be joined to a conversation
  // held with another.
  if ((*session)->agent_id != (*agent)->id) return std::unexpected("That conversation belongs to a different agent.");
  auto memories = load_agent_memories(database, (*agent)->id);
  if (!memories) return ov::prefixed_failure("Failed to load memories: ", memories.error());
  std::vector<std::string> memory_texts;
  for (AgentMemory& memory : *memories) memory_texts.push_back(std::move(memory.content));
  // Loaded before the new message is stored; afterwards the history would hold that message too,
  // and the model would get it twice.
  auto history = load_recent_messages(database, session_id, kHistoryMessages);
  if (!history) return ov::prefixed_failure("Failed to load the conversation: ", history.error());
  const std::vector<AgentNoteExcerpt> excerpts = find_agent_note_excerpts(database, message);

  auto user_message = add_agent_message(database, session_id, "user", message);
  if (!user_message) return ov::prefixed_failure("Failed to save your message: ", user_message.error());
  auto messages = build_agent_system_prompt(**agent, memory_texts, *history, excerpts);
  messages.push_back({"user", std::string(message)});
  auto reply = model_server::request_chat_completion(*settings, messages);
  if (!reply) {
    // The exchange did not happen: the conversation keeps no half of it.
    (void)remove_agent_message(database, user_message->id);
    // The result of the removal is dropped, so the caller hears why the model call failed.
    return std::unexpected(std::move(reply.error()));
  }
  auto assistant_message = add_agent_message(database, session_id, "assistant", *reply);
  if (!assistant_message) return ov::prefixed_failure("Failed to save the reply: ", assistant_message.error());
  // Titling comes last, so only a completed exchange names a conversation.
  auto titled = auto_title_session(database, **session, message);
  if (!titled) return ov::prefixed_failure("Failed to update the conversation: ", titled.error());
  return AgentReply{std::move(*user_message), std::move(*assistant_message), std::move(*titled)};
}

}  // namespace agents
