/*
 * Converts agent records in two directions: into JSON objects for output, and out of database rows
 * on loading. The row mappers read columns purely by position, so they depend on the column lists
 * that the store selects with. The first column that cannot be read ends the mapping with its
 * error, and no partly filled record is returned.
 */
#include "agents/agent_records.h"

#include "base/try.h"
#include "json/writer.h"

namespace agents {

void write_json(std::string& out, const Agent& agent) {
  json::ObjectWriter(out)
      .field("id", agent.id)
      .field("name", agent.name)
      .field("instructions", agent.instructions)
      .field("created_at", agent.created_at)
      .field("updated_at", agent.updated_at)
      .end();
}

void write_json(std::string& out, const AgentSession& session) {
  json::ObjectWriter(out)
      .field("id", session.id)
      .field("agent_id", session.agent_id)
      .field("title", session.title)
      .field("created_at", session.created_at)
      .field("updated_at", session.updated_at)
      .end();
}

void write_json(std::string& out, const AgentMessage& message) {
  json::ObjectWriter(out)
      .field("id", message.id)
      .field("session_id", message.session_id)
      .field("role", message.role)
      .field("content", message.content)
      .field("created_at", message.created_at)
      .end();
}

void write_json(std::string& out, const AgentMemory& memory) {
  json::ObjectWriter(out)
      .field("id", memory.id)
      .field("agent_id", memory.agent_id)
      .field("content", memory.content)
      .field("source_session_id", memory.source_session_id)
      .field("created_at", memory.created_at)
      .end();
}

void write_json(std::string& out, const AgentReply& reply) {
  json::ObjectWriter writer(out);
  // `key` hands back the output that the nested overload writes to, so each record becomes the
  // value of the key just written. The outer object is closed only after all three are in place.
  write_json(writer.key("user_message"), reply.user_message);
  write_json(writer.key("assistant_message"), reply.assistant_message);
  write_json(writer.key("session"), reply.session);
  writer.end();
}

db::StorageResult<Agent> map_agent_row(const db::Row& row) {
  Agent agent;
  // The positions must match the store's agent column list. All five values are text, so a swapped
  // pair, such as 1 and 2, would raise no error and would exchange name and instructions.
  OV_TRY(agent.id, row.text(0));
  OV_TRY(agent.name, row.text(1));
  OV_TRY(agent.instructions, row.text(2));
  OV_TRY(agent.created_at, row.text(3));
  OV_TRY(agent.updated_at, row.text(4));
  return agent;
}

db::StorageResult<AgentSession> map_agent_session_row(const db::Row& row) {
  AgentSession session;
  OV_TRY(session.id, row.text(0));
  OV_TRY(session.agent_id, row.text(1));
  OV_TRY(session.title, row.text(2));
  OV_TRY(session.created_at, row.text(3));
  OV_TRY(session.updated_at, row.text(4));
  return session;
}

db::StorageResult<AgentMessage> map_agent_message_row(const db::Row& row) {
  AgentMessage message;
  OV_TRY(message.id, row.text(0));
  OV_TRY(message.session_id, row.text(1));
  OV_TRY(message.role, row.text(2));
  OV_TRY(message.content, row.text(3));
  OV_TRY(message.created_at, row.text(4));
  return message;
}

db::StorageResult<AgentMemory> map_agent_memory_row(const db::Row& row) {
  AgentMemory memory;
  OV_TRY(memory.id, row.text(0));
  OV_TRY(memory.agent_id, row.text(1));
  OV_TRY(memory.content, row.text(2));
  // A memory need not come from a conversation: NULL here becomes an empty optional, while the
  // other four columns are read as required text.
  OV_TRY(memory.source_session_id, row.optional_text(3));
  OV_TRY(memory.created_at, row.text(4));
  return memory;
}

}  // namespace agents
