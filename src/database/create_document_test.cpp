/*
 * Runs note creation against a new database per test and checks both the record it answers and the
 * rows it leaves in the notes, blocks and activity tables. A fixed instant stands in for the
 * clock, so ids aside, titles, block texts and timestamps can be compared as exact strings. Tests
 * that expect success mostly go through the fixture's helper; those that expect an error, pass
 * another day or count clock readings call the creation directly. Failures come from a foreign key
 * or from injected write failures, which show which steps stay stored when a later one fails.
 */
#include "database/create_document.h"

#include <gtest/gtest.h>

#include "json/writer.h"
#include "testing/error_text.h"
#include "testing/failing_writes.h"
#include "testing/fixed_time.h"
#include "testing/fresh_database.h"
#include "testing/note_rows.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace db {
namespace {

using namespace testing_support;
using Activity = std::vector<std::pair<std::string, std::string>>;

// 07:08:09.5 UTC on Thursday 5 March 2026.
text::TimePoint thursday_morning() { return instant("2026-03-05T07:08:09.5Z"); }
// 00:30 on 1 January 2027 in the tests' zone (UTC+14): still 31 December in UTC.
text::TimePoint new_year_local() { return instant("2026-12-31T10:30:00Z"); }

class CreateDocument : public ::testing::Test {
 protected:
  // Declared before the reference below, which is bound to the database this object holds; members
  // are initialised in declaration order.
  testing_support::FreshDatabase f;
  Database& database = *f;

  // A failed creation is reported but does not stop the test: the helper then returns an empty
  // Document, so the caller's own checks go on and may fail as well.
  Document create(std::string_view title, std::string_view template_id,
                  std::optional<std::string> folder = std::nullopt, ClockReading clock = thursday_morning) {
    auto made = create_document_from_template(database, std::string(title), folder, template_id, clock);
    EXPECT_TRUE(made) << made.error();
    return made.value_or(Document{});
  }
  std::vector<Block> blocks(const Document& note) { return *database.load_blocks(note.id); }
};

TEST_F(CreateDocument, WithoutATemplateOrWithEmptyOneEmptyTextBlock) {
  // Both ids give no template blocks and so reach the initial-block branch, but they are stored
  // differently: an empty id leaves template_id unset, while "empty" is kept as given.
  const std::pair<const char*, std::optional<std::string>> cases[] = {{"", std::nullopt}, {"empty", "empty"}};
  for (const auto& [template_id, stored_id] : cases) {
    const Document note = create("Plain", template_id);
    EXPECT_EQ(note.template_id, stored_id);
    const auto made = blocks(note);
    ASSERT_EQ(made.size(), 1u) << template_id;
    EXPECT_EQ(made[0].block_type, "text");
    EXPECT_EQ(made[0].content, "");
    EXPECT_EQ(made[0].position, 0);
    EXPECT_EQ(json::to_text(made[0].props), "{}");
  }
}

TEST_F(CreateDocument, AnUnknownTemplateIdIsKeptAndGivesOneEmptyBlock) {
  // Ids are matched exactly: another case, a misspelling or a leading space finds no built-in
  // template, and the id is stored unchanged all the same.
  for (const char* id : {"Note", "meetng", " note"}) {
    const Document note = create("X", id);
    EXPECT_EQ(note.template_id, id);
    const auto made = blocks(note);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].block_type, "text");
    EXPECT_EQ(made[0].content, "");
  }
}

