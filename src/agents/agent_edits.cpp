/*
 * Builds complete records from the caller's text, a fresh id and one reading of the clock, stores
 * them, and returns the very object that was stored, so no read back is needed. An edit works the
 * other way round: it reads the current row first and writes a full set of values back.
 */
#include "agents/agent_edits.h"

#include "agents/agent_store.h"
#include "base/try.h"
#include "text/clock.h"
#include "text/uuid.h"

namespace agents {

db::StorageResult<Agent> add_agent(db::Database& database, std::string_view name, std::string_view instructions) {
  const std::string now = text::now_rfc3339();
  Agent agent{text::new_uuid(), std::string(name), std::string(instructions), now, now};
  OV_CHECK(insert_agent(database, agent));
  return agent;
}

db::StorageResult<void> edit_agent(db::Database& database, std::string_view id, const std::optional<std::string>& name,
                                   const std::optional<std::string>& instructions) {
  OV_TRY(auto agent, get_agent(database, id));
  if (!agent) return {};
  // The update writes both columns, so an omitted value is filled from the row just read: with
  // only instructions given, the stored name is written again unchanged. An empty string counts as
  // given and replaces the stored text.
  return update_agent_row(database, id, name.value_or(agent->name), instructions.value_or(agent->instructions),
                          text::now_rfc3339());
}

db::StorageResult<AgentSession> add_agent_session(db::Database& database, std::string_view agent_id,
                                                  std::string_view title) {
  const std::string now = text::now_rfc3339();
  AgentSession session{text::new_uuid(), std::string(agent_id), std::string(title), now, now};
  // An agent id with no row makes the insert fail on its foreign key, and that error is returned
  // in place of a session.
  OV_CHECK(insert_agent_session(database, session));
  return session;
}

db::StorageResult<AgentMessage> add_agent_message(db::Database& database, std::string_view session_id,
                                                  std::string_view role, std::string_view content) {
  AgentMessage message{text::new_uuid(), std::string(session_id), std::string(role), std::string(content),
                       text::now_rfc3339()};
  OV_CHECK(insert_agent_message(database, message));
  return message;
}

}  // namespace agents
