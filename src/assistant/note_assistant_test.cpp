/*
 * Tests the reading of tags from replies, then the whole path from stored blocks to the model's
 * answer. The parser tests pass strings straight in; the rest share a fixture whose database holds
 * the notes and the settings, and whose fake server records what it is sent. The settings saved by
 * the fixture point at that server, so the code under test sends its requests there, and a test
 * can check both the result and the recorded messages.
 */
#include "assistant/note_assistant.h"

#include <gmock/gmock.h>

#include "assistant/tag_parser.h"
#include "model_server/agent_settings.h"
#include "testing/fake_model_server.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"
#include "text/utf8.h"

namespace assistant {
namespace {

using testing::StartsWith;
using testing_support::CannedReply;
using testing_support::FakeModelServer;
using testing_support::ReceivedRequest;

using Tags = std::vector<std::string>;

TEST(SuggestedTags, ReadTheReplysPiecesCleaned) {
  struct Case {
    std::string reply;
    Tags expected;
  };
  // Marks go first, then numbering, then wrapping characters, each in one pass. So "3d printing"
  // loses its 3, "1) #tag" keeps the hash because the marks' turn was over before the number went,
  // and "**bold**" keeps its last stars because only blanks, quotes and dots are taken from the
  // end. The piece of 33 characters is dropped whole, not cut, and ten letters yield the first
  // eight.
  const Case cases[] = {
      {"1. Garden, 2) Web Dev\n- #Notes, notes", {"garden", "web dev", "notes"}},
      {"garden, \"Ideas\".", {"garden", "ideas"}},
      {"3d printing", {"d printing"}},
      {"1) #tag", {"#tag"}},
      {"**bold**", {"bold**"}},
      {"* 'Quoted', #hash, - dash", {"quoted", "hash", "dash"}},
      {"garden\r\nweb dev\r\n", {"garden", "web dev"}},
      {"Garden, garden, GARDEN", {"garden"}},
      {"ÉTÉ, Straße", {"été", "straße"}},
      {std::string(33, 'a') + ", " + std::string(32, 'b'), {std::string(32, 'b')}},
      {"a,b,c,d,e,f,g,h,i,j", {"a", "b", "c", "d", "e", "f", "g", "h"}},
      {", , . ,\n.. , ", {}},
      {"", {}},
      {"<b>bold</b>, <script>x</script>", {"<b>bold</b>", "<script>x</script>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_suggested_tags(c.reply), c.expected) << c.reply;
}

// Thirty-two characters are counted as characters, not bytes.
TEST(SuggestedTags, LengthCountsCharacters) {
  std::string long_accents;
  // 32 of these take 64 bytes, so a limit in bytes would drop the first tag too; the 33rd
  // character is what exceeds it.
  for (int i = 0; i < 32; ++i) long_accents += "é";
  EXPECT_EQ(parse_suggested_tags(long_accents), Tags{long_accents});
  EXPECT_EQ(parse_suggested_tags(long_accents + "é"), Tags{});
}

class NoteAssistant : public testing::Test {
 protected:
  // Members are built before the constructor's body, so the server's address can be asked for
  // here. EXPECT is used because ASSERT does not compile in a constructor.
  NoteAssistant() { EXPECT_TRUE(model_server::save_agent_settings(*database, server.base_url(), "llama3")); }

  // A note holding the blocks' texts, in order; its id.
  std::string note_with(const std::string& title, const std::vector<std::string>& blocks) {
    const std::string id = testing_support::add_note(*database, title);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      testing_support::add_block(*database, id, blocks[i], static_cast<std::int32_t>(i));
    }
    return id;
  }
  // The messages of chat request `n`, counted from zero over the whole test. When there are too
  // few requests the test is marked failed and an empty list returned, so a caller that checks the
  // size stops there instead of reading past the end.
  std::vector<FakeModelServer::SentMessage> sent(std::size_t n = 0) {
    const auto requests = server.requests_to("/v1/chat/completions");
    EXPECT_GT(requests.size(), n);
    return requests.size() > n ? FakeModelServer::messages_of(requests[n])
                               : std::vector<FakeModelServer::SentMessage>{};
  }

  testing_support::FreshDatabase database;
  FakeModelServer server;
};

TEST_F(NoteAssistant, TheNotesTextIsItsBlocksTrimmedWithoutEmptyOnesAndWithoutProps) {
  const std::string id = note_with("  Plan ", {"  First  ", "", " \n\t", "Second"});
  // Its content is empty and its only words are in the props, so the note's text must come out the
  // same with or without this block.
  db::Block table = testing_support::block("t", id, "", 9, std::nullopt, "table",
                                           json::Object{{"cells", json::Value("kept in props")}});
  ASSERT_TRUE(database->insert_block(table));
  const auto note = load_document_title_and_text(*database, id);
  ASSERT_TRUE(note) << note.error();
  EXPECT_EQ(note->title, "  Plan ");
  EXPECT_EQ(note->text, "First\nSecond");

  const auto summary = run_summarize_document(*database, id);
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(*summary, "An answer.");
  const auto messages = sent();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].role, "system");
  EXPECT_EQ(messages[0].content,
            "You summarize a single note for its author. Reply with 3-5 short bullet points, then one sentence naming "
            "the main open question. No preamble, no headings, no code fences.");
  // The title keeps its own blanks: "# " and "  Plan " together give three blanks before the word.
  EXPECT_EQ(messages[1], (FakeModelServer::SentMessage{"user", "#   Plan \n\nFirst\nSecond"}));
}

// The cut counts characters: each "é" is two bytes and "𝄞" four, so a cut in
// bytes would land inside one.
TEST_F(NoteAssistant, SummaryAndTagPromptsCutTheTextAtCharacters) {
  auto text_of = [](std::size_t chars) {
    std::string out;
    for (std::size_t i = 0; i < chars; ++i) out += (i % 2 ? "é" : "𝄞");
    return out;
  };
  struct Case {
    std::size_t chars;
    bool tags;
    std::size_t sent_chars;
    bool cut;
  };
  // Each limit is tried exactly, one above and well above: 12000 characters go out whole, 12001
  // become 11999 and the ellipsis, which counts towards the limit.
  const Case cases[] = {{12500, false, 12000, true}, {12000, false, 12000, false}, {12001, false, 12000, true},
                        {6500, true, 6000, true},    {6000, true, 6000, false},    {6001, true, 6000, true}};
  // The server keeps the requests of earlier cases, and each case sends one, so this counter picks
  // the case's own.
  std::size_t request = 0;
  for (const Case& c : cases) {
    const std::string body = text_of(c.chars);
    const std::string id = note_with("", {body});
    const bool answered = c.tags ? run_suggest_document_tags(*database, id).has_value()
                                 : run_summarize_document(*database, id).has_value();
    ASSERT_TRUE(answered) << c.chars;
    const auto messages = sent(request++);
    ASSERT_EQ(messages.size(), 2u);
    const std::string& user = messages[1].content;
    ASSERT_TRUE(user.starts_with("# \n\n")) << c.chars;
    const std::string_view text = std::string_view(user).substr(4);
    EXPECT_TRUE(text::is_valid_utf8(text));
    EXPECT_EQ(text::count_scalars(text), c.sent_chars) << c.chars;
    const std::string expected = c.cut ? std::string(text::take_scalars(body, c.sent_chars - 1)) + "…" : body;
    EXPECT_EQ(text, expected) << c.chars;
  }
}

TEST_F(NoteAssistant, TagsAreParsedFromTheReplyAndItsInstructionIsFixed) {
  server.on_chat([](const ReceivedRequest&) {
    return CannedReply{.body = FakeModelServer::chat_reply("1. Garden, 2) Web Dev\n- #Notes, notes")};
  });
  const std::string id = note_with("Allotment", {"Beans and peas"});
  const auto tags = run_suggest_document_tags(*database, id);
  ASSERT_TRUE(tags) << tags.error();
  EXPECT_EQ(*tags, (Tags{"garden", "web dev", "notes"}));
  EXPECT_EQ(sent()[0].content,
            "Suggest tags for a note. Reply with 3-6 lowercase tags of one or two words, separated by commas. No "
            "numbering, no explanation, no hashtags.");
}

TEST_F(NoteAssistant, ANoteWithoutTextAsksNothing) {
  // One note has blocks that trim to nothing, the other has no blocks; both end with empty text.
  const std::string blank = note_with("Empty", {"", "  \n "});
  const std::string bare = note_with("Bare", {});
  for (const std::string& id : {blank, bare}) {
    EXPECT_EQ(run_summarize_document(*database, id).error(), "This note has no text to summarize yet.");
    const auto tags = run_suggest_document_tags(*database, id);
    ASSERT_TRUE(tags) << tags.error();
    EXPECT_TRUE(tags->empty());
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(NoteAssistant, FailuresInTheirOrder) {
  EXPECT_EQ(run_summarize_document(*database, "nobody").error(), "Document not found");
  EXPECT_EQ(run_suggest_document_tags(*database, "nobody").error(), "Document not found");

  // A trashed note is still read.
  const std::string trashed = note_with("Old", {"Kept in the trash"});
  testing_support::trash(*database, trashed);
  EXPECT_TRUE(run_summarize_document(*database, trashed));

  // No model chosen: the client's message, after the note was read.
  ASSERT_TRUE(model_server::save_agent_settings(*database, server.base_url(), "  "));
  EXPECT_EQ(run_summarize_document(*database, trashed).error(),
            "No model selected. Open the agent settings and pick one.");
  // Still no model chosen, yet the missing note is reported, because it is looked up before the
  // request is made.
  EXPECT_EQ(run_suggest_document_tags(*database, "nobody").error(), "Document not found");

  // Unreadable settings come first, even for a note that does not exist.
  testing_support::run_sql(*database, "UPDATE app_settings SET value = x'00' WHERE key = 'agent_model'");
  EXPECT_THAT(run_summarize_document(*database, "nobody").error(),
              StartsWith("Failed to read agent settings: Invalid column type Blob"));
  EXPECT_THAT(run_suggest_document_tags(*database, "nobody").error(), StartsWith("Failed to read agent settings: "));
}

}  // namespace
}  // namespace assistant
