// The agent store: the rows of `agents`, `agent_sessions`, `agent_messages`
// and `agent_memories`. Each operation takes the database lock once for its
// statements; those that change several rows do it in one transaction, so a
// failure leaves the rows as they were.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "agents/agent_records.h"
#include "database/database.h"

namespace agents {

// Most recently updated first.
db::StorageResult<std::vector<Agent>> load_agents(db::Database& database);
db::StorageResult<std::optional<Agent>> get_agent(db::Database& database, std::string_view id);
db::StorageResult<void> insert_agent(db::Database& database, const Agent& agent);
// No agent with the id changes nothing and is no error.
db::StorageResult<void> update_agent_row(db::Database& database, std::string_view id, std::string_view name,
                                         std::string_view instructions, std::string_view updated_at);
// The agent with its conversations, their messages and its memories.
db::StorageResult<void> delete_agent_cascade(db::Database& database, std::string_view agent_id);

// The agent's conversations, most recently updated first.
db::StorageResult<std::vector<AgentSession>> load_agent_sessions(db::Database& database, std::string_view agent_id);
db::StorageResult<std::optional<AgentSession>> get_agent_session(db::Database& database, std::string_view id);
db::StorageResult<void> insert_agent_session(db::Database& database, const AgentSession& session);
db::StorageResult<void> rename_agent_session(db::Database& database, std::string_view id, std::string_view title);
// The conversation with its messages; memories taken from it stay.
db::StorageResult<void> remove_agent_session(db::Database& database, std::string_view id);

// Oldest first: by time, then in the order stored.
db::StorageResult<std::vector<AgentMessage>> load_session_messages(db::Database& database, std::string_view session_id);
// The newest `limit` messages, oldest first.
db::StorageResult<std::vector<AgentMessage>> load_recent_messages(db::Database& database, std::string_view session_id,
                                                                  std::int64_t limit);
db::StorageResult<std::int64_t> count_session_messages(db::Database& database, std::string_view session_id);
// Stores the message and moves its conversation's `updated_at` to the
// message's time.
db::StorageResult<void> insert_agent_message(db::Database& database, const AgentMessage& message);
db::StorageResult<void> remove_agent_message(db::Database& database, std::string_view id);

// Newest first.
db::StorageResult<std::vector<AgentMemory>> load_agent_memories(db::Database& database, std::string_view agent_id);
db::StorageResult<void> insert_agent_memory(db::Database& database, const AgentMemory& memory);
db::StorageResult<void> remove_agent_memory(db::Database& database, std::string_view id);

}  // namespace agents
