/*
 * Drives the `resolve_embed` command through the fixture and checks which note, heading and blocks
 * a target text selects. The note() helper stores a document and then its blocks under predictable
 * ids, resolve() sends a target and parses the reply, and block_ids() spells out the range a case
 * expects. One large table covers target syntax and matching; the later tests pin the raw reply
 * text, the block cap and the error messages.
 */
#include <string>
#include <vector>

#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::run_sql;

struct Typed {
  const char* type;
  const char* content;
};

class EmbedCommands : public CommandTest {
 protected:
  // A note whose blocks "<id>-0", "<id>-1", ... are `blocks`.
  void note(const std::string& id, const std::string& title, const std::vector<Typed>& blocks,
            std::vector<std::string> aliases = {}) {
    db::Document d = testing_support::note(id, title);
    d.aliases = std::move(aliases);
    // A failed ASSERT leaves only this helper; the calling test carries on with a half-built note.
    ASSERT_TRUE(db().insert_document(d));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // The index serves as both id suffix and position, so the order of the list is the order of
      // the blocks.
      ASSERT_TRUE(db().insert_block(testing_support::block(
          block_id(id, i), id, blocks[i].content, static_cast<std::int32_t>(i), std::nullopt, blocks[i].type)));
    }
  }
  static std::string block_id(const std::string& note_id, std::size_t i) { return note_id + "-" + std::to_string(i); }
  // `to` is exclusive: ("m", 1, 9) gives m-1 to m-8.
  static std::vector<std::string> block_ids(const std::string& note_id, std::size_t from, std::size_t to) {
    std::vector<std::string> ids;
    for (std::size_t i = from; i < to; ++i) ids.push_back(block_id(note_id, i));
    return ids;
  }
  json::Value resolve(std::string_view target) {
    std::string args = R"({"target":)";
    // The writer quotes and escapes the target, which the case with a tab needs: a raw tab inside
    // a JSON string is invalid.
    json::write_string(args, target);
    return ok("resolve_embed", args + "}");
  }
};

