/*
 * Runs the SQL behind agents, conversations, messages and memories, with values bound as numbered
 * parameters. Reads join a fixed column list to a clause and turn rows into records through the
 * mappers. Single statements run directly under the database lock, while changes that span several
 * statements go through one helper that adds a transaction. Deletions work from the dependent rows
 * towards the parent.
 */
#include "agents/agent_store.h"

#include "base/try.h"

namespace agents {
namespace {

using db::Connection;

// The order in these four lists is a contract with the row mappers, which read by index:
// `created_at` is index 3 for an agent but 4 for a message. A column added or moved here needs the
// same change in its mapper.
constexpr std::string_view kAgentColumns = "id, name, instructions, created_at, updated_at";
constexpr std::string_view kSessionColumns = "id, agent_id, title, created_at, updated_at";
constexpr std::string_view kMessageColumns = "id, session_id, role, content, created_at";
constexpr std::string_view kMemoryColumns = "id, agent_id, content, source_session_id, created_at";

// `rest` starts at FROM, and the one space between the parts is added here: "id" and "FROM agents"
// give "SELECT id FROM agents".
std::string select(std::string_view columns, std::string_view rest) {
  std::string sql = "SELECT ";
  sql += columns;
  sql += ' ';
  sql += rest;
  return sql;
}

// Runs `steps(conn)` in one transaction under the lock.
template <class F>
db::StorageResult<void> in_transaction(db::Database& database, F&& steps) {
  return database.locked([&](Connection& conn) -> db::StorageResult<void> {
    // An immediate transaction claims SQLite's write lock at the start instead of at the first
    // write, so contention with another writer shows up before any step has run.
    OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
    // A failed step returns from here without reaching the commit, and the rows changed by earlier
    // steps are restored. Steps must therefore pass their errors on; one that swallowed an error
    // would let a partial change be committed.
    OV_CHECK(steps(conn));
    return transaction.commit();
  });
}

}  // namespace

db::StorageResult<std::vector<Agent>> load_agents(db::Database& database) {
  return database.locked([&](Connection& conn) {
    // Times are compared as text, which matches time order as long as they share one format and
    // offset. For equal times the higher rowid, normally the later insert, comes first.
    return conn.query(select(kAgentColumns, "FROM agents ORDER BY updated_at DESC, rowid DESC"), {}, map_agent_row);
  });
}

db::StorageResult<std::optional<Agent>> get_agent(db::Database& database, std::string_view id) {
  return database.locked([&](Connection& conn) {
    // An unknown id gives an empty optional and not an error, which `edit_agent` relies on to tell
    // a missing agent from a failed read.
    return conn.query_optional(select(kAgentColumns, "FROM agents WHERE id = ?1"), {id}, map_agent_row);
  });
}

db::StorageResult<void> insert_agent(db::Database& database, const Agent& agent) {
  return database.locked([&](Connection& conn) {
    return conn.run("INSERT INTO agents (id, name, instructions, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5)",
                    {agent.id, agent.name, agent.instructions, agent.created_at, agent.updated_at});
  });
}

db::StorageResult<void> update_agent_row(db::Database& database, std::string_view id, std::string_view name,
                                         std::string_view instructions, std::string_view updated_at) {
  return database.locked([&](Connection& conn) {
    // The values are listed by parameter number, not by their place in the SQL: the id is ?1
    // although it appears last. `created_at` is left as it was.
    return conn.run("UPDATE agents SET name = ?2, instructions = ?3, updated_at = ?4 WHERE id = ?1",
                    {id, name, instructions, updated_at});
  });
}

db::StorageResult<void> delete_agent_cascade(db::Database& database, std::string_view agent_id) {
  return in_transaction(database, [&](Connection& conn) -> db::StorageResult<void> {
    // Messages carry no agent id and are found only through the agent's conversations, so they
    // must go first. Once the conversations were deleted, the subquery would be empty and match
    // none of them.
    OV_CHECK(
        conn.run("DELETE FROM agent_messages WHERE session_id IN (SELECT id FROM agent_sessions WHERE agent_id = ?1)",
                 {agent_id}));
    OV_CHECK(conn.run("DELETE FROM agent_sessions WHERE agent_id = ?1", {agent_id}));
    OV_CHECK(conn.run("DELETE FROM agent_memories WHERE agent_id = ?1", {agent_id}));
    // The agent goes last because conversations refer to it by foreign key. An id without an agent
    // matches no rows in any of the four statements and still succeeds.
    return conn.run("DELETE FROM agents WHERE id = ?1", {agent_id});
  });
}

db::StorageResult<std::vector<AgentSession>> load_agent_sessions(db::Database& database, std::string_view agent_id) {
  return database.locked([&](Connection& conn) {
    return conn.query(
        select(kSessionColumns, "FROM agent_sessions WHERE agent_id = ?1 ORDER BY updated_at DESC, rowid DESC"),
        {agent_id}, map_agent_session_row);
  });
}

db::StorageResult<std::optional<AgentSession>> get_agent_session(db::Database& database, std::string_view id) {
  return database.locked([&](Connection& conn) {
    return conn.query_optional(select(kSessionColumns, "FROM agent_sessions WHERE id = ?1"), {id},
                               map_agent_session_row);
  });
}

db::StorageResult<void> insert_agent_session(db::Database& database, const AgentSession& session) {
  return database.locked([&](Connection& conn) {
    return conn.run(
        "INSERT INTO agent_sessions (id, agent_id, title, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5)",
        {session.id, session.agent_id, session.title, session.created_at, session.updated_at});
  });
}

db::StorageResult<void> rename_agent_session(db::Database& database, std::string_view id, std::string_view title) {
  return database.locked([&](Connection& conn) {
    // Only the title changes. `updated_at` stays, so a rename does not move the conversation in
    // the list.
    return conn.run("UPDATE agent_sessions SET title = ?2 WHERE id = ?1", {id, title});
  });
}

db::StorageResult<void> remove_agent_session(db::Database& database, std::string_view id) {
  return in_transaction(database, [&](Connection& conn) -> db::StorageResult<void> {
    // Messages are removed before the conversation they belong to. Memories are not touched, so
    // their `source_session_id` may go on naming a conversation that can no longer be loaded.
    OV_CHECK(conn.run("DELETE FROM agent_messages WHERE session_id = ?1", {id}));
    return conn.run("DELETE FROM agent_sessions WHERE id = ?1", {id});
  });
}

db::StorageResult<std::vector<AgentMessage>> load_session_messages(db::Database& database,
                                                                   std::string_view session_id) {
  return database.locked([&](Connection& conn) {
    return conn.query(
        select(kMessageColumns, "FROM agent_messages WHERE session_id = ?1 ORDER BY created_at ASC, rowid ASC"),
        {session_id}, map_agent_message_row);
  });
}

db::StorageResult<std::vector<AgentMessage>> load_recent_messages(db::Database& database, std::string_view session_id,
                                                                  std::int64_t limit) {
  return database.locked([&](Connection& conn) {
    // The inner query takes the newest rows in descending order and the outer one turns them
    // round: for m1 to m30 and a limit of 12 it picks m30 down to m19 and returns m19 up to m30.
    // The rowid is carried out as `seq` because the outer query needs it to order messages of
    // equal time. In SQLite a limit of 0 gives no rows and a negative one means no limit.
    return conn.query(select(kMessageColumns,
                             "FROM (SELECT rowid AS seq, * FROM agent_messages WHERE session_id = ?1 "
                             "ORDER BY created_at DESC, rowid DESC LIMIT ?2) ORDER BY created_at ASC, seq ASC"),
                      {session_id, limit}, map_agent_message_row);
  });
}

db::StorageResult<std::int64_t> count_session_messages(db::Database& database, std::string_view session_id) {
  return database.locked([&](Connection& conn) {
    // COUNT yields one row even when nothing matches, so an unknown conversation counts as 0 and
    // is no error.
    return conn.query_one("SELECT COUNT(*) FROM agent_messages WHERE session_id = ?1", {session_id},
                          [](const db::Row& row) { return row.int64(0); });
  });
}

db::StorageResult<void> insert_agent_message(db::Database& database, const AgentMessage& message) {
  return in_transaction(database, [&](Connection& conn) -> db::StorageResult<void> {
    OV_CHECK(
        conn.run("INSERT INTO agent_messages (id, session_id, role, content, created_at) VALUES (?1, ?2, ?3, ?4, ?5)",
                 {message.id, message.session_id, message.role, message.content, message.created_at}));
    // The time is set, not raised to a maximum: storing a message of 10:06 after one of 10:07
    // moves the conversation back to 10:06. If this update fails, the message inserted above is
    // undone too.
    return conn.run("UPDATE agent_sessions SET updated_at = ?2 WHERE id = ?1",
                    {message.session_id, message.created_at});
  });
}

db::StorageResult<void> remove_agent_message(db::Database& database, std::string_view id) {
  // The conversation's `updated_at` keeps the time set when a message was last stored, even if
  // that message is the one removed.
  return database.locked([&](Connection& conn) { return conn.run("DELETE FROM agent_messages WHERE id = ?1", {id}); });
}

db::StorageResult<std::vector<AgentMemory>> load_agent_memories(db::Database& database, std::string_view agent_id) {
  return database.locked([&](Connection& conn) {
    return conn.query(
        select(kMemoryColumns, "FROM agent_memories WHERE agent_id = ?1 ORDER BY created_at DESC, rowid DESC"),
        {agent_id}, map_agent_memory_row);
  });
}

db::StorageResult<void> insert_agent_memory(db::Database& database, const AgentMemory& memory) {
  return database.locked([&](Connection& conn) {
    // `db::param` lets the optional source be bound beside the plain strings; an empty one is
    // stored as NULL and comes back as an empty optional.
    return conn.run(
        "INSERT INTO agent_memories (id, agent_id, content, source_session_id, created_at) VALUES (?1, ?2, ?3, ?4, ?5)",
        {memory.id, memory.agent_id, memory.content, db::param(memory.source_session_id), memory.created_at});
  });
}

db::StorageResult<void> remove_agent_memory(db::Database& database, std::string_view id) {
  return database.locked([&](Connection& conn) { return conn.run("DELETE FROM agent_memories WHERE id = ?1", {id}); });
}

}  // namespace agents
