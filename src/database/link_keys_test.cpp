#include "database/link_keys.h"

#include <gtest/gtest.h>

#include "database/links.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "testing/sql.h"

namespace db {
namespace {

using namespace testing_support;

// The note's rows as "key>target" ("key>" for none), in key order.
std::vector<std::string> key_rows(Database& database, std::string_view source_id) {
  return texts(database,
               "SELECT link_key || '>' || coalesce(target_document_id, '') FROM wiki_link_keys "
               "WHERE source_document_id = ?1 ORDER BY link_key",
               {source_id});
}

TEST(WikiLinkKeys, EachNameOnceInTheLookupsFormWithTheNoteItResolvedTo) {
  FreshDatabase f;
  must(f->insert_document(note("a", "Agenda")));
  must(f->insert_document(note("w", "Weekly Sync")));
  must(f->insert_block(block("b1", "a", "[[Weekly Sync]] [[ weekly SYNC ]] [[Ärger]] [[Nobody]]", 0)));
  must(f->insert_block(block("b2", "a", "[[Agenda]] @[x](doc:w)", 1)));
  ASSERT_TRUE(rebuild_document_links(*f, "a"));
  // Only A-Z fold, as in the lookup; a link to the note itself is kept as a name.
  EXPECT_EQ(key_rows(*f, "a"), (std::vector<std::string>{"agenda>a", "nobody>", "weekly sync>w", "Ärger>"}));

  // A rebuild that finds what it found before writes no row; a change writes
  // only what changed.
  count_writes(*f);
  ASSERT_TRUE(rebuild_document_links(*f, "a"));
  const std::int64_t unchanged = writes_counted(*f);
  EXPECT_EQ(unchanged, 2);  // the one link row, deleted and written again
  must(f->insert_document(note("n", "nobody")));
  ASSERT_TRUE(rebuild_document_links(*f, "a"));
  // Past the note's own row: the old link row deleted, two written, one key updated.
  EXPECT_EQ(writes_counted(*f) - unchanged - 1, 1 + 2 + 1);
  EXPECT_EQ(key_rows(*f, "a"), (std::vector<std::string>{"agenda>a", "nobody>n", "weekly sync>w", "Ärger>"}));

  // The rows go with their note.
  must(f->delete_document("a"));
  EXPECT_EQ(key_rows(*f, "a"), std::vector<std::string>{});
}

TEST(WikiLinkKeys, AnOlderFileGetsTheRowsOnOpenAndItsLinksPointAtTheNotesThatAnswer) {
  TempDir dir;
  {
    auto database = open_database(dir.path());
    must(database->insert_document(note("a", "Agenda")));
    must(database->insert_document(note("w", "Weekly Sync")));
    must(database->insert_document(note("m", "Mentioned")));
    must(database->insert_block(block("b1", "a", "[[weekly sync]] and [[Later]] and @[M](doc:m)", 0)));
    must(database->insert_block(block("b2", "m", "no links here", 0)));
    // As an older program left it: the link written before "Weekly Sync"
    // existed never pointed at it, and there is no table of names.
    run_sql(*database,
            "INSERT INTO links (id, source_document_id, target_document_id, created_at) VALUES ('l', 'a', 'm', 't')");
    run_sql(*database, "DROP TABLE wiki_link_keys");
  }
  auto reopened = open_database(dir.path());
  EXPECT_EQ(key_rows(*reopened, "a"), (std::vector<std::string>{"later>", "weekly sync>w"}));
  EXPECT_EQ(link_targets(*reopened, "a"), (std::vector<std::string>{"m", "w"}));
  EXPECT_EQ(count(*reopened, "SELECT COUNT(*) FROM wiki_link_keys"), 1 + 1);

  // From then on a new note that answers is linked.
  must(reopened->insert_document(note("l", "Later")));
  const std::string ids[] = {"l"};
  ASSERT_TRUE(relink_notes_naming(*reopened, ids));
  EXPECT_EQ(link_targets(*reopened, "a"), (std::vector<std::string>{"l", "m", "w"}));
}

TEST(WikiLinkKeys, OnlyTheNotesWhoseLinkWouldChangeAreRebuilt) {
  FreshDatabase f;
  must(f->insert_document(note("p", "Plan")));
  for (const char* id : {"s1", "s2"}) {
    must(f->insert_document(note(id, id)));
    must(f->insert_block(block(std::string(id) + "b", id, "[[Plan]]", 0)));
    ASSERT_TRUE(rebuild_document_links(*f, id));
  }
  // A later namesake answers to nothing new: the earlier note keeps the name.
  must(f->insert_document(note("p2", "plan")));
  count_writes(*f);
  const std::string later[] = {"p2"};
  ASSERT_TRUE(relink_notes_naming(*f, later));
  EXPECT_EQ(writes_counted(*f), 0);
  EXPECT_EQ(answer_keys(*f, later).value(), std::vector<std::string>{"plan"});

  // The earlier one to the trash: both linking notes move to the namesake.
  must(f->trash_document("p"));
  const std::string earlier[] = {"p"};
  ASSERT_TRUE(relink_notes_naming(*f, earlier));
  EXPECT_EQ(link_targets(*f, "s1"), std::vector<std::string>{"p2"});
  EXPECT_EQ(link_targets(*f, "s2"), std::vector<std::string>{"p2"});
}

TEST(WikiLinkKeys, AFailedRebuildAnswersItsMessage) {
  FreshDatabase f;
  must(f->insert_document(note("s", "Source")));
  must(f->insert_block(block("b", "s", "[[Plan]]", 0)));
  ASSERT_TRUE(rebuild_document_links(*f, "s"));
  must(f->insert_document(note("p", "Plan")));
  fail_writes(*f, "links");
  const std::string ids[] = {"p"};
  EXPECT_EQ(relink_notes_naming(*f, ids).error(), "Failed to create wikilink: injected failure");
  EXPECT_EQ(link_targets(*f, "s"), std::vector<std::string>{});
  EXPECT_EQ(key_rows(*f, "s"), std::vector<std::string>{"plan>"});
}

}  // namespace
}  // namespace db
