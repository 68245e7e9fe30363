/*
 * Runs the agent commands by name, as a client would, with JSON arguments in and JSON answers out,
 * and a fake server in place of the model. The fixture points the agent settings at that server,
 * and replying() sets what the model says next. Tests that compare a whole answer use call(), the
 * others look at single fields of the result. Rows are written with SQL where a test needs fixed
 * ids and times or a damaged value.
 */
#include <gmock/gmock.h>

#include "agents/agent_store.h"
#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/fake_model_server.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;
using testing_support::CannedReply;
using testing_support::FakeModelServer;
using testing_support::ReceivedRequest;

// {"k1":"v1","k2":"v2",...} with each value written as a JSON string.
std::string object(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
  std::string out = "{";
  for (const auto& [key, value] : fields) {
    // At the first pair `out` holds only the opening brace, so a comma goes in front of each later
    // pair and none is left at the end.
    if (out.size() > 1) out += ',';
    json::write_string(out, key);
    out += ':';
    // Values are always written as strings, so tests that need a null or a number spell out their
    // JSON by hand.
    json::write_string(out, value);
  }
  return out + "}";
}

class AgentCommands : public CommandTest {
 protected:
  // The server is a member, so it is already running its constructor's setup when this body asks
  // for its address. Without this setting the model commands would not reach it.
  AgentCommands() {
    EXPECT_EQ(call("set_agent_settings", object({{"baseUrl", server.base_url()}, {"model", "llama3"}})),
              R"({"ok":null})");
  }
  // The instructions are sent even when empty, because create_agent refuses a call without that
  // key.
  json::Value new_agent(std::string_view name, std::string_view instructions = "") {
    return ok("create_agent", object({{"name", name}, {"instructions", instructions}}));
  }
  // Names in the order the command lists them, which the tests use to check the sorting.
  std::vector<std::string> agent_names() {
    std::vector<std::string> out;
    const json::Value listed = ok("list_agents");
    for (const json::Value& a : listed.as_array()) out.push_back(text_of(a, "name"));
    return out;
  }
  void replying(std::string body) {
    // The body is captured by value, since the handler is called long after this function has
    // returned. It serves all requests until the next replying().
    server.on_chat([body](const ReceivedRequest&) { return CannedReply{.body = body}; });
  }

  FakeModelServer server;
};

