// One exchange with an agent: the user's message stored, the agent's prompt
// (who it is, how it works, what it remembers, excerpts of the notes, the
// recent conversation) sent to the chat model, its reply stored, and a new
// conversation titled after its first message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "agents/agent_records.h"
#include "agents/note_excerpts.h"
#include "base/outcome.h"
#include "database/database.h"
#include "model_server/wire_records.h"

namespace agents {

inline constexpr std::string_view kNewChatTitle = "New chat";

// The system message, then the history messages as stored.
std::vector<model_server::ChatMessage> build_agent_system_prompt(const Agent& agent,
                                                                 const std::vector<std::string>& memories,
                                                                 const std::vector<AgentMessage>& history,
                                                                 const std::vector<AgentNoteExcerpt>& excerpts);

// A conversation still titled "New chat" renamed after the message; any
// other comes back as it was.
db::StorageResult<AgentSession> auto_title_session(db::Database& database, const AgentSession& session,
                                                   std::string_view message);

ov::Outcome<AgentReply> run_send_agent_message(db::Database& database, std::string_view agent_id,
                                               std::string_view session_id, std::string_view content);

}  // namespace agents
