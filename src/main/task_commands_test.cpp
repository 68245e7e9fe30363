/*
 * Takes the task commands through a task's whole life and then through failures of storage. The
 * failures are made in the database itself, by dropping the table, by storing a value of the wrong
 * type or by blocking writes, so each message shows which step of a command failed and which
 * prefix it carries.
 */
#include "testing/command_test_fixture.h"
#include "testing/failing_writes.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::fail_writes;
using testing_support::run_sql;

class TaskCommands : public CommandTest {
 protected:
  // Sends `priority` and `tags` because the command refuses to run without them. The title goes
  // into the JSON unescaped.
  std::string task(const std::string& title) {
    return text_of(ok("create_task", R"({"title":")" + title + R"(","priority":0,"tags":[]})"), "id");
  }
  // Sets a stored column directly.
  void set(const std::string& id, const char* column, std::string_view value) {
    // A column's name cannot be bound as a parameter, so it is joined into the statement; the
    // value is bound as text. In `priority`, "high" stays text while "1" is stored as an integer.
    run_sql(db(), std::string("UPDATE tasks SET ") + column + " = ?2 WHERE id = ?1", {id, value});
  }
};

TEST_F(TaskCommands, TasksCreateUpdateListGetAndDelete) {
  EXPECT_EQ(err("create_task", R"({"title":"Write","tags":[]})"),
            "invalid args `priority` for command `create_task`: command create_task missing required key priority");
  EXPECT_EQ(err("create_task", R"({"title":"Write","priority":0})"),
            "invalid args `tags` for command `create_task`: command create_task missing required key tags");
  EXPECT_EQ(err("create_task", R"({"title":"Write","priority":0,"tags":"a"})"),
            "invalid args `tags` for command `create_task`: invalid type: string \"a\", expected a sequence");
  // The database refuses the unknown document, not the reading of arguments; the empty list that
  // follows shows that no row was left behind.
  EXPECT_TRUE(err("create_task", R"({"title":"Write","documentId":"none","priority":0,"tags":[]})")
                  .starts_with("Failed to create task: FOREIGN KEY constraint failed"));
  EXPECT_EQ(call("list_tasks"), R"({"ok":[]})");

  const json::Value open = ok("create_task", R"({"title":"","description":null,"priority":0,"tags":[]})");
  const std::string id = text_of(open, "id");
  // The length of a UUID in text form: 32 hex digits and 4 hyphens.
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(text_of(open, "title"), "");
  EXPECT_FALSE(open.find("completed")->as_bool());
  EXPECT_TRUE(open.find("completed_at")->is_null());
  EXPECT_TRUE(open.find("due_date")->is_null());
  const json::Value dated = ok("create_task", R"({"title":"Due","dueDate":"2024-01-01","priority":2,"tags":["x"]})");

  // Open tasks by due date, those without one first.
  const json::Value open_list = ok("list_tasks", R"({"completed":false})");
  ASSERT_EQ(open_list.as_array().size(), 2u);
  EXPECT_EQ(text_of(open_list.as_array()[0], "id"), id);
  EXPECT_EQ(err("list_tasks", R"({"completed":"no"})"),
            "invalid args `completed` for command `list_tasks`: invalid type: string \"no\", expected a boolean");

  EXPECT_EQ(call("update_task", R"({"id":")" + id + R"(","completed":true,"description":null,"priority":3})"),
            R"({"ok":null})");
  const json::Value done = ok("get_task", R"({"id":")" + id + R"("})");
  EXPECT_TRUE(done.find("completed")->as_bool());
  // The call sent `completed` alone; the time of completion was filled in by the update.
  EXPECT_FALSE(done.find("completed_at")->is_null());
  EXPECT_EQ(done.find("priority")->as_uint(), 3u);
  EXPECT_EQ(ok("list_tasks", R"({"completed":true})").as_array().size(), 1u);
  EXPECT_EQ(err("update_task", R"({"id":"none"})"), "Task not found");
  EXPECT_EQ(err("update_task", R"({"id":")" + id + R"(","priority":1.5})"),
            "invalid args `priority` for command `update_task`: invalid type: floating point `1.5`, expected i32");

  EXPECT_EQ(call("get_task", R"({"id":"none"})"), R"({"ok":null})");
  EXPECT_EQ(err("get_task", R"({"id":null})"),
            "invalid args `id` for command `get_task`: invalid type: null, expected a string");
  EXPECT_EQ(call("delete_task", R"({"id":")" + text_of(dated, "id") + R"("})"), R"({"ok":null})");
  // Deleting a task that does not exist succeeds, so a repeated delete is harmless.
  EXPECT_EQ(call("delete_task", R"({"id":"none"})"), R"({"ok":null})");
  // Two tasks were made and the dated one is deleted. The one left is completed, so a list without
  // a filter includes completed tasks.
  EXPECT_EQ(ok("list_tasks").as_array().size(), 1u);
}

TEST_F(TaskCommands, TaskStorageFailuresCarryTheirPrefixes) {
  run_sql(db(), "DROP TABLE tasks;");
  EXPECT_EQ(err("list_tasks"), "Failed to list tasks: no such table: tasks");
  EXPECT_EQ(err("get_task", R"({"id":"a"})"), "Failed to get task: no such table: tasks");
  EXPECT_EQ(err("delete_task", R"({"id":"a"})"), "Failed to delete task: no such table: tasks");
  // The update fails while loading the task, hence the prefix of a read.
  EXPECT_EQ(err("update_task", R"({"id":"a"})"), "Failed to get task: no such table: tasks");
  EXPECT_EQ(err("create_task", R"({"title":"a","priority":0,"tags":[]})"),
            "Failed to create task: no such table: tasks");
}

TEST_F(TaskCommands, StorageFailuresCarryTheCommandsPrefix) {
  const std::string t = task("t");
  set(t, "priority", "high");  // a text where an integer belongs
  const std::string cause = "Invalid column type Text at index: 6, name: priority";

  EXPECT_EQ(err("get_task", id_args("id", t)), "Failed to get task: " + cause);
  // A single row that cannot be read fails the whole list; it is not skipped.
  EXPECT_EQ(err("list_tasks"), "Failed to list tasks: " + cause);
  EXPECT_EQ(err("update_task", R"({"id":")" + t + R"(","title":"x"})"), "Failed to get task: " + cause);

  set(t, "priority", "1");
  // Set up only now because the repair of `priority` above is itself an UPDATE. With the row
  // readable again, the update gets past its load and fails at the write.
  fail_writes(db(), "tasks", "UPDATE", "1", "read only");
  fail_writes(db(), "tasks", "DELETE", "1", "kept");
  fail_writes(db(), "tasks", "INSERT", "1", "full");
  EXPECT_EQ(err("update_task", R"({"id":")" + t + R"(","title":"x"})"), "Failed to update task: read only");
  EXPECT_EQ(err("delete_task", id_args("id", t)), "Failed to delete task: kept");
  EXPECT_EQ(err("create_task", R"({"title":"u","priority":0,"tags":[]})"), "Failed to create task: full");
}

}  // namespace
}  // namespace app
