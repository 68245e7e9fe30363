/*
 * Exercises the store against a real database that each test gets anew through the fixture.
 * Builders insert records at chosen minutes, and the tests compare the ids read back, so order and
 * content are checked together. Atomicity is tested by refusing one kind of write on one table and
 * checking that earlier steps were undone. Raw SQL plants rows that the store's own functions
 * would not write.
 */
#include "agents/agent_store.h"

#include <gmock/gmock.h>

#include "agents/agent_edits.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace agents {
namespace {

using testing::ElementsAre;
using testing_support::count;
using testing_support::ids;
using testing_support::must;

// The leading zero keeps text order equal to time order: minute 5 gives "10:05:00", which sorts
// before "10:12:00", whereas "10:5" would sort after it. Minutes from 0 to 59 make valid times.
std::string at(int minute) {
  return "2026-03-01T10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00+00:00";
}

class AgentStore : public testing::Test {
 protected:
  Agent agent(const std::string& id, int minute) {
    Agent a{id, "Agent " + id, "", at(minute), at(minute)};
    EXPECT_TRUE(insert_agent(*database, a));
    return a;
  }
  // The agent must already be stored, since the foreign key refuses a conversation without one.
  AgentSession session(const std::string& id, const std::string& agent_id, int minute) {
    AgentSession s{id, agent_id, "New chat", at(minute), at(minute)};
    EXPECT_TRUE(insert_agent_session(*database, s));
    return s;
  }
  // Storing through the store also sets the conversation's `updated_at` to this minute, which
  // matters to tests that check conversation order.
  AgentMessage message(const std::string& id, const std::string& session_id, int minute) {
    AgentMessage m{id, session_id, "user", "text of " + id, at(minute)};
    EXPECT_TRUE(insert_agent_message(*database, m));
    return m;
  }
  AgentMemory memory(const std::string& id, const std::string& agent_id, std::optional<std::string> source,
                     int minute) {
    AgentMemory m{id, agent_id, "fact " + id, std::move(source), at(minute)};
    EXPECT_TRUE(insert_agent_memory(*database, m));
    return m;
  }
  // Rows of the four tables that name `agent_id`, directly or through its conversations.
  std::int64_t rows_of(const std::string& agent_id) {
    // Messages are matched by the prefix of their conversation id and not through
    // `agent_sessions`, so messages left behind by a deletion would still be counted. This works
    // only while conversation ids begin with their agent's id, as "a1" does for "a".
    return count(*database,
                 "SELECT (SELECT COUNT(*) FROM agents WHERE id = ?1) + "
                 "(SELECT COUNT(*) FROM agent_sessions WHERE agent_id = ?1) + "
                 "(SELECT COUNT(*) FROM agent_memories WHERE agent_id = ?1) + "
                 "(SELECT COUNT(*) FROM agent_messages WHERE session_id LIKE ?1 || '%')",
                 {std::string_view(agent_id)});
  }
  // Two agents, each with two conversations of two messages and two memories.
  void two_agents() {
    // Ids are built from their parents: agent "a" has conversations a1 and a2, messages a1x, a1y,
    // a2x and a2y, and memories am1, taken from a1, and am2, without a source.
    for (const std::string a : {"a", "b"}) {
      agent(a, 1);
      for (const std::string s : {"1", "2"}) {
        session(a + s, a, 2);
        message(a + s + "x", a + s, 3);
        message(a + s + "y", a + s, 4);
      }
      memory(a + "m1", a, a + "1", 5);
      memory(a + "m2", a, std::nullopt, 6);
    }
  }

