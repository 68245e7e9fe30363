// Facts an agent keeps about the user: picked by the chat model out of the
// recent part of a conversation, every sixth message, and stored once each.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "agents/agent_records.h"
#include "base/outcome.h"
#include "database/database.h"
#include "model_server/wire_records.h"

namespace agents {

// The fixed instruction, then the conversation as a transcript.
std::vector<model_server::ChatMessage> build_memory_prompt(const std::vector<model_server::ChatMessage>& history);

// Up to five facts: the strings of a JSON array in the reply, or else its
// bulleted and numbered lines; each cleaned, long enough and new.
std::vector<std::string> parse_memory_reply(std::string_view reply);

// The text of a bulleted or numbered line; none for any other line.
std::optional<std::string> strip_list_marker(std::string_view line);

// The new memory, or none when the fact is blank or already remembered.
db::StorageResult<std::optional<AgentMemory>> save_agent_memory(db::Database& database, std::string_view agent_id,
                                                                std::string_view fact, std::string_view session_id);

// The memories stored by this call. A failed model call is not the user's
// failure: it writes one line to standard error and answers none.
ov::Outcome<std::vector<AgentMemory>> run_extract_agent_memories(db::Database& database, std::string_view agent_id,
                                                                 std::string_view session_id);

}  // namespace agents
