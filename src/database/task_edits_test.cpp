/*
 * Runs the task operations against a fresh database per test, and the overlay step alone on plain
 * records. The fixture's helpers create a task, write a column directly, read a task back and list
 * titles, so a test can compare what was returned with what was stored. Creation, the list orders,
 * the completion time, the whole-record write and the answers for a missing task are covered.
 */
#include "database/task_edits.h"

#include <gtest/gtest.h>

#include "json/list_writer.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace db {
namespace {

using testing_support::run_sql;

class Tasks : public ::testing::Test {
 protected:
  Task task(std::string title, std::optional<std::string> due = std::nullopt,
            std::optional<std::string> document_id = std::nullopt) {
    // The ASSERT macros cannot be used in a function that returns a value, so a failure is
    // recorded with EXPECT and an empty `Task` is handed back.
    auto created =
        create_task_record(*f, std::move(title), std::nullopt, std::move(due), std::move(document_id), 0, {});
    EXPECT_TRUE(created) << created.error();
    return created.value_or(Task{});
  }
  // Sets a stored column directly, for orders that depend on stored times.
  void set(const std::string& id, const char* column, std::string_view value) {
    // The column name is spliced into the text because SQL parameters can stand only for values;
    // the id and the value are bound.
    run_sql(*f, std::string("UPDATE tasks SET ") + column + " = ?2 WHERE id = ?1", {id, value});
  }
  Task stored(const std::string& id) {
    auto found = f->get_task(id);
    EXPECT_TRUE(found && *found);
    // Checked again because EXPECT does not stop the helper, and a missing row must not be
    // dereferenced.
    return found && *found ? **found : Task{};
  }
  std::vector<std::string> titles(std::optional<bool> completed) {
    auto listed = f->list_tasks(completed);
    EXPECT_TRUE(listed) << listed.error().text();
    std::vector<std::string> out;
    for (const auto& t : listed.value_or(std::vector<Task>{})) out.push_back(t.title);
    return out;
  }
  // ASSERT ends only this helper when the insert fails; the calling test runs on.
  void note(const std::string& id) { ASSERT_TRUE(f->insert_document(testing_support::note(id, id))); }
  testing_support::FreshDatabase f;
};

TEST_F(Tasks, CreateStoresAnOpenTaskAsGiven) {
  const auto before = text::now();
  // An empty title, padded text, a due date that is no date and a repeated tag all go in, to show
  // that nothing is trimmed, checked, sorted or made unique.
  auto created = create_task_record(*f, "", "  details ", "next week", std::nullopt, -5, {"b", "a", "b"});
  ASSERT_TRUE(created) << created.error();
  // A UUID in text form is 32 hex digits and 4 hyphens.
  EXPECT_EQ(created->id.size(), 36u);
  EXPECT_FALSE(created->completed);
  EXPECT_EQ(created->completed_at, std::nullopt);
  auto at = text::parse_rfc3339(created->created_at);
  ASSERT_TRUE(at);
  EXPECT_GE(*at, before);
  EXPECT_EQ(stored(created->id), *created);
  EXPECT_EQ(json::record_text(stored(created->id)),
            R"({"id":")" + created->id +
                R"(","title":"","description":"  details ","completed":false,"due_date":"next week",)"
                R"("document_id":null,"priority":-5,"tags":["b","a","b"],"created_at":")" +
                created->created_at + R"(","completed_at":null})");
}

TEST_F(Tasks, CreateForANoteThatDoesNotExistFails) {
  // An empty string is still a value, so it is held to the foreign key like any other id; only
  // NULL is exempt.
  for (const char* document : {"no-such-note", ""}) {
    auto created = create_task_record(*f, "t", std::nullopt, std::nullopt, std::string(document), 0, {});
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error(), "Failed to create task: FOREIGN KEY constraint failed");
  }
  EXPECT_TRUE(titles(std::nullopt).empty());
}

