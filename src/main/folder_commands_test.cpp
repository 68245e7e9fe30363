/*
 * Checks the folder commands against a real database, mostly for how the foreign keys shape them.
 * The folder() helper creates through the command and returns the new id, note() puts a document
 * straight into a folder, and names() lists one level. Deletions have to run from the leaves
 * upward, because a folder in use is refused, and several tests depend on that order.
 */
#include <algorithm>

#include "testing/command_test_fixture.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::run_sql;

class FolderCommands : public CommandTest {
 protected:
  std::string folder(const std::string& name, const std::optional<std::string>& parent = std::nullopt) {
    // The name and the parent id are pasted in unescaped, so they must not hold quotes or
    // backslashes.
    std::string args = R"({"name":")" + name + "\"";
    if (parent) args += R"(,"parentId":")" + *parent + "\"";
    return text_of(ok("create_folder", args + "}"), "id");
  }
  void note(const std::string& id, const std::string& folder_id) {
    db::Document d = testing_support::note(id, id, "2020-01-01T00:00:00+00:00");
    d.folder_id = folder_id;
    ASSERT_TRUE(db().insert_document(d));
  }
  std::vector<std::string> names(const std::optional<std::string>& parent) {
    // No parent sends an empty argument object, which asks for the top level.
    const json::Value listed = ok("list_folders", parent ? R"({"parentId":")" + *parent + R"("})" : std::string("{}"));
    std::vector<std::string> out;
    if (!listed.is_array()) return out;
    for (const auto& folder : listed.as_array()) out.push_back(text_of(folder, "name"));
    // Sorted so that callers compare names without relying on the order of the listing.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(FolderCommands, FoldersCreateListAndDelete) {
  const json::Value root = ok("create_folder", R"({"name":"Work","icon":"briefcase","color":null})");
  const std::string root_id = text_of(root, "id");
  EXPECT_TRUE(root.find("parent_id")->is_null());
  EXPECT_EQ(text_of(root, "icon"), "briefcase");
  const json::Value child = ok("create_folder", R"({"name":"Sub","parentId":")" + root_id + R"("})");
  // The unknown parent is caught by the foreign key, not by a lookup beforehand.
  EXPECT_TRUE(err("create_folder", R"({"name":"Lost","parentId":"none"})")
                  .starts_with("Failed to create folder: FOREIGN KEY constraint failed"));
  EXPECT_EQ(err("create_folder", R"({"parentId":null})"),
            "invalid args `name` for command `create_folder`: command create_folder missing required key name");

  const json::Value top = ok("list_folders");
  // Only one entry although two folders exist: a listing shows direct children and Sub sits below
  // Work.
  ASSERT_EQ(top.as_array().size(), 1u);
  EXPECT_EQ(text_of(top.as_array()[0], "id"), root_id);
  const json::Value below = ok("list_folders", R"({"parentId":")" + root_id + R"("})");
  ASSERT_EQ(below.as_array().size(), 1u);
  EXPECT_EQ(text_of(below.as_array()[0], "id"), text_of(child, "id"));

  // Refused while a sub-folder refers to it; fine once it is gone.
  EXPECT_TRUE(err("delete_folder", R"({"id":")" + root_id + R"("})")
                  .starts_with("Failed to delete folder: FOREIGN KEY constraint failed"));
  EXPECT_EQ(call("delete_folder", R"({"id":")" + text_of(child, "id") + R"("})"), R"({"ok":null})");
  EXPECT_EQ(call("delete_folder", R"({"id":")" + root_id + R"("})"), R"({"ok":null})");
  // Deleting an id that does not exist succeeds, just like a real deletion.
  EXPECT_EQ(call("delete_folder", R"({"id":"none"})"), R"({"ok":null})");
  EXPECT_EQ(call("list_folders", R"({"parentId":null})"), R"({"ok":[]})");

  run_sql(db(), "DROP TABLE folders;");
  EXPECT_EQ(err("list_folders"), "Failed to list folders: no such table: folders");
}

TEST_F(FolderCommands, ListFailsOnAnUnreadableRow) {
  // X'00' is a blob, which SQLite stores even in a text column. Reading it as text fails, and one
  // such row fails the whole listing instead of being skipped.
  run_sql(db(), "INSERT INTO folders (id, name, created_at) VALUES ('bad', X'00', 't')");
  EXPECT_EQ(err("list_folders"), "Failed to list folders: Invalid column type Blob at index: 1, name: name");
}

TEST_F(FolderCommands, DeleteIsRefusedWhileANoteOrAFolderUsesIt) {
  constexpr const char* kRefused = "Failed to delete folder: FOREIGN KEY constraint failed";
  const std::string parent = folder("Parent");
  const std::string child = folder("Child", parent);

  EXPECT_EQ(err("delete_folder", id_args("id", parent)), kRefused);

  note("n1", child);
  // The note is only in the trash, so its row still refers to the folder and blocks the deletion.
  ASSERT_TRUE(state_->db->trash_document("n1"));
  EXPECT_EQ(err("delete_folder", id_args("id", child)), kRefused);
  // The refused deletion must have left the folder where it was.
  EXPECT_EQ(names(parent), (std::vector<std::string>{"Child"}));

  // Removing the row for good releases the folder; then the child has to go before its parent.
  ASSERT_TRUE(state_->db->delete_document("n1"));
  EXPECT_EQ(call("delete_folder", id_args("id", child)), R"({"ok":null})");
  EXPECT_EQ(call("delete_folder", id_args("id", parent)), R"({"ok":null})");
  EXPECT_TRUE(names(std::nullopt).empty());
  EXPECT_EQ(call("delete_folder", id_args("id", "never-was")), R"({"ok":null})");
}

}  // namespace
}  // namespace app