TEST_F(CreateDocument, TheRecordAsAnsweredAndStored) {
  const Document note = create("Journal {{date}}", "daily");
  EXPECT_EQ(note.id.size(), 36u);
  EXPECT_EQ(note.title, "Journal 2026-03-05");
  EXPECT_EQ(note.content, "");
  EXPECT_EQ(note.folder_id, std::nullopt);
  EXPECT_TRUE(note.tags.empty());
  EXPECT_EQ(note.created_at, "2026-03-05T07:08:09.500+00:00");
  EXPECT_EQ(note.updated_at, note.created_at);
  EXPECT_EQ(note.template_id, "daily");
  EXPECT_FALSE(note.is_favorite);
  EXPECT_FALSE(note.is_daily);
  EXPECT_EQ(note.deleted_at, std::nullopt);
  EXPECT_EQ(json::to_text(note.properties), "{}");
  EXPECT_TRUE(note.aliases.empty());
  EXPECT_EQ(**database.get_document(note.id), note);  // updated_at untouched by the block inserts

  const auto made = blocks(note);
  ASSERT_EQ(made.size(), 11u);
  EXPECT_EQ(made[0].block_type, "text");
  EXPECT_EQ(made[0].content, "2026-03-05 — Thursday");
  // One activity row, under the UTC date of the clock reading.
  EXPECT_EQ(activity_rows(database), (Activity{{"2026-03-05", note.id}}));
  EXPECT_EQ(count(database, "SELECT count(*) FROM links"), 0);
}

TEST_F(CreateDocument, TemplateBlocksArePlacedInOrderWithVariablesExpanded) {
  const Document note = create("Sync", "meeting");
  const auto made = blocks(note);
  ASSERT_EQ(made.size(), 16u);
  // A block's position is its index in the template, so load_blocks, which answers in position
  // order, gives back the template's own order.
  for (std::size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i].position, static_cast<std::int32_t>(i));
    EXPECT_EQ(made[i].parent_id, std::nullopt);
    EXPECT_EQ(json::to_text(made[i].props), "{}");
  }
  EXPECT_EQ(made[0].block_type, "heading1");
  EXPECT_EQ(made[0].content, "Meeting Notes");
  EXPECT_EQ(made[2].content, "Date: 2026-03-05");
}

// The expansion context holds the title as typed. For "My {{title}}" the variable becomes the
// whole of "My {{title}}", giving "My My {{title}}"; a second pass would make it grow again. A
// title with an unknown name still goes through the expansion and comes out unchanged.
TEST_F(CreateDocument, TitleExpansionUsesTheUnexpandedTitleOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"{{title}}", "{{title}}"},
      {"My {{title}}", "My My {{title}}"},
      {"{{iso}}", "2026-03-05T07:08:09.500+00:00"},
      {"", ""},
      {"[[odd]] {{ nope }}", "[[odd]] {{ nope }}"},
  };
  for (auto [title, expected] : cases) EXPECT_EQ(create(title, "").title, expected) << title;
}

TEST_F(CreateDocument, DatesAreUtcDatesWhateverTheLocalZone) {
  // The local date is already 1 January 2027, so a local reading would change the year in the
  // title as well as the day in the block and the activity row.
  const Document note = create("{{date}} {{year}}", "daily_reflection", std::nullopt, new_year_local);
  EXPECT_EQ(note.title, "2026-12-31 2026");
  EXPECT_EQ(blocks(note)[0].content, "2026-12-31 · Thursday");
  EXPECT_EQ(activity_rows(database), (Activity{{"2026-12-31", note.id}}));
}

TEST_F(CreateDocument, FolderIsStoredAndAnUnknownFolderStoresNothing) {
  run_sql(database, "INSERT INTO folders (id, name, created_at) VALUES ('f1', 'F', 'x')");
  EXPECT_EQ(create("In folder", "", "f1").folder_id, "f1");
  // An empty string is a folder id like another, not the root, which is nullopt; the foreign key
  // refuses both values here.
  for (const char* folder : {"no-such-folder", ""}) {
    EXPECT_EQ(error_of(create_document_from_template(database, "Lost", std::string(folder), "note", thursday_morning)),
              "Failed to create document: FOREIGN KEY constraint failed");
  }
  // The note row is the first write, so its refusal ends the creation before activity or blocks.
  // The single rows counted belong to "In folder".
  EXPECT_EQ(count(database, "SELECT count(*) FROM documents"), 1);
  EXPECT_EQ(count(database, "SELECT count(*) FROM blocks"), 1);
  EXPECT_EQ(activity_rows(database).size(), 1u);
}