TEST_F(Tasks, TasksFollowTheirNoteIntoTheTrashAndGoWithIt) {
  note("n1");
  // A trashed note keeps its row, so the foreign key still accepts a task created for it
  // afterwards.
  ASSERT_TRUE(f->trash_document("n1"));
  const Task t = task("for n1", std::nullopt, "n1");
  EXPECT_EQ(t.document_id, "n1");
  task("free");
  EXPECT_EQ(titles(std::nullopt).size(), 2u);
  // Deleting the note removes its task through the cascade; the task without a note stays.
  ASSERT_TRUE(f->delete_document("n1"));
  EXPECT_EQ(titles(std::nullopt), (std::vector<std::string>{"free"}));
}

TEST_F(Tasks, ListOrders) {
  // The tasks are created in an order that none of the three expected lists follows, so insertion
  // order cannot pass for sorting.
  const Task old_open = task("old open", "2024-10-01");
  const Task undated = task("undated open");
  const Task feb = task("feb open", "2024-02-01");
  const Task odd = task("odd open", "Friday");
  const Task done_late = task("done late", "2025-01-01");
  const Task done_undated = task("done undated");
  set(old_open.id, "created_at", "2026-01-01T00:00:00+00:00");
  set(undated.id, "created_at", "2026-01-03T00:00:00+00:00");
  set(feb.id, "created_at", "2026-01-02T00:00:00+00:00");
  set(odd.id, "created_at", "2025-12-31T00:00:00+00:00");
  set(done_late.id, "created_at", "2026-01-05T00:00:00+00:00");
  set(done_undated.id, "created_at", "2026-01-04T00:00:00+00:00");
  // Completing comes after the creation times are set and leaves them alone, since the update
  // statement does not write `created_at`.
  ASSERT_TRUE(apply_task_update(*f, done_late.id, {.completed = true}));
  ASSERT_TRUE(apply_task_update(*f, done_undated.id, {.completed = true}));

  // Without a filter the newest creation time comes first, from January 5 down to December 31; due
  // dates and done marks play no part.
  EXPECT_EQ(titles(std::nullopt), (std::vector<std::string>{"done late", "done undated", "undated open", "feb open",
                                                            "old open", "odd open"}));
  // Due dates sort as text: none first, then 2024-02-01, 2024-10-01 and last "Friday", as letters
  // come after digits.
  EXPECT_EQ(titles(false), (std::vector<std::string>{"undated open", "feb open", "old open", "odd open"}));
  EXPECT_EQ(titles(true), (std::vector<std::string>{"done undated", "done late"}));
}

TEST_F(Tasks, CompletingStampsOnceAndReopeningClears) {
  const Task t = task("t");
  const auto before = text::now();
  ASSERT_TRUE(apply_task_update(*f, t.id, {.completed = true}));
  const Task done = stored(t.id);
  EXPECT_TRUE(done.completed);
  ASSERT_TRUE(done.completed_at);
  auto at = text::parse_rfc3339(*done.completed_at);
  ASSERT_TRUE(at);
  EXPECT_GE(*at, before);

  set(t.id, "completed_at", "2020-05-05T00:00:00+00:00");
  // The stored time was just set to one far in the past, so a second stamp would show.
  ASSERT_TRUE(apply_task_update(*f, t.id, {.completed = true}));
  EXPECT_EQ(stored(t.id).completed_at, "2020-05-05T00:00:00+00:00");
  // With `completed` not given, the overlay never reaches the completion time.
  ASSERT_TRUE(apply_task_update(*f, t.id, {.title = "renamed"}));
  EXPECT_EQ(stored(t.id).completed_at, "2020-05-05T00:00:00+00:00");

  ASSERT_TRUE(apply_task_update(*f, t.id, {.completed = false}));
  EXPECT_FALSE(stored(t.id).completed);
  EXPECT_EQ(stored(t.id).completed_at, std::nullopt);

  // Reopening cleared the old time, so completing again stamps a new one.
  ASSERT_TRUE(apply_task_update(*f, t.id, {.completed = true}));
  ASSERT_TRUE(stored(t.id).completed_at);
  EXPECT_NE(stored(t.id).completed_at, "2020-05-05T00:00:00+00:00");
}

