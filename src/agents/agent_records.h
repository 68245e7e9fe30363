// The records of agents: an agent, its conversations, their messages and the
// facts it remembers, the answer of one exchange, their JSON forms and the
// mappers from the rows of the four agent tables.
#pragma once

#include <optional>
#include <string>

#include "database/core/row.h"
#include "database/core/storage_error.h"

namespace agents {

struct Agent {
  std::string id;
  std::string name;
  std::string instructions;
  std::string created_at;
  std::string updated_at;
  bool operator==(const Agent&) const = default;
};

struct AgentSession {
  std::string id;
  std::string agent_id;
  std::string title;
  std::string created_at;
  std::string updated_at;
  bool operator==(const AgentSession&) const = default;
};

struct AgentMessage {
  std::string id;
  std::string session_id;
  std::string role;
  std::string content;
  std::string created_at;
  bool operator==(const AgentMessage&) const = default;
};

struct AgentMemory {
  std::string id;
  std::string agent_id;
  std::string content;
  std::optional<std::string> source_session_id;
  std::string created_at;
  bool operator==(const AgentMemory&) const = default;
};

struct AgentReply {
  AgentMessage user_message;
  AgentMessage assistant_message;
  AgentSession session;
};

void write_json(std::string& out, const Agent& agent);
void write_json(std::string& out, const AgentSession& session);
void write_json(std::string& out, const AgentMessage& message);
void write_json(std::string& out, const AgentMemory& memory);
void write_json(std::string& out, const AgentReply& reply);

// Columns by position, in field order; every one TEXT, but the memory's
// source conversation (position 3) may be NULL.
db::StorageResult<Agent> map_agent_row(const db::Row& row);
db::StorageResult<AgentSession> map_agent_session_row(const db::Row& row);
db::StorageResult<AgentMessage> map_agent_message_row(const db::Row& row);
db::StorageResult<AgentMemory> map_agent_memory_row(const db::Row& row);

}  // namespace agents