TEST_F(CreateDocument, ABlockFailureLeavesTheEarlierSteps) {
  // Blocks are inserted one by one in separate steps, so refusing position 3 leaves 0, 1 and 2
  // stored along with the note.
  fail_writes(database, "blocks", "INSERT", "NEW.position = 3");
  auto partial = create_document_from_template(database, "Half", std::nullopt, "meeting", thursday_morning);
  ASSERT_FALSE(partial);
  EXPECT_EQ(partial.error(), "Failed to create template block: injected failure");
  auto left = database.find_document_by_title_or_alias("Half");
  ASSERT_TRUE(left && *left);
  std::vector<std::int32_t> positions;
  const auto stored = *database.load_blocks(**left);
  for (const Block& b : stored) positions.push_back(b.position);
  EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 1, 2}));

  // An unknown id's one block is a template block; no template is the initial block.
  run_sql(database, "DROP TRIGGER injected_INSERT_blocks");
  // Position 0 is the first block in either branch, so each creation below fails at once and the
  // message prefix tells which branch it took.
  fail_writes(database, "blocks", "INSERT", "NEW.position = 0");
  EXPECT_EQ(error_of(create_document_from_template(database, "U", std::nullopt, "Unknown", thursday_morning)),
            "Failed to create template block: injected failure");
  EXPECT_EQ(error_of(create_document_from_template(database, "N", std::nullopt, "", thursday_morning)),
            "Failed to create initial block: injected failure");
  EXPECT_EQ(error_of(create_document_from_template(database, "E", std::nullopt, "empty", thursday_morning)),
            "Failed to create initial block: injected failure");
}

// The result of the activity recording is discarded, so the creation goes on to store the
// template's blocks.
TEST_F(CreateDocument, AFailedActivityRecordingDoesNotStopTheCreation) {
  fail_writes(database, "writing_activity");
  const Document note = create("Still made", "todo");
  EXPECT_EQ(blocks(note).size(), 12u);
}

// The given day replaces the date in the title and block variables only; created_at and the
// activity row keep the clock's 5 March. Both days are Thursdays, so the date, not the weekday,
// tells them apart.
TEST_F(CreateDocument, ANoteForAnotherDayShowsThatDayButIsMadeNow) {
  auto made = create_document_from_template(database, "Daily Note - {{date}}", std::nullopt, "daily", thursday_morning,
                                            text::CivilDate{2026, 3, 12});
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(made->title, "Daily Note - 2026-03-12");
  EXPECT_EQ(blocks(*made).at(0).content, "2026-03-12 — Thursday");
  EXPECT_EQ(made->created_at, "2026-03-05T07:08:09.500+00:00");
  EXPECT_EQ(activity_rows(database), (Activity{{"2026-03-05", made->id}}));
}

TEST(CreateDocumentClock, ReadsTheClockTwiceAndUsesTheFirstReadingForEverything) {
  // A creation at 23:59:59.9 UTC whose activity reading falls after midnight
  // records the new UTC day; the note's texts keep the first instant.
  static int readings = 0;
  // Set again on each run, because a static keeps its count when the test is repeated in one
  // process. It is static so that the lambda needs no capture and still converts to the plain
  // function pointer ClockReading.
  readings = 0;
  auto clock = []() -> text::TimePoint {
    return ++readings == 1 ? instant("2026-03-05T23:59:59.9Z") : instant("2026-03-06T00:00:00.1Z");
  };
  testing_support::FreshDatabase f;
  auto made = create_document_from_template(*f, "{{date}}", std::nullopt, "meeting_standup", clock);
  ASSERT_TRUE(made);
  EXPECT_EQ(readings, 2);
  EXPECT_EQ(made->title, "2026-03-05");
  EXPECT_EQ((*f->load_blocks(made->id))[1].content, "Date: 2026-03-05 — Thursday");
  EXPECT_EQ(activity_rows(*f), (Activity{{"2026-03-06", made->id}}));
}

}  // namespace
}  // namespace db