TEST_F(EmbedCommands, ResolvesNotesAndHeadingSections) {
  note("m", "Meeting notes",
       {{"text", "intro"},
        {"heading1", "Decisions"},
        {"text", "d1"},
        {"heading2", "Sub"},
        {"text", "s1"},
        {"heading3", "Deep"},
        {"text", "deep1"},
        {"heading2", "Other"},
        {"text", "o1"},
        {"heading1", " Next "},
        {"text", "Decisions"},
        {"callout", "Deep"}},
       {"Mtg"});
  note("e", "Éclair", {{"heading2", "Ärger"}, {"text", "x"}, {"heading2", "Later"}});
  note("p", " Padded ", {{"text", "x"}});
  note("t", "Trashed", {{"text", "x"}});
  testing_support::trash(db(), "t");
  note("empty", "Empty", {});

  struct Case {
    std::string target;
    std::string title;
    std::optional<std::string> document_id;
    std::optional<std::string> heading;
    std::vector<std::string> blocks;  // none: missing
  };
  const auto all = block_ids("m", 0, 12);
  // A section starts at its heading and ends before the next heading of the same or a higher
  // level. Sub is a heading2 at 3: the heading3 at 5 stays inside and the heading2 at 7 ends it,
  // so it holds 3 to 6. That heading2 also ends Deep, which holds 5 and 6. Next, at 9, has no
  // heading after it and runs to 11.
  const Case cases[] = {
      {"Meeting notes", "Meeting notes", "m", std::nullopt, all},
      // the display text plays no part; a heading1 section keeps its heading2s and heading3s
      {"Meeting notes#Decisions|see decisions", "Meeting notes", "m", "Decisions", block_ids("m", 1, 9)},
      {"  meeting NOTES #  dECISIONS  ", "Meeting notes", "m", "dECISIONS", block_ids("m", 1, 9)},
      {"Meeting notes#Sub", "Meeting notes", "m", "Sub", block_ids("m", 3, 7)},
      {"Meeting notes#DEEP", "Meeting notes", "m", "DEEP", block_ids("m", 5, 7)},
      {"Meeting notes#^^ next|x#y", "Meeting notes", "m", "next", block_ids("m", 9, 12)},
      {"Mtg#Next", "Meeting notes", "m", "Next", block_ids("m", 9, 12)},
      {"Meeting notes#", "Meeting notes", "m", std::nullopt, all},
      {"Meeting notes# ^ ", "Meeting notes", "m", std::nullopt, all},
      // blocks are never addressed by id, and only headings are matched
      {"Meeting notes#^a1b2", "Meeting notes", "m", "a1b2", {}},
      {"Meeting notes#intro", "Meeting notes", "m", "intro", {}},
      {"#Decisions", "#Decisions", std::nullopt, std::nullopt, {}},
      {"", "", std::nullopt, std::nullopt, {}},
      {" \t ", " \t ", std::nullopt, std::nullopt, {}},
      {"|display only", "|display only", std::nullopt, std::nullopt, {}},
      {"Nobody#X", "Nobody", std::nullopt, "X", {}},
      {"Trashed", "Trashed", std::nullopt, std::nullopt, {}},
      {"Empty", "Empty", "empty", std::nullopt, {}},
      // the store folds A to Z only; headings fold every letter
      {"ÉCLAIR#äRGER", "Éclair", "e", "äRGER", block_ids("e", 0, 2)},
      {"éclair", "éclair", std::nullopt, std::nullopt, {}},
      {"Padded", "Padded", std::nullopt, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const json::Value answer = resolve(c.target);
    EXPECT_EQ(text_of(answer, "target"), c.target);
    EXPECT_EQ(text_of(answer, "title"), c.title);
    // An absent id or heading must come back as an explicit null, not as a key left out.
    EXPECT_EQ(*answer.find("document_id"), c.document_id ? json::Value(*c.document_id) : json::Value());
    EXPECT_EQ(*answer.find("heading"), c.heading ? json::Value(*c.heading) : json::Value());
    std::vector<std::string> shown;
    for (const json::Value& block : answer.find("blocks")->as_array()) shown.push_back(text_of(block, "id"));
    EXPECT_EQ(shown, c.blocks);
    // A note that exists but has no blocks counts as missing, as Empty shows, and so does a
    // heading that is not found, though document_id is still set.
    EXPECT_EQ(answer.find("missing")->as_bool(), c.blocks.empty());
  }
}

TEST_F(EmbedCommands, AnswersWholeBlockRecordsAndKeysOfNothing) {
  note("m", "Plan", {{"heading1", "Goal"}});
  EXPECT_EQ(call("resolve_embed", R"({"target":"Plan#Goal"})"),
            R"({"ok":{"target":"Plan#Goal","title":"Plan","document_id":"m","heading":"Goal","blocks":[)"
            R"({"id":"m-0","document_id":"m","block_type":"heading1","content":"Goal","position":0,"parent_id":null,)"
            R"("props":{}}],"missing":false}})");
  EXPECT_EQ(
      call("resolve_embed", R"({"target":"Nothing"})"),
      R"({"ok":{"target":"Nothing","title":"Nothing","document_id":null,"heading":null,"blocks":[],"missing":true}})");
}

TEST_F(EmbedCommands, ShowsAtMostAHundredBlocks) {
  // 150 blocks overrun the cap of 100 both as a whole note and as a section, since no second
  // heading ends Top.
  std::vector<Typed> blocks(150, {"text", "line"});
  blocks[0] = {"heading1", "Top"};
  note("big", "Big", blocks);
  EXPECT_EQ(resolve("Big").find("blocks")->as_array().size(), 100u);
  const json::Value section = resolve("Big#Top");
  ASSERT_EQ(section.find("blocks")->as_array().size(), 100u);
  // The cap cuts the tail, so the section still opens with its heading.
  EXPECT_EQ(text_of(section.find("blocks")->as_array().front(), "id"), "big-0");
}

TEST_F(EmbedCommands, RefusalsAndStorageFailures) {
  // The argument's type is checked before anything is resolved, so this message has no resolve
  // prefix.
  EXPECT_EQ(err("resolve_embed", R"({"target":7})"),
            "invalid args `target` for command `resolve_embed`: invalid type: integer `7`, expected a string");
  // Renaming the table makes the next read fail with a real storage error, which does get the
  // prefix.
  run_sql(db(), "ALTER TABLE documents RENAME TO gone");
  EXPECT_EQ(err("resolve_embed", R"({"target":"Plan"})"), "Failed to resolve embed: no such table: documents");
}

}  // namespace
}  // namespace app