TEST(TaskOverlay, ChangesOnlyTheGivenFields) {
  // The initializer is positional and must follow the field order of `Task`; the base is an open
  // task with no completion time.
  const Task base{"id", "title", "desc", false, "due", "doc", 3, {"x"}, "created", std::nullopt};
  struct Case {
    const char* what;
    TaskUpdate update;
    Task expect;
  };
  // Copies the base and applies one change, so a field the overlay touched by mistake shows up as
  // a difference.
  auto with = [&](auto change) {
    Task t = base;
    change(t);
    return t;
  };
  // The last case marks an open task as open: clearing a time that is not there must change
  // nothing.
  const Case cases[] = {
      {"nothing", {}, base},
      {"title", {.title = ""}, with([](Task& t) { t.title = ""; })},
      {"empty description", {.description = ""}, with([](Task& t) { t.description = ""; })},
      {"due date", {.due_date = "2024-01-01"}, with([](Task& t) { t.due_date = "2024-01-01"; })},
      {"priority", {.priority = -7}, with([](Task& t) { t.priority = -7; })},
      {"done", {.completed = true}, with([](Task& t) {
         t.completed = true;
         t.completed_at = "NOW";
       })},
      {"open", {.completed = false}, base},
  };
  for (const auto& c : cases) {
    Task t = base;
    overlay_task_update(t, c.update, "NOW");
    EXPECT_EQ(t, c.expect) << c.what;
  }
}

TEST_F(Tasks, UpdateWritesTheWholeRecordButNeverItsNoteTagsOrCreationTime) {
  note("n1");
  auto created = create_task_record(*f, "t", "d", "2024-01-01", "n1", 1, {"keep"});
  ASSERT_TRUE(created);
  // The note and tags are written back with the values just read, as `TaskUpdate` has no field for
  // them. The empty due date is a given value and is stored as "", while the empty description
  // option keeps "d".
  ASSERT_TRUE(apply_task_update(
      *f, created->id,
      {.title = "T", .description = std::nullopt, .completed = std::nullopt, .due_date = "", .priority = 9}));
  const Task after = stored(created->id);
  EXPECT_EQ(after.title, "T");
  EXPECT_EQ(after.description, "d");
  EXPECT_EQ(after.due_date, "");
  EXPECT_EQ(after.priority, 9);
  EXPECT_EQ(after.document_id, "n1");
  EXPECT_EQ(after.tags, (std::vector<std::string>{"keep"}));
  EXPECT_EQ(after.created_at, created->created_at);
}

TEST_F(Tasks, UpdateWritesUnreadableTagsBackAsTheEmptyList) {
  const Task t = task("t");
  set(t.id, "tags", "not json");
  EXPECT_TRUE(stored(t.id).tags.empty());
  // Only the priority is changed, yet the tags are written too: the unreadable text was read as an
  // empty list, so that list replaces it.
  ASSERT_TRUE(apply_task_update(*f, t.id, {.priority = 2}));
  // Reads the raw column, because the task mapping would show an empty list whether or not the
  // text had been replaced.
  auto raw = f->locked([&](Connection& conn) {
    return conn.query_one("SELECT tags FROM tasks WHERE id = ?1", {t.id}, [](const Row& row) { return row.text(0); });
  });
  ASSERT_TRUE(raw);
  EXPECT_EQ(*raw, "[]");
}

TEST_F(Tasks, MissingTasksAndMessages) {
  // A missing task is an error only for an update; a read answers none and a delete succeeds.
  auto missing = apply_task_update(*f, "nope", {.completed = true});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Task not found");
  auto none = f->get_task("nope");
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, std::nullopt);
  EXPECT_TRUE(f->delete_task("nope"));

  const Task t = task("t");
  ASSERT_TRUE(f->delete_task(t.id));
  EXPECT_TRUE(titles(std::nullopt).empty());
}

}  // namespace
}  // namespace db
