// New agent records made in memory (a fresh id, the clock's time) and stored
// with one store operation, and the change of an agent's name and
// instructions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "agents/agent_records.h"
#include "database/database.h"

namespace agents {

// The name and instructions as given; `created_at` and `updated_at` are one
// reading of the clock.
db::StorageResult<Agent> add_agent(db::Database& database, std::string_view name, std::string_view instructions);
// A given value replaces the stored one exactly as given; `updated_at` moves
// to now, also when neither is given. No agent with the id stores nothing.
db::StorageResult<void> edit_agent(db::Database& database, std::string_view id, const std::optional<std::string>& name,
                                   const std::optional<std::string>& instructions);
db::StorageResult<AgentSession> add_agent_session(db::Database& database, std::string_view agent_id,
                                                  std::string_view title);
// Stores the message and moves the conversation's `updated_at` to its time.
db::StorageResult<AgentMessage> add_agent_message(db::Database& database, std::string_view session_id,
                                                  std::string_view role, std::string_view content);

}  // namespace agents