TEST_F(AgentCommands, CreatingAnAgentTrimsItsNameOnly) {
  const json::Value ada = new_agent("  Ada  ", "  two blanks around  ");
  EXPECT_EQ(text_of(ada, "name"), "Ada");
  EXPECT_EQ(text_of(ada, "instructions"), "  two blanks around  ");
  EXPECT_EQ(text_of(ada, "created_at"), text_of(ada, "updated_at"));
  // The form of a random UUID: version digit 4 opens the third group, and 8, 9, a or b opens the
  // fourth.
  EXPECT_THAT(text_of(ada, "id"), MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  EXPECT_EQ(err("create_agent", object({{"name", " \t "}, {"instructions", "x"}})), "Give the agent a name first.");
  // The refused blank name must not have left an agent behind.
  EXPECT_THAT(agent_names(), ElementsAre("Ada"));
  EXPECT_EQ(
      err("create_agent", R"({"name":"Ada"})"),
      "invalid args `instructions` for command `create_agent`: command create_agent missing required key instructions");
}

TEST_F(AgentCommands, UpdatingAnAgentReplacesWhatIsGivenAndMovesItsTime) {
  const std::string older = text_of(new_agent("Older", "first"), "id");
  const json::Value newer = new_agent("Newer");
  // The agent changed last is listed first.
  EXPECT_THAT(agent_names(), ElementsAre("Newer", "Older"));

  // Lists the agents anew on each call, so it shows what is stored now and not an earlier answer.
  const auto stored = [&](const std::string& id) {
    const json::Value listed = ok("list_agents");
    for (const json::Value& a : listed.as_array()) {
      if (text_of(a, "id") == id) return a;
    }
    return json::Value();
  };
  std::string last = text_of(stored(older), "updated_at");
  struct Case {
    std::string args;
    std::string name, instructions;
  };
  // Each text is appended right after the id, so it starts with a comma or is empty. The cases
  // build on one another: the second empties the name, the third and fourth leave it empty, and
  // the last sets "Back".
  const Case cases[] = {
      {R"(,"instructions":"  second ")", "Older", "  second "}, {R"(,"name":"")", "", "  second "},
      {R"(,"name":null,"instructions":null)", "", "  second "}, {"", "", "  second "},
      {R"(,"name":"Back","instructions":"")", "Back", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call("update_agent", R"({"id":")" + older + "\"" + c.args + "}"), R"({"ok":null})");
    const json::Value a = stored(older);
    EXPECT_EQ(text_of(a, "name"), c.name) << c.args;
    EXPECT_EQ(text_of(a, "instructions"), c.instructions) << c.args;
    // The times are compared as text and must grow strictly, also for the calls that give no new
    // value.
    EXPECT_GT(text_of(a, "updated_at"), last) << c.args;
    last = text_of(a, "updated_at");
  }
  // The older agent, updated, comes first now.
  EXPECT_THAT(agent_names(), ElementsAre("Back", "Newer"));
  // An unknown id is answered as success and changes nothing, as the checks below confirm.
  EXPECT_EQ(call("update_agent", R"({"id":"nobody","name":"x"})"), R"({"ok":null})");
  // The command is `update_agent`; `edit_agent` names only the operation.
  EXPECT_EQ(call("edit_agent", R"({"id":")" + older + R"(","name":"x"})"), R"({"err":"Command edit_agent not found"})");
  EXPECT_EQ(text_of(stored(older), "name"), "Back");
  // Updating one agent must leave the time of the other alone.
  EXPECT_EQ(text_of(stored(text_of(newer, "id")), "updated_at"), text_of(newer, "updated_at"));
}

TEST_F(AgentCommands, ConversationsAndTheirFailures) {
  const std::string ada = text_of(new_agent("Ada"), "id");
  const json::Value untitled = ok("create_agent_session", object({{"agentId", ada}, {"title", ""}}));
  EXPECT_EQ(text_of(untitled, "title"), "");
  EXPECT_EQ(text_of(untitled, "agent_id"), ada);
  EXPECT_EQ(err("create_agent_session", object({{"agentId", "nobody"}, {"title", "x"}})),
            "Failed to start a conversation: FOREIGN KEY constraint failed");
  // Only the untitled conversation is there, so the refused one left no row.
  EXPECT_EQ(testing_support::count(db(), "SELECT COUNT(*) FROM agent_sessions"), 1);

  for (const auto& [name, key] :
       {std::pair{"delete_agent", "id"}, {"delete_agent_session", "id"}, {"delete_agent_memory", "id"}}) {
    // Deleting something that does not exist counts as done.
    EXPECT_EQ(call(name, id_args(key, "nobody")), R"({"ok":null})") << name;
  }
  for (const auto& [name, key] : {std::pair{"list_agent_sessions", "agentId"},
                                  {"list_agent_messages", "sessionId"},
                                  {"list_agent_memories", "agentId"}}) {
    // An unknown owner gives an empty list and not an error.
    EXPECT_EQ(call(name, id_args(key, "nobody")), R"({"ok":[]})") << name;
  }
  // Replaces the name with a blob, which cannot be read as text. Index 1 in the message counts
  // from 0, so it is the second column.
  testing_support::run_sql(db(), "UPDATE agents SET name = x'01'");
  EXPECT_EQ(err("list_agents"), "Failed to list agents: Invalid column type Blob at index: 1, name: name");
}