  testing_support::FreshDatabase database;
};

TEST_F(AgentStore, DeletingAnAgentLeavesNoConversationMessageOrMemoryOfIt) {
  two_agents();
  // One agent, two conversations, two memories and four messages make 9 rows. Checking this first
  // shows that the later 0 comes from the deletion and not from a query that matches nothing.
  ASSERT_EQ(rows_of("a"), 1 + 2 + 2 + 4);
  ASSERT_TRUE(delete_agent_cascade(*database, "a"));
  EXPECT_EQ(rows_of("a"), 0);
  EXPECT_EQ(rows_of("b"), 1 + 2 + 2 + 4);
  EXPECT_TRUE(delete_agent_cascade(*database, "nobody"));
}

// The four deletions are one change: when the last is refused, the first
// three are undone and the agent is whole.
TEST_F(AgentStore, ADeletionThatFailsDeletesNothing) {
  two_agents();
  testing_support::fail_writes(*database, "agents", "DELETE");
  EXPECT_EQ(testing_support::error_of(delete_agent_cascade(*database, "a")), "injected failure");
  EXPECT_EQ(rows_of("a"), 1 + 2 + 2 + 4);

  // Deleting the conversation row is the second and last step of `remove_agent_session`. Its first
  // step has by then removed a1x and a1y, so finding both again proves the rollback.
  testing_support::fail_writes(*database, "agent_sessions", "DELETE");
  EXPECT_EQ(testing_support::error_of(remove_agent_session(*database, "a1")), "injected failure");
  EXPECT_EQ(ids(must(load_session_messages(*database, "a1"))), (std::vector<std::string>{"a1x", "a1y"}));
}

TEST_F(AgentStore, DeletingAConversationKeepsTheMemoriesTakenFromIt) {
  two_agents();
  ASSERT_TRUE(remove_agent_session(*database, "a1"));
  EXPECT_EQ(ids(must(load_agent_sessions(*database, "a"))), std::vector<std::string>{"a2"});
  EXPECT_EQ(count(*database, "SELECT COUNT(*) FROM agent_messages WHERE session_id = 'a1'"), 0);
  const auto memories = must(load_agent_memories(*database, "a"));
  // am2 was stored at minute 6 and am1 at minute 5, so am1 is at index 1. It still names a1,
  // although that conversation is gone.
  ASSERT_THAT(ids(memories), ElementsAre("am2", "am1"));
  EXPECT_EQ(memories[1].source_session_id, "a1");
  EXPECT_EQ(memories[0].source_session_id, std::nullopt);
}

TEST_F(AgentStore, ListsComeInTheirOrders) {
  agent("old", 1);
  agent("new", 2);
  EXPECT_THAT(ids(must(load_agents(*database))), ElementsAre("new", "old"));
  // Minute 3 is later than the 2 of "new", so the edited agent moves to the front.
  ASSERT_TRUE(update_agent_row(*database, "old", "Renamed", "", at(3)));
  EXPECT_THAT(ids(must(load_agents(*database))), ElementsAre("old", "new"));
  EXPECT_TRUE(update_agent_row(*database, "nobody", "x", "", at(4)));

  session("s1", "old", 1);
  session("s2", "old", 2);
  EXPECT_THAT(ids(must(load_agent_sessions(*database, "old"))), ElementsAre("s2", "s1"));
  // Storing a message moves its conversation to the top.
  message("m", "s1", 5);
  // s1 started at minute 1, behind s2 at minute 2; the message at minute 5 puts it ahead.
  EXPECT_THAT(ids(must(load_agent_sessions(*database, "old"))), ElementsAre("s1", "s2"));
  EXPECT_EQ(must(get_agent_session(*database, "s1"))->updated_at, at(5));

  // Messages of one time come in the order they were stored.
  for (const std::string id : {"c", "a", "b"}) message(id, "s2", 7);
  // Stored last but one minute earlier, this message must come first: time decides before the
  // order of storing. The ids c, a, b are not alphabetical, so sorting by id would fail the check
  // as well.
  message("first", "s2", 6);
  EXPECT_THAT(ids(must(load_session_messages(*database, "s2"))), ElementsAre("first", "c", "a", "b"));

  memory("older", "old", std::nullopt, 1);
  memory("newer", "old", std::nullopt, 2);
  EXPECT_THAT(ids(must(load_agent_memories(*database, "old"))), ElementsAre("newer", "older"));

  // An unknown parent id gives an empty list, not an error.
  for (auto list :
       {ids(must(load_agent_sessions(*database, "nobody"))), ids(must(load_session_messages(*database, "nobody"))),
        ids(must(load_agent_memories(*database, "nobody"))),
        ids(must(load_recent_messages(*database, "nobody", 12)))}) {
    EXPECT_TRUE(list.empty());
  }
}

TEST_F(AgentStore, RecentMessagesAreTheNewestWindowOldestFirst) {
  agent("a", 1);
  session("s", "a", 1);
  std::vector<std::string> stored;
  // Thirty messages, every third pair at one time, so the order within a
  // time is the order stored.
  for (int n = 1; n <= 30; ++n) {
    stored.push_back("m" + std::to_string(n));
    // Integer division groups the times: m1 and m2 fall at minute 10, m3 to m5 at 11, and m18 to
    // m20 at 16. A window of twelve starts at m19, inside that last group, so only the rowid
    // tie-break can leave out m18 and keep m19.
    message(stored.back(), "s", 10 + n / 3);
  }
  // Of 30 messages the last 12 start at offset 18, which is m19.
  const std::vector<std::string> last_twelve(stored.begin() + 18, stored.end());
  EXPECT_EQ(ids(must(load_recent_messages(*database, "s", 12))), last_twelve);
  // A limit above the number of messages returns all of them, still oldest first.
  EXPECT_EQ(ids(must(load_recent_messages(*database, "s", 50))), stored);
  EXPECT_EQ(must(count_session_messages(*database, "s")), 30);
  EXPECT_EQ(must(count_session_messages(*database, "nobody")), 0);
}

TEST_F(AgentStore, AMessageIsStoredOnlyWithItsConversationsTime) {
  agent("a", 1);
  session("s", "a", 1);
  // The message insert comes first and succeeds; the refused step is the update of the
  // conversation's time. A count of 0 afterwards shows that the insert was rolled back.
  testing_support::fail_writes(*database, "agent_sessions", "UPDATE");
  EXPECT_EQ(testing_support::error_of(insert_agent_message(*database, {"m", "s", "user", "hi", at(9)})),
            "injected failure");
  EXPECT_EQ(must(count_session_messages(*database, "s")), 0);
}

TEST_F(AgentStore, RowsOfAnotherTypeFailTheWholeList) {
  agent("a", 1);
  session("s", "a", 1);
  message("good", "s", 1);
  // SQLite keeps a blob as a blob even in a text column, so reading the content as text fails. The
  // valid message "good" is not returned either: one unreadable row fails the load.
  testing_support::run_sql(*database,
                           "INSERT INTO agent_messages (id, session_id, role, content, created_at) "
                           "VALUES ('bad', 's', 'user', x'00ff', '2026-03-01T10:02:00+00:00')");
  EXPECT_EQ(testing_support::error_of(load_session_messages(*database, "s")),
            "Invalid column type Blob at index: 3, name: content");
  // The cast makes the value's type TEXT without checking its bytes, so this failure comes from
  // the conversion and not from the column type as above.
  testing_support::run_sql(*database,
                           "INSERT INTO agent_memories (id, agent_id, content, source_session_id, created_at) "
                           "VALUES ('m', 'a', CAST(x'c328' AS TEXT), NULL, 'x')");
  EXPECT_THAT(testing_support::error_of(load_agent_memories(*database, "a")),
              testing::StartsWith("Conversion error from type Text at index: 2"));
  // The same foreign key refuses the conversation whether it is inserted directly or through
  // `add_agent_session`, which passes the database's message on unchanged.
  EXPECT_FALSE(insert_agent_session(*database, {"t", "nobody", "x", at(1), at(1)}));
  EXPECT_EQ(testing_support::error_of(add_agent_session(*database, "nobody", "x")), "FOREIGN KEY constraint failed");
}

}  // namespace
}  // namespace agents
