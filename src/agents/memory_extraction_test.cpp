/*
 * Checks the reply parser on its own with tables of replies, then the whole extraction against a
 * fresh database and a fake model server. The fixture sets up one agent with one session and a
 * default reply of two facts; a test adds messages until the count is a multiple of six, which is
 * what makes the model be asked, and compares the answer with what was stored. Calling extract()
 * again at the same count runs the extraction again, and some tests depend on that.
 */
#include "agents/memory_extraction.h"

#include <gmock/gmock.h>

#include "agents/agent_edits.h"
#include "agents/agent_store.h"
#include "model_server/agent_settings.h"
#include "testing/error_text.h"
#include "testing/fake_model_server.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"
#include "text/utf8.h"

namespace agents {
namespace {

using testing::ElementsAre;
using testing_support::CannedReply;
using testing_support::FakeModelServer;
using testing_support::must;
using testing_support::ReceivedRequest;
using Facts = std::vector<std::string>;

// Repeats a whole piece of text, which std::string(n, c) cannot do for a character of several
// bytes such as "é".
std::string repeated(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(MemoryReply, FactsFromAnArrayOrFromListLines) {
  const std::string fact25 = "Lives in Lyon with family";  // 25 characters
  struct Case {
    std::string name;
    std::string reply;
    Facts expected;
  };
  // In the first case "Short" fails on its 5 bytes and "[bracketed word]" on its brackets. The
  // broken array gives nothing although a list line follows it, because a '[' commits the parser
  // to the array form. "Café ok" and "Cafe ok" both have 7 characters, but 8 and 7 bytes, so the
  // minimum of 8 bytes keeps the first alone.
  const Case cases[] = {
      {"strings", "[\"" + fact25 + "\", \"Short\", \"[bracketed word]\"]", {fact25}},
      {"objects",
       R"([{"fact":"Works as a nurse"},{"memory":"Plays the cello"},{"fact":"Runs on Sundays","memory":"ignored here"}])",
       {"Works as a nurse", "Plays the cello", "Runs on Sundays"}},
      {"fact not a string", R"([{"fact":42,"memory":"Plays the cello"}, 7, null, true, ["Nested list item"], {}])", {}},
      {"prose around the array", "Here you go:\n[\"Prefers green tea\"]\nHope that helps.", {"Prefers green tea"}},
      {"broken array beats bullets", "[\"Prefers green tea\",\n- Likes long walks", {}},
      {"no closing bracket", "  [\"Prefers green tea\"  ", {}},
      {"bullets and prose",
       "- Likes long walks\n* Has two children\nI found these facts.",
       {"Likes long walks", "Has two children"}},
      {"numbers",
       "1. Speaks Japanese\n2) Owns a bicycle\n2024 Moved to Oslo",
       {"Speaks Japanese", "Owns a bicycle", "Moved to Oslo"}},
      {"quotes", "- \"Drinks coffee black\"", {"Drinks coffee black"}},
      {"bytes not characters", "[\"Caf\xC3\xA9 ok\", \"Cafe ok\"]", {"Café ok"}},
      {"five at most",
       "- fact number one\n- fact number two\n- fact number three\n- fact number four\n"
       "- fact number five\n- fact number six\n- fact number seven",
       {"fact number one", "fact number two", "fact number three", "fact number four", "fact number five"}},
      {"case duplicates", "[\"Likes Green Tea\", \"likes green tea\"]", {"Likes Green Tea"}},
      {"empty array", "[]", {}},
      {"carriage returns", "- Likes long walks\r\n- Has two children\r\n", {"Likes long walks", "Has two children"}},
      {"markup is text", "- <b>Likes</b> <script>x()</script>", {"<b>Likes</b> <script>x()</script>"}},
      {"nothing", "", {}},
      {"blanks", " \n\t ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_memory_reply(c.reply), c.expected) << c.name;

  const Facts cut = parse_memory_reply("- " + std::string(300, 'f'));
  ASSERT_EQ(cut.size(), 1u);
  // 239 characters and the ellipsis make the limit of 240.
  EXPECT_EQ(cut[0], std::string(239, 'f') + "…");
}

TEST(MemoryReply, ListMarkers) {
  struct Case {
    std::string line;
    std::optional<std::string> expected;
  };
  // Markers may be mixed and repeated, and so may the dots and brackets after a number. A marker
  // or number with no text behind it gives none, not an empty string.
  const Case cases[] = {
      {"  - item ", "item"},
      {"-*\u2022\u2013 mixed", "mixed"},
      {"\u2022 bullet", "bullet"},
      {"12. twelve", "twelve"},
      {"3) three", "three"},
      {"7.)..) odd", "odd"},
      {"42", std::nullopt},
      {"- ", std::nullopt},
      {"   ", std::nullopt},
      {"plain prose", std::nullopt},
      {"1999 was a year", "was a year"},
      {"#1 no", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(strip_list_marker(c.line), c.expected) << c.line;
}

// The members are built before the constructor body runs, which needs database and server to save
// the settings that send model calls to the fake server.
class MemoryExtraction : public testing::Test {
 protected:
  MemoryExtraction() {
    EXPECT_TRUE(model_server::save_agent_settings(*database, server.base_url(), "llama3"));
    ada = must(add_agent(*database, "Ada", ""));
    chat = must(add_agent_session(*database, ada.id, "New chat"));
    replying("[\"Prefers green tea\", \"Lives in Lyon\"]");
  }
  // The handler runs later, when a request arrives, so it holds its own copy of the reply. Calling
  // this again replaces the reply for later requests.
  void replying(std::string reply) {
    server.on_chat([reply](const ReceivedRequest&) { return CannedReply{.body = FakeModelServer::chat_reply(reply)}; });
  }
  void messages(int n, const std::string& content = "message") {
    for (int i = 0; i < n; ++i) must(add_agent_message(*database, chat.id, i % 2 ? "assistant" : "user", content));
  }
  std::size_t chats() { return server.requests_to("/v1/chat/completions").size(); }
  Facts remembered() {
    Facts out;
    for (const AgentMemory& m : must(load_agent_memories(*database, ada.id))) out.push_back(m.content);
    return out;
  }
  // The answer's contents, and what went to standard error meanwhile.
  std::pair<Facts, std::string> extract() {
    // GoogleTest allows one stderr capture at a time, so it is ended right after the call and
    // before the first expectation.
    testing::internal::CaptureStderr();
    const auto stored = run_extract_agent_memories(*database, ada.id, chat.id);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(stored) << stored.error();
    Facts facts;
    // EXPECT_TRUE does not stop the function, so a failed outcome has to be kept out of the loop
    // here.
    if (stored) {
      for (const AgentMemory& m : *stored) {
        facts.push_back(m.content);
        EXPECT_EQ(m.source_session_id, chat.id);
        EXPECT_EQ(m.agent_id, ada.id);
      }
    }
    return {facts, err};
  }

  testing_support::FreshDatabase database;
  FakeModelServer server;
  Agent ada;
  AgentSession chat;
};

TEST_F(MemoryExtraction, RunsOnlyAtPositiveMultiplesOfSix) {
  const std::pair<int, bool> steps[] = {{0, false}, {5, false}, {6, true}, {7, false}, {11, false}, {12, true}};
  int stored = 0;
  std::size_t expected_chats = 0;
  for (const auto& [count, runs] : steps) {
    // Tops the session up to the count in the table: 0, 5, 1, 1, 4 and 1 new messages. The zero
    // step checks that an empty conversation does not run although six divides 0.
    messages(count - stored);
    stored = count;
    const auto [facts, err] = extract();
    if (runs) ++expected_chats;
    EXPECT_EQ(chats(), expected_chats) << count;
    EXPECT_EQ(err, "") << count;
  }
  // The second run found both facts remembered already.
  EXPECT_THAT(remembered(), testing::UnorderedElementsAre("Prefers green tea", "Lives in Lyon"));
}

TEST_F(MemoryExtraction, StoresNewFactsOnceEach) {
  // Written straight to the store, past the trimming in save_agent_memory, so the comparison has
  // to cope with blanks and capitals in the stored text.
  ASSERT_TRUE(
      insert_agent_memory(*database, {"old", ada.id, "  LIVES IN LYON ", std::nullopt, "2026-01-01T00:00:00+00:00"}));
  replying("[\"Prefers green tea\", \"lives in lyon\", \"Has a cat named Tom\", \"" + std::string(300, 'x') + "\"]");
  messages(6);
  EXPECT_EQ(extract().first, (Facts{"Prefers green tea", "Has a cat named Tom", std::string(239, 'x') + "…"}));
  EXPECT_EQ(remembered().size(), 4u);
  // The count of six runs again. The long fact is recognised too, because the reply's copy is cut
  // to the same 240 characters before it is compared.
  EXPECT_TRUE(extract().first.empty());
  EXPECT_EQ(remembered().size(), 4u);
}

TEST_F(MemoryExtraction, ThePromptIsTheInstructionAndTheLastTenMessagesCut) {
  // Two early messages and ten long ones make 12, which lets the extraction run, and the window of
  // ten leaves the early ones out.
  messages(2, "early");
  for (int n = 0; n < 10; ++n)
    must(add_agent_message(*database, chat.id, n % 2 ? "assistant" : "user", repeated("é", 700)));
  ASSERT_EQ(extract().second, "");
  const auto sent = FakeModelServer::messages_of(server.requests_to("/v1/chat/completions").at(0));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].role, "system");
  EXPECT_EQ(sent[0].content,
            "You extract durable facts about the user from a conversation. Reply with a JSON array of at most five "
            "short strings, each a single fact worth remembering in future sessions (preferences, ongoing projects, "
            "people, constraints). No commentary, no markdown, no code fences. Reply with [] when nothing is worth "
            "keeping.");
  std::string transcript;
  // Five user entries of 708 characters and five assistant entries of 713 make 7105, so the cut at
  // 5999 falls inside the ninth. "é" takes two bytes, which shows that the limit counts
  // characters.
  for (int n = 0; n < 10; ++n) transcript += (n % 2 ? "Assistant: " : "User: ") + repeated("é", 700) + "\n\n";
  EXPECT_EQ(sent[1].role, "user");
  EXPECT_EQ(sent[1].content, "Conversation:\n\n" + std::string(text::take_scalars(transcript, 5999)) + "…");

  // A role other than "user" is labelled Assistant, and a short transcript keeps its closing blank
  // line.
  const auto short_prompt = build_memory_prompt({{"user", "Hi"}, {"tool", "x"}});
  EXPECT_EQ(short_prompt[1].content, "Conversation:\n\nUser: Hi\n\nAssistant: x\n\n");
}

TEST_F(MemoryExtraction, AFailedCallWritesOneLineAndAnswersNothing) {
  messages(6);
  std::string unreachable;
  {
    // Its destruction at the end of the block leaves an address where nothing listens.
    FakeModelServer gone;
    unreachable = gone.base_url();
  }
  ASSERT_TRUE(model_server::save_agent_settings(*database, unreachable, "llama3"));
  const auto [facts, err] = extract();
  EXPECT_TRUE(facts.empty());
  EXPECT_THAT(err, testing::MatchesRegex("\\[agent-memory\\] extraction call failed: Could not reach [^\n]*\n"));

  // Nothing is asked and nothing written without a chosen model.
  ASSERT_TRUE(model_server::save_agent_settings(*database, server.base_url(), " \t"));
  EXPECT_EQ(extract(), (std::pair<Facts, std::string>{{}, ""}));
  // Covers the whole test: the first call went to the address that is gone, the second stopped at
  // the blank model name.
  EXPECT_EQ(chats(), 0u);
}

// Replies of any shape are text: they are stored as they read, or give no
// fact, and the extraction always answers.
TEST_F(MemoryExtraction, RepliesOfAnyShape) {
  messages(6);
  // 40000 lines of 29 bytes, 1160000 in all. As they repeat one fact, the limit of five is not
  // reached and the parser goes on to the last line.
  const std::string huge = repeated("- a fact that keeps going on\n", 40000);  // over 1 MB
  struct Case {
    std::string name;
    std::string body;
    Facts facts;
    std::string err;
  };
  // An empty or blank reply is reported by the model call as a failure, so it writes a line. The
  // last body is spelled out as JSON with broken bytes in it, and each of the two turns into
  // U+FFFD.
  const Case cases[] = {
      {"empty",
       FakeModelServer::chat_reply(""),
       {},
       "[agent-memory] extraction call failed: The model returned an empty reply.\n"},
      {"blanks",
       FakeModelServer::chat_reply(" \n\t "),
       {},
       "[agent-memory] extraction call failed: The model returned an empty reply.\n"},
      {"huge", FakeModelServer::chat_reply(huge), {"a fact that keeps going on"}, ""},
      {"markup",
       FakeModelServer::chat_reply("<ul><li>Loves <b>jazz</b></li></ul>\n- <img src=x onerror=alert(1)>"),
       {"<img src=x onerror=alert(1)>"},
       ""},
      {"invalid UTF-8",
       "{\"choices\":[{\"message\":{\"role\":\"assistant\",\"content\":\"- Caf\xC3 au lait \xFF daily\"}}]}",
       {"Caf\uFFFD au lait \uFFFD daily"},
       ""},
  };
  for (const Case& c : cases) {
    // The message count stays at six, so each case runs; clearing the table keeps a fact from an
    // earlier case from counting as remembered.
    testing_support::run_sql(*database, "DELETE FROM agent_memories");
    server.on_chat([body = c.body](const ReceivedRequest&) { return CannedReply{.body = body}; });
    const auto [facts, err] = extract();
    EXPECT_EQ(facts, c.facts) << c.name;
    EXPECT_EQ(err, c.err) << c.name;
    EXPECT_EQ(remembered(), c.facts) << c.name;
  }
}

// The conversation exists but the agent does not: the model names two facts, neither can be saved,
// and the outcome is still a success with no memories.
TEST_F(MemoryExtraction, FactsForAnAgentThatIsGoneAreLeftOutSilently) {
  messages(6);
  testing::internal::CaptureStderr();
  const auto stored = run_extract_agent_memories(*database, "nobody", chat.id);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_TRUE(stored->empty());
  EXPECT_EQ(testing_support::count(*database, "SELECT COUNT(*) FROM agent_memories"), 0);
}

}  // namespace
}  // namespace agents