TEST_F(AgentCommands, RecordsAnswerTheirKeysInOrder) {
  // Fixed ids and times allow whole answers to be compared; the commands would generate new ones
  // on each run.
  testing_support::run_sql(db(),
                           "INSERT INTO agents VALUES ('a', 'Ada', '', 't0', 't1');"
                           "INSERT INTO agent_sessions VALUES ('s', 'a', 'Chat', 't2', 't3');"
                           "INSERT INTO agent_messages VALUES ('m', 's', 'user', 'Hi', 't4');"
                           "INSERT INTO agent_memories VALUES ('f', 'a', 'Likes tea', NULL, 't5');"
                           "INSERT INTO agent_memories VALUES ('g', 'a', 'Has a cat', 's', 't6')");
  EXPECT_EQ(call("list_agents"),
            R"({"ok":[{"id":"a","name":"Ada","instructions":"","created_at":"t0","updated_at":"t1"}]})");
  EXPECT_EQ(call("list_agent_sessions", id_args("agentId", "a")),
            R"({"ok":[{"id":"s","agent_id":"a","title":"Chat","created_at":"t2","updated_at":"t3"}]})");
  EXPECT_EQ(call("list_agent_messages", id_args("sessionId", "s")),
            R"({"ok":[{"id":"m","session_id":"s","role":"user","content":"Hi","created_at":"t4"}]})");
  // The later memory comes first. A memory without a source conversation keeps its key with a
  // null.
  EXPECT_EQ(call("list_agent_memories", id_args("agentId", "a")),
            R"({"ok":[{"id":"g","agent_id":"a","content":"Has a cat","source_session_id":"s","created_at":"t6"},)"
            R"({"id":"f","agent_id":"a","content":"Likes tea","source_session_id":null,"created_at":"t5"}]})");
  EXPECT_EQ(call("delete_agent_memory", id_args("id", "g")), R"({"ok":null})");
  EXPECT_EQ(ok("list_agent_memories", id_args("agentId", "a")).as_array().size(), 1u);
  EXPECT_EQ(call("delete_agent", id_args("id", "a")), R"({"ok":null})");
  // No count can be negative, so a sum of 0 proves that all four tables are empty. One memory, the
  // conversation and its message were still stored before the delete.
  EXPECT_EQ(testing_support::count(db(),
                                   "SELECT (SELECT COUNT(*) FROM agents) + (SELECT COUNT(*) FROM agent_sessions) + "
                                   "(SELECT COUNT(*) FROM agent_messages) + (SELECT COUNT(*) FROM agent_memories)"),
            0);
}

// Whatever the model answers is stored and answered as the text it is:
// markup stays characters, bytes that are not UTF-8 become U+FFFD, a reply of
// a megabyte is kept whole.
TEST_F(AgentCommands, ModelRepliesAreStoredAndAnsweredAsText) {
  const std::string ada = text_of(new_agent("Ada"), "id");
  const std::string chat = text_of(ok("create_agent_session", object({{"agentId", ada}, {"title", "New chat"}})), "id");
  // 1 << 20 is 1,048,576 characters.
  const std::string huge(1 << 20, 'w');
  struct Case {
    std::string name;
    std::string body;
    std::string stored;
  };
  // In the second case the byte C3 opens a two-byte character, but a space follows, so C3 alone is
  // replaced and the space stays. FF and FE never occur in UTF-8 and are replaced one by one,
  // which gives three marks in all.
  const Case cases[] = {
      {"markup", FakeModelServer::chat_reply("<script>alert(1)</script> **bold** <b>b</b>"),
       "<script>alert(1)</script> **bold** <b>b</b>"},
      {"invalid UTF-8", "{\"choices\":[{\"message\":{\"role\":\"assistant\",\"content\":\"caf\xC3 \xFF\xFE ok\"}}]}",
       "caf\uFFFD \uFFFD\uFFFD ok"},
      {"a megabyte", FakeModelServer::chat_reply(huge), huge},
  };
  for (const Case& c : cases) {
    replying(c.body);
    const json::Value answer =
        ok("send_agent_message", object({{"agentId", ada}, {"sessionId", chat}, {"content", "hi"}}));
    const json::Value* assistant = answer.find("assistant_message");
    ASSERT_TRUE(assistant) << c.name;
    EXPECT_EQ(text_of(*assistant, "content"), c.stored) << c.name;
    // Read back through another command, so the stored text is checked as well as the answer. The
    // last message is the reply that just came in.
    const json::Value messages = ok("list_agent_messages", id_args("sessionId", chat));
    EXPECT_EQ(text_of(messages.as_array().back(), "content"), c.stored) << c.name;
  }
  const json::Value answer =
      ok("send_agent_message", object({{"agentId", ada}, {"sessionId", chat}, {"content", "x"}}));
  // The conversation was created as "New chat" and has taken its title from an earlier message,
  // "hi"; the "x" sent just now does not rename it.
  EXPECT_EQ(text_of(*answer.find("session"), "title"), "hi");

  for (const std::string& body : {FakeModelServer::chat_reply(""), FakeModelServer::chat_reply(" \n ")}) {
    replying(body);
    EXPECT_EQ(err("send_agent_message", object({{"agentId", ada}, {"sessionId", chat}, {"content", "again"}})),
              "The model returned an empty reply.");
  }
  // Four sends succeeded, three in the loop and one after it, and each stored a question and a
  // reply: 4 * 2 = 8. The two empty replies stored nothing, not even the user's "again".
  EXPECT_EQ(ok("list_agent_messages", id_args("sessionId", chat)).as_array().size(), 8u);
}

