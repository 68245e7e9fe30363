/*
 * These tests run whole exchanges against a fresh database and a fake model server, then compare
 * three things: what the caller got, what the server received and what the database holds. The
 * fixture supplies one agent and one conversation still titled "New chat", and its helpers add
 * notes and read back both sides. Failures are provoked by canned server replies and by writes
 * made to fail, to show which rows remain. The last two tests turn to keywords and note excerpts.
 */
#include "agents/agent_conversation.h"

#include <gmock/gmock.h>

#include "agents/agent_edits.h"
#include "agents/agent_store.h"
#include "model_server/agent_settings.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fake_model_server.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "text/utf8.h"

namespace agents {
namespace {

using testing::ElementsAre;
using testing_support::CannedReply;
using testing_support::FakeModelServer;
using testing_support::must;
using testing_support::ReceivedRequest;
using Sent = FakeModelServer::SentMessage;

// Has no line break at the end, because the prompt is trimmed there; a prompt without optional
// sections equals this text exactly.
constexpr std::string_view kOpening =
    "You are Ada, an assistant living inside the user's private notes app.\n"
    "Answer in plain prose. Be concise and concrete. Never claim to have taken an action you did not take.";

std::string repeated(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

class AgentConversation : public testing::Test {
 protected:
  AgentConversation() {
    EXPECT_TRUE(model_server::save_agent_settings(*database, server.base_url(), "llama3"));
    // The padding around the name and the instructions must not show up in the prompt.
    ada = must(add_agent(*database, " Ada ", "  Keep it short.\n  "));
    chat = must(add_agent_session(*database, ada.id, "New chat"));
  }

  // Each pair is a block's type, then its content. A block's id is the note's id with its position
  // added, so ids stay distinct within a note.
  std::string note_with(const std::string& title, const std::vector<std::pair<std::string, std::string>>& blocks) {
    const std::string id = testing_support::add_note(*database, title);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto stored =
          database->insert_block(testing_support::block(id + "-" + std::to_string(i), id, blocks[i].second,
                                                        static_cast<std::int32_t>(i), std::nullopt, blocks[i].first));
      EXPECT_TRUE(stored) << stored.error().message;
    }
    return id;
  }

  std::vector<Sent> last_sent() {
    const auto requests = server.requests_to("/v1/chat/completions");
    EXPECT_FALSE(requests.empty());
    // A function that returns a value cannot use ASSERT, so with no request it records the failure
    // and returns an empty list instead of calling back() on nothing.
    return requests.empty() ? std::vector<Sent>{} : FakeModelServer::messages_of(requests.back());
  }
  // Joins role and content into one string, so a single comparison covers order, speaker and text.
  std::vector<std::string> stored_contents() {
    std::vector<std::string> out;
    for (const AgentMessage& m : must(load_session_messages(*database, chat.id)))
      out.push_back(m.role + ": " + m.content);
    return out;
  }

  testing_support::FreshDatabase database;
  FakeModelServer server;
  Agent ada;
  AgentSession chat;
};

TEST_F(AgentConversation, ThePromptHoldsInstructionsMemoriesHistoryAndExcerpts) {
  // No block mentions Tokyo or a trip, so the note has to be found by its title.
  note_with("Tokyo itinerary", {{"text", "Day one: Asakusa"}, {"divider", "---"}, {"text", " Day two: Ueno "}});
  ASSERT_TRUE(
      insert_agent_memory(*database, {"m1", ada.id, "Prefers trains", std::nullopt, "2026-01-01T00:00:00+00:00"}));
  // This memory names a conversation and is a day newer than the first; both reach the prompt, the
  // newer one first.
  ASSERT_TRUE(insert_agent_memory(*database, {"m2", ada.id, "Has a cat", chat.id, "2026-01-02T00:00:00+00:00"}));
  must(add_agent_message(*database, chat.id, "user", "Earlier question"));
  must(add_agent_message(*database, chat.id, "assistant", "Earlier answer"));

  const auto reply = run_send_agent_message(*database, ada.id, chat.id, "  What about the Tokyo trip?  ");
  ASSERT_TRUE(reply) << reply.error();
  // The divider's "---" is missing from the excerpt. The space before "Day two" stays, while the
  // one after "Ueno" is gone at the end of the prompt.
  const std::string system = std::string(kOpening) +
                             "\n\nHow you should work:\nKeep it short.\n"
                             "\nWhat you remember from earlier conversations:\n- Has a cat\n- Prefers trains\n"
                             "\nExcerpts from the user's notes that may be relevant:\n"
                             "\n[Tokyo itinerary]\nDay one: Asakusa\n Day two: Ueno";
  // The new message appears once, trimmed, after the stored history.
  EXPECT_THAT(last_sent(),
              ElementsAre(Sent{"system", system}, Sent{"user", "Earlier question"}, Sent{"assistant", "Earlier answer"},
                          Sent{"user", "What about the Tokyo trip?"}));
  EXPECT_EQ(reply->user_message.content, "What about the Tokyo trip?");
  EXPECT_EQ(reply->assistant_message.role, "assistant");
  EXPECT_EQ(reply->assistant_message.content, "An answer.");
  EXPECT_THAT(stored_contents(), ElementsAre("user: Earlier question", "assistant: Earlier answer",
                                             "user: What about the Tokyo trip?", "assistant: An answer."));
}

TEST_F(AgentConversation, BlankPartsLeaveTheirHeadingsOut) {
  // Instructions of white space only count as none, and with no memories or notes either, only the
  // opening remains.
  ASSERT_TRUE(update_agent_row(*database, ada.id, "Ada", " \n\t ", ada.updated_at));
  ASSERT_TRUE(run_send_agent_message(*database, ada.id, chat.id, "hi"));
  EXPECT_THAT(last_sent(), ElementsAre(Sent{"system", std::string(kOpening)}, Sent{"user", "hi"}));
}

TEST_F(AgentConversation, TheWindowIsTwelveMessagesAndTwentyMemories) {
  for (int n = 1; n <= 30; ++n)
    must(add_agent_message(*database, chat.id, n % 2 ? "user" : "assistant", "m" + std::to_string(n)));
  // The seconds are padded to two digits so that the times also sort correctly as text; fact 25 is
  // the newest.
  for (int n = 1; n <= 25; ++n) {
    ASSERT_TRUE(insert_agent_memory(
        *database, {"f" + std::to_string(n), ada.id, "fact " + std::to_string(n), std::nullopt,
                    "2026-01-01T00:00:" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "+00:00"}));
  }
  ASSERT_TRUE(run_send_agent_message(*database, ada.id, chat.id, "next"));
  const auto sent = last_sent();
  // One system message, twelve from the history and the new one.
  ASSERT_EQ(sent.size(), 14u);
  // Index 0 is the system message, so m19 sits at 1 and m30 at 12.
  for (int n = 19; n <= 30; ++n) EXPECT_EQ(sent[n - 18].content, "m" + std::to_string(n));
  EXPECT_EQ(sent.back(), (Sent{"user", "next"}));
  const std::string& system = sent[0].content;
  // Newest first, twenty in all: facts 25 down to 6 are in, and fact 5 is the first one left out.
  EXPECT_NE(system.find("- fact 25\n- fact 24\n"), std::string::npos);
  EXPECT_NE(system.find("- fact 6"), std::string::npos);
  EXPECT_EQ(system.find("- fact 5"), std::string::npos);
}

TEST_F(AgentConversation, AFailedModelCallTakesTheUsersMessageBackOut) {
  // An earlier message makes the comparison tell more: only the new one may disappear, not the
  // whole conversation.
  must(add_agent_message(*database, chat.id, "user", "kept"));
  const auto before = stored_contents();
  server.on_chat([](const ReceivedRequest&) { return CannedReply{.status = 500, .body = "overloaded"}; });
  EXPECT_EQ(run_send_agent_message(*database, ada.id, chat.id, "lost").error(),
            "The model server returned 500 Internal Server Error: overloaded");
  EXPECT_EQ(stored_contents(), before);

  // An empty model name is saved without complaint and refused only when the exchange is tried;
  // the conversation again ends as it began.
  ASSERT_TRUE(model_server::save_agent_settings(*database, server.base_url(), ""));
  EXPECT_EQ(run_send_agent_message(*database, ada.id, chat.id, "lost").error(),
            "No model selected. Open the agent settings and pick one.");
  EXPECT_EQ(stored_contents(), before);
  // Titling follows a stored reply, so neither failed attempt renamed the conversation.
  EXPECT_EQ(must(get_agent_session(*database, chat.id))->title, "New chat");
}

TEST_F(AgentConversation, StorageFailuresAfterTheChecksNameTheirStep) {
  // Only the assistant's rows are refused, so the user's message is stored and the model answers
  // before the failure strikes.
  testing_support::fail_writes(*database, "agent_messages", "INSERT", "NEW.role = 'assistant'");
  EXPECT_EQ(run_send_agent_message(*database, ada.id, chat.id, "hello").error(),
            "Failed to save the reply: injected failure");
  // The user's message stays here, since it is taken back only when the model call itself fails.
  EXPECT_THAT(stored_contents(), ElementsAre("user: hello"));
  EXPECT_EQ(must(get_agent_session(*database, chat.id))->title, "New chat");

  // The message and its conversation's time are stored together or not at all.
  testing_support::fail_writes(*database, "agent_sessions", "UPDATE");
  EXPECT_EQ(run_send_agent_message(*database, ada.id, chat.id, "again").error(),
            "Failed to save your message: injected failure");
  EXPECT_THAT(stored_contents(), ElementsAre("user: hello"));
  // The one request belongs to the first attempt; the second stopped at saving the message, before
  // the model was asked.
  EXPECT_EQ(server.requests_to("/v1/chat/completions").size(), 1u);
}

TEST_F(AgentConversation, RefusalsStoreNothing) {
  const Agent other = must(add_agent(*database, "Other", ""));
  const AgentSession others = must(add_agent_session(*database, other.id, "Theirs"));
  struct Case {
    std::string agent, session, content, message;
  };
  // Each case passes the checks before its own. In the last one both ids exist, but the
  // conversation is not that agent's.
  const Case cases[] = {
      {ada.id, chat.id, " \n\t ", "Write something first."},
      {"nobody", chat.id, "hi", "That agent no longer exists."},
      {ada.id, "nothing", "hi", "That conversation no longer exists."},
      {ada.id, others.id, "hi", "That conversation belongs to a different agent."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run_send_agent_message(*database, c.agent, c.session, c.content).error(), c.message);
  EXPECT_TRUE(stored_contents().empty());
  EXPECT_TRUE(must(load_session_messages(*database, others.id)).empty());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(AgentConversation, AConversationTitledNewChatIsNamedAfterItsFirstMessage) {
  // Two bytes per letter in UTF-8, so a limit counted in bytes would cut at a different place.
  const std::string hundred = repeated("é", 100);
  const std::string sixty = repeated("x", 60);
  struct Case {
    std::string title, message, expected;
  };
  // The padded message is 62 characters long and fits only because it is trimmed before the limit
  // applies. The last three titles come close to "New chat" but do not equal it, so they stay.
  const Case cases[] = {
      {"New chat", hundred, repeated("é", 59) + "…"},
      {"New chat", " " + sixty + " ", sixty},
      {"new chat", "hello", "new chat"},
      {"New chat ", "hello", "New chat "},
      {"", "hello", ""},
  };
  for (const Case& c : cases) {
    const AgentSession s = must(add_agent_session(*database, ada.id, c.title));
    const auto reply = run_send_agent_message(*database, ada.id, s.id, c.message);
    ASSERT_TRUE(reply) << reply.error();
    EXPECT_EQ(reply->session.title, c.expected) << c.title;
    // The reply carries the conversation as loaded before the exchange, with at most its title
    // changed, so its time is still the old one.
    EXPECT_EQ(reply->session.updated_at, s.updated_at);
    const AgentSession stored = *must(get_agent_session(*database, s.id));
    EXPECT_EQ(stored.title, c.expected);
    // The stored time is that of the assistant's message; the renaming that follows must not move
    // it.
    EXPECT_EQ(stored.updated_at, reply->assistant_message.created_at);
  }
  // Only the first exchange names it.
  const auto again = run_send_agent_message(*database, ada.id, chat.id, "first");
  ASSERT_TRUE(again);
  EXPECT_EQ(must(run_send_agent_message(*database, ada.id, chat.id, "second")).session.title, "first");
}

TEST(AgentKeywords, WordsOfFourBytesThatAreNoStopWords) {
  struct Case {
    std::string message;
    std::vector<std::string> expected;
  };
  // Length is counted in bytes: "été" has five and passes, "tea" has three and does not.
  // Lower-casing touches ASCII letters only, so "ÉTÉ" becomes "ÉtÉ" and stays apart from "été",
  // while the three spellings of "trip" become one. Hyphens and underscores stay inside a word;
  // commas, semicolons and full stops end it.
  const Case cases[] = {
      {"What about the Tokyo trip planning?", {"tokyo", "trip", "planning"}},
      {"été tea", {"été"}},
      {"the cat sat on a mat", {}},
      {"Which should would their", {}},
      {"Trip trip TRIP", {"trip"}},
      {"ÉTÉ été", {"ÉtÉ", "été"}},
      {"self-hosted snake_case x1y2z3", {"self-hosted", "snake_case", "x1y2z3"}},
      {"one,two;three.four", {"three", "four"}},
  };
  for (const Case& c : cases) EXPECT_EQ(message_keywords(c.message), c.expected) << c.message;
}

TEST_F(AgentConversation, ExcerptsComeFromTheFirstNotesFoundForEachKeyword) {
  note_with("Garden", {{"text", "Tomatoes need sun"}});
  note_with("Garden", {{"text", "Tomatoes and basil"}});
  // The word stands only in a divider and the text block is blank, so this note has nothing to
  // quote.
  note_with("Layout", {{"divider", "compost"}, {"text", " "}});
  EXPECT_TRUE(find_agent_note_excerpts(*database, "compost").empty());
  // Both Garden notes contain the word, yet one excerpt comes back.
  EXPECT_THAT(find_agent_note_excerpts(*database, "tomatoes"),
              ElementsAre(testing::Field(&AgentNoteExcerpt::title, "Garden")));

  note_with("   ", {{"text", "Kayak " + repeated("k", 5000)}});
  const auto excerpts = find_agent_note_excerpts(*database, "kayak");
  ASSERT_EQ(excerpts.size(), 1u);
  EXPECT_EQ(excerpts[0].title, "Untitled");
  // The text has 5006 characters and is cut to 1199 and the ellipsis, which counts towards the
  // 1200.
  EXPECT_EQ(text::count_scalars(excerpts[0].text), 1200u);
  EXPECT_TRUE(excerpts[0].text.ends_with("k…"));

  EXPECT_EQ(find_agent_note_excerpts(*database, "kayak tomatoes basil").size(), 2u);
  // Words of three letters give no keywords, and without keywords there are no excerpts.
  EXPECT_TRUE(find_agent_note_excerpts(*database, "the and you").empty());
}

}  // namespace
}  // namespace agents
