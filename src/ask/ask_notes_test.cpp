/*
 * Checks the steps that turn found notes into an answer: cutting text at a word, numbering
 * excerpts into chat messages, and a whole run against a fake model server and a fresh database.
 * The first two tests call the functions directly on literal input. The third needs its settings
 * and one indexed chunk stored before the run, because the server's embedding handler empties the
 * index in the middle of it.
 */
#include "ask/ask_notes.h"

#include <gtest/gtest.h>

#include "model_server/agent_settings.h"
#include "semantic/index_store.h"
#include "testing/fake_model_server.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"

namespace ask {
namespace {

using testing_support::CannedReply;
using testing_support::FakeModelServer;
using testing_support::ReceivedRequest;

std::string repeated(std::string_view piece, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(TruncateAtWord, CutsAtTheLastBlankPastTheMiddleInBytes) {
  // 1,300 characters of short words: 260 words "abcd" and blanks.
  std::string words;
  for (int i = 0; i < 260; ++i) words += (i ? " " : "") + std::string("abcd");
  // The loop makes 4 + 259 * 5 = 1299 bytes, so this adds one 'e' to the last word to reach 1300.
  // Blanks sit at indexes 4, 9, 14 and so on, one of them at 1199, so the cut keeps 240 whole
  // words.
  words.resize(1300, 'e');
  const std::string letters(1300, 'a');
  std::string blank_at_500 = letters, blank_at_700 = letters;
  // Half of 1200 is 600: the blank at index 499 is too early to cut at, so that text keeps its
  // full 1200 characters, while the one at 699 ends the cut.
  blank_at_500[499] = ' ';
  blank_at_700[699] = ' ';
  struct Case {
    std::string name;
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const Case cases[] = {
      {"collapses white space", " one\n\ntwo   three ", 1200, "one two three"},
      {"short words", words, 1200, words.substr(0, words.rfind(' ', 1199)) + "…"},
      {"no blank", letters, 1200, std::string(1200, 'a') + "…"},
      {"only blank before the middle", blank_at_500, 1200, blank_at_500.substr(0, 1200) + "…"},
      {"only blank past the middle", blank_at_700, 1200, std::string(699, 'a') + "…"},
      {"snippet size", letters.substr(0, 130) + " " + letters.substr(0, 200), 240, letters.substr(0, 130) + "…"},
      // 100 two-byte characters then a blank: byte 200 lies past half of 150.
      {"bytes against characters", repeated("é", 100) + " " + repeated("é", 100), 150, repeated("é", 100) + "…"},
  };
  for (const Case& c : cases) EXPECT_EQ(truncate_at_word(c.text, c.max), c.expected) << c.name;
}

TEST(AskMessages, NumberTheExcerptsAndEndWithTheQuestion) {
  const std::vector<semantic::RankedNote> notes{{"a", " Alpha ", "one", 0.9f}, {"b", "Beta", "two\n\nlines", 0.5f}};
  const auto messages = build_ask_messages(" why ", notes);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].role, "system");
  EXPECT_TRUE(messages[0].content.ends_with("No headings, no preamble."));
  EXPECT_EQ(messages[1].role, "user");
  // The titles and the question are trimmed, the line feeds inside an excerpt become one blank,
  // and the scores 0.9 and 0.5 are not sent.
  EXPECT_EQ(messages[1].content, "Notes:\n[1] Alpha\none\n\n[2] Beta\ntwo lines\nQuestion: why");
  EXPECT_EQ(make_answer_source(notes[1]).snippet, "two lines");
}

// The index emptied while the question was being embedded: the fallback
// sentence, and the chat model is never asked.
TEST(AskNotes, NoNoteFoundAnswersTheFallbackWithoutAskingTheChatModel) {
  testing_support::FreshDatabase database;
  FakeModelServer server;
  ASSERT_TRUE(model_server::save_agent_settings(*database, server.base_url(), "llama3"));
  ASSERT_TRUE(database->insert_document(testing_support::note("a", "Alpha")));
  ASSERT_TRUE(semantic::replace_note_chunks(*database, "a", "nomic-embed-text", {{"one", {1, 0}}}));
  semantic::ChunkCache cache;
  server.on_embed([&](const ReceivedRequest&) {
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and this handler must
    // return a reply.
    EXPECT_TRUE(semantic::clear_embeddings(*database, "nomic-embed-text"));
    return CannedReply{.body = FakeModelServer::ollama_reply({{1, 0}})};
  });
  const auto answer = run_ask_notes(*database, cache, "why", std::nullopt);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->answer, "I could not find that in your notes.");
  EXPECT_TRUE(answer->sources.empty());
  EXPECT_TRUE(server.requests_to("/v1/chat/completions").empty());
}

}  // namespace
}  // namespace ask
