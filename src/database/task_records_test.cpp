/*
 * Checks the exact JSON text of a task and how raw table rows map to one. The row tests insert SQL
 * literals directly, since `insert_task` takes typed fields and could not store the odd values
 * they need, then read back through `get_task`.
 */
#include "database/task_records.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "json/list_writer.h"
#include "testing/fresh_database.h"

namespace db {
namespace {

TEST(TaskJson, WritesEveryFieldInOrder) {
  Task open{"t1",        "Write", std::nullopt, false, std::nullopt, std::nullopt, -5, {}, "2026-01-02T03:04:05+00:00",
            std::nullopt};
  EXPECT_EQ(json::record_text(open),
            R"({"id":"t1","title":"Write","description":null,"completed":false,"due_date":null,)"
            R"("document_id":null,"priority":-5,"tags":[],"created_at":"2026-01-02T03:04:05+00:00",)"
            R"("completed_at":null})");

  // Fills every optional, uses the largest 32-bit priority and repeats a tag, which must be
  // written twice.
  Task done{"t2",
            "",
            "desc",
            true,
            "2024-02-01",
            "n1",
            2147483647,
            {"a", "a", "b c"},
            "2026-01-02T03:04:05+00:00",
            "2026-01-03T00:00:00+00:00"};
  EXPECT_EQ(json::record_text(done),
            R"({"id":"t2","title":"","description":"desc","completed":true,"due_date":"2024-02-01",)"
            R"("document_id":"n1","priority":2147483647,"tags":["a","a","b c"],)"
            R"("created_at":"2026-01-02T03:04:05+00:00","completed_at":"2026-01-03T00:00:00+00:00"})");
}

// Stores a raw task row (bypassing the record) and reads it back through the
// task mapping.
StorageResult<std::optional<Task>> read_raw_task(Database& database, std::string_view completed,
                                                 std::string_view priority, std::string_view tags) {
  // The arguments are spliced in as SQL literals, quotes included, so each case chooses the
  // storage class: 'yes' is stored as text and 1.5 as a real.
  auto stored = database.locked([&](Connection& conn) {
    return conn.execute_batch(
        "INSERT INTO tasks (id, title, completed, priority, tags, created_at) VALUES ('t', 'x', " +
        std::string(completed) + ", " + std::string(priority) + ", " + std::string(tags) +
        ", '2026-01-01T00:00:00+00:00')");
  });
  if (!stored) return std::unexpected(stored.error());
  return database.get_task("t");
}

TEST(TaskRow, LenientTagsAndStrictColumns) {
  struct Case {
    const char* completed;
    const char* priority;
    const char* tags;
    bool expect_completed;
    std::vector<std::string> expect_tags;
  };
  // A flag of 2 reads as true. Tags are taken whole or not at all: a number among the strings or
  // text after the closing bracket empties the list, while whitespace around it is accepted.
  const Case cases[] = {
      {"2", "0", "'[\"a\",\"b\"]'", true, {"a", "b"}},
      {"0", "-5", "'not json'", false, {}},
      {"1", "3", "'{\"a\":1}'", true, {}},
      {"0", "0", "'[\"a\",1]'", false, {}},
      {"0", "0", "'[\"a\"] x'", false, {}},
      {"0", "0", "' [\"a\"]\n'", false, {"a"}},
  };
  for (const auto& c : cases) {
    // Each case inserts a row with the same id, so each needs its own database.
    testing_support::FreshDatabase f;
    auto task = read_raw_task(*f, c.completed, c.priority, c.tags);
    ASSERT_TRUE(task && *task) << c.tags;
    EXPECT_EQ((*task)->completed, c.expect_completed) << c.completed;
    EXPECT_EQ((*task)->tags, c.expect_tags) << c.tags;
  }
}

TEST(TaskRow, WrongStorageClassOrRangeFailsTheRead) {
  struct Case {
    const char* completed;
    const char* priority;
    const char* message;
  };
  // 2147483648 is one more than a 32-bit integer holds. 4294967296 is 2 to the power 32, which
  // would become 0, and so false, if it were cut to 32 bits instead of refused.
  const Case cases[] = {
      {"'yes'", "0", "Invalid column type Text at index: 3, name: completed"},
      {"0", "2147483648", "Integer 2147483648 out of range"},
      {"4294967296", "0", "Integer 4294967296 out of range"},
      {"0", "1.5", "Invalid column type Real at index: 6, name: priority"},
  };
  for (const auto& c : cases) {
    testing_support::FreshDatabase f;
    auto task = read_raw_task(*f, c.completed, c.priority, "'[]'");
    ASSERT_FALSE(task) << c.message;
    EXPECT_EQ(task.error().text(), c.message);
    // The list uses the same row mapping, so one bad row fails the whole list with the same
    // message.
    auto listed = f->list_tasks(std::nullopt);
    ASSERT_FALSE(listed);
    EXPECT_EQ(listed.error().text(), c.message);
  }
}

}  // namespace
}  // namespace db