TEST_F(AgentCommands, TheTaskCommandsAnswerThroughTheDispatcher) {
  const std::string ada = text_of(new_agent("Ada"), "id");
  const std::string chat = text_of(ok("create_agent_session", object({{"agentId", ada}, {"title", "Chat"}})), "id");
  // The same text answers the three messages and then the extraction, where it is read as a list
  // with one entry.
  replying(FakeModelServer::chat_reply("- Drinks green tea daily"));
  for (int n = 0; n < 3; ++n)
    ok("send_agent_message", object({{"agentId", ada}, {"sessionId", chat}, {"content", "hi"}}));
  const json::Value stored = ok("extract_agent_memories", object({{"agentId", ada}, {"sessionId", chat}}));
  ASSERT_EQ(stored.as_array().size(), 1u);
  // The list dash is removed before the memory is stored.
  EXPECT_EQ(text_of(stored.as_array()[0], "content"), "Drinks green tea daily");
  EXPECT_EQ(text_of(stored.as_array()[0], "source_session_id"), chat);
  // Only `agentId` is sent. It is read first and found, so the fault names `sessionId`.
  EXPECT_EQ(err("extract_agent_memories", id_args("agentId", ada)),
            "invalid args `sessionId` for command `extract_agent_memories`: command extract_agent_memories missing "
            "required key sessionId");

  const std::string note = new_note("Garden");
  testing_support::add_block(db(), note, "Beans and peas");
  replying(FakeModelServer::chat_reply("Garden, <b>Beans</b>, \"peas\"."));
  // The reply is split at its commas and lower-cased, and the quotes and the final full stop are
  // dropped. The markup stays as plain characters.
  EXPECT_EQ(call("suggest_document_tags", id_args("id", note)), R"({"ok":["garden","<b>beans</b>","peas"]})");
  replying(FakeModelServer::chat_reply("- <i>beans</i>\n"));
  // A summary keeps its dash and its letters as they are and loses only the line break at the end.
  EXPECT_EQ(call("summarize_document", id_args("id", note)), R"({"ok":"- <i>beans</i>"})");
  EXPECT_EQ(err("summarize_document", id_args("id", "nobody")), "Document not found");
  // A number is not turned into text; the call is refused with the name of the argument.
  EXPECT_EQ(err("suggest_document_tags", R"({"id":7})"),
            "invalid args `id` for command `suggest_document_tags`: invalid type: integer `7`, expected a string");
}

}  // namespace
}  // namespace app
