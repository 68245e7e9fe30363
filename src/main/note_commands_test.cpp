#include "database/note_test_fixtures.h"
#include "database/rewrite_test_support.h"
#include "main/command_test_fixture.h"

namespace app {
namespace {

using namespace db::test_support;

class NoteCommands : public CommandTest {};

TEST_F(NoteCommands, CreateReadUpdateAndList) {
  const json::Value note = ok("create_document", R"({"title":"Alpha","folderId":null,"templateId":""})");
  const std::string id = text_of(note, "id");
  EXPECT_EQ(text_of(note, "title"), "Alpha");
  EXPECT_EQ(err("create_document", R"({"title":"Alpha"})"),
            "invalid args `templateId` for command `create_document`: command create_document missing required key "
            "templateId");
  const json::Value blocks = ok("get_document_blocks", id_args("documentId", id));
  ASSERT_EQ(blocks.as_array().size(), 1u);
  EXPECT_EQ(text_of(blocks.as_array()[0], "content"), "");
  EXPECT_EQ(call("get_document_blocks", R"({"documentId":"none"})"), R"({"ok":[]})");

  EXPECT_EQ(call("update_document", R"({"id":")" + id + R"(","title":"Beta","tags":["x"],"isFavorite":true,)"
                                    R"("properties":null,"folderId":null})"),
            R"({"ok":null})");
  const json::Value updated = ok("get_document", id_args("id", id));
  EXPECT_EQ(text_of(updated, "title"), "Beta");
  EXPECT_TRUE(updated.find("is_favorite")->as_bool());
  EXPECT_EQ(err("update_document", R"({"id":"none"})"), "Document not found");
  EXPECT_EQ(err("update_document", R"({"id":")" + id + R"(","isDaily":"yes"})"),
            "invalid args `isDaily` for command `update_document`: invalid type: string \"yes\", expected a boolean");
  EXPECT_EQ(call("get_document", R"({"id":"none"})"), R"({"ok":null})");
  EXPECT_EQ(ok("list_documents", R"({"folderId":"no folder"})").as_array().size(), 0u);
  EXPECT_EQ(ok("list_documents").as_array().size(), 1u);
}

TEST_F(NoteCommands, BlocksAndLinks) {
  const std::string source = new_note("Source");
  const std::string target = new_note("Target");
  EXPECT_EQ(err("create_block", R"({"documentId":")" + source + R"(","blockType":"text","content":"x","position":1.0})"),
            "invalid args `position` for command `create_block`: invalid type: floating point `1.0`, expected i32");
  EXPECT_EQ(err("create_block", R"({"documentId":")" + source + R"(","blockType":"text","content":"x","position":"1"})"),
            "invalid args `position` for command `create_block`: invalid type: string \"1\", expected i32");
  EXPECT_EQ(err("create_block",
                R"({"documentId":")" + source + R"(","blockType":"text","content":"x","position":2147483648})"),
            "invalid args `position` for command `create_block`: invalid value: integer `2147483648`, expected i32");
  // The first missing argument is the one refused, even when a later one is mistyped.
  EXPECT_EQ(err("create_block", R"({"blockType":"text","content":"x","position":"1"})"),
            "invalid args `documentId` for command `create_block`: command create_block missing required key "
            "documentId");
  EXPECT_TRUE(err("create_block", R"({"documentId":"none","blockType":"text","content":"x","position":1})")
                  .starts_with("Failed to create block: FOREIGN KEY constraint failed"));

  const json::Value block = ok("create_block", R"({"documentId":")" + source +
                                                   R"(","blockType":"text","content":"see [[Target]]","position":1})");
  const std::string block_id = text_of(block, "id");
  EXPECT_EQ(block.find("position")->as_uint(), 1u);
  EXPECT_EQ(call("update_block", R"({"id":")" + block_id + R"(","content":"changed","position":null,"props":{"a":1}})"),
            R"({"ok":null})");
  EXPECT_EQ(err("update_block", R"({"id":"none"})"), "Block not found");
  EXPECT_EQ(call("refresh_document_links", id_args("documentId", source)), R"({"ok":null})");
  EXPECT_EQ(call("refresh_document_links", R"({"documentId":"none"})"), R"({"ok":null})");
  EXPECT_EQ(call("delete_block", id_args("id", block_id)), R"({"ok":null})");
  EXPECT_EQ(call("delete_block", id_args("id", block_id)), R"({"ok":null})");

  const json::Value linked = ok("create_note_from_link", R"({"sourceId":")" + source + R"(","title":"New one"})");
  EXPECT_EQ(text_of(linked, "title"), "New one");
  EXPECT_EQ(err("create_note_from_link", R"({"sourceId":")" + source + R"(","title":"  "})"), "A note needs a title.");
  (void)target;
}

TEST_F(NoteCommands, TrashRestoreDeleteAndEmpty) {
  const std::string id = new_note("Alpha");
  EXPECT_EQ(call("trash_document", id_args("id", id)), R"({"ok":null})");
  EXPECT_TRUE(ok("list_documents").as_array().empty());
  const json::Value trashed = ok("list_trashed_documents");
  ASSERT_EQ(trashed.as_array().size(), 1u);
  EXPECT_FALSE(trashed.as_array()[0].find("deleted_at")->is_null());
  EXPECT_FALSE(ok("get_document", id_args("id", id)).find("deleted_at")->is_null());
  EXPECT_EQ(call("restore_document", id_args("id", id)), R"({"ok":null})");
  EXPECT_TRUE(ok("get_document", id_args("id", id)).find("deleted_at")->is_null());
  EXPECT_EQ(call("restore_document", R"({"id":"none"})"), R"({"ok":null})");

  EXPECT_EQ(call("trash_document", id_args("id", id)), R"({"ok":null})");
  EXPECT_EQ(call("empty_trash"), R"({"ok":1})");
  EXPECT_EQ(call("empty_trash"), R"({"ok":0})");
  EXPECT_EQ(call("get_document", id_args("id", id)), R"({"ok":null})");

  const std::string other = new_note("Beta");
  EXPECT_EQ(call("delete_document", id_args("id", other)), R"({"ok":null})");
  EXPECT_EQ(call("delete_document", id_args("id", other)), R"({"ok":null})");
  EXPECT_EQ(call("list_documents"), R"({"ok":[]})");
}

TEST_F(NoteCommands, StorageFailuresCarryTheCommandsPrefix) {
  // A database whose tables are gone: every storage step fails.
  state_->db->locked([](db::Connection& conn) {
    return conn.execute_batch("PRAGMA foreign_keys = OFF; DROP TABLE blocks; DROP TABLE documents;");
  });
  EXPECT_EQ(err("list_documents"), "Failed to list documents: no such table: documents");
  EXPECT_EQ(err("get_document", R"({"id":"a"})"), "Failed to get document: no such table: documents");
  EXPECT_EQ(err("trash_document", R"({"id":"a"})"), "Failed to move document to the trash: no such table: documents");
  EXPECT_EQ(err("restore_document", R"({"id":"a"})"), "Failed to restore document: no such table: documents");
  EXPECT_EQ(err("delete_document", R"({"id":"a"})"), "Failed to delete document: no such table: documents");
  EXPECT_EQ(err("empty_trash"), "Failed to empty the trash: no such table: documents");
  EXPECT_EQ(err("list_trashed_documents"), "Failed to list the trash: no such table: documents");
  EXPECT_EQ(err("get_document_blocks", R"({"documentId":"a"})"), "Failed to get blocks: no such table: blocks");
}

TEST_F(NoteCommands, MoveDuplicateSplitAndMerge) {
  const std::string folder = text_of(ok("create_folder", R"({"name":"Work"})"), "id");
  const std::string target = new_note("Target");
  const std::string plan = new_note("Plan");
  ok("create_block", R"({"documentId":")" + plan + R"(","blockType":"text","content":"See [[Target]]","position":1})");

  EXPECT_EQ(call("move_document", R"({"id":")" + plan + R"(","folderId":")" + folder + R"("})"), R"({"ok":null})");
  EXPECT_EQ(text_of(ok("get_document", id_args("id", plan)), "folder_id"), folder);
  EXPECT_EQ(call("move_document", id_args("id", plan)), R"({"ok":null})");  // no folderId: the root
  EXPECT_TRUE(ok("get_document", id_args("id", plan)).find("folder_id")->is_null());
  EXPECT_EQ(err("move_document", R"({"id":")" + plan + R"(","folderId":"gone"})"), "That folder no longer exists.");
  EXPECT_EQ(err("move_document", R"({"folderId":null})"),
            "invalid args `id` for command `move_document`: command move_document missing required key id");

  const json::Value copy = ok("duplicate_document", id_args("id", plan));
  EXPECT_NE(text_of(copy, "id"), plan);
  EXPECT_EQ(text_of(copy, "title"), "Plan copy");
  EXPECT_EQ(err("duplicate_document", R"({"id":"none"})"), "Failed to duplicate document: Query returned no rows");

  // Split at the link block; keepLink absent keeps a link back in the source.
  const json::Value blocks = ok("get_document_blocks", id_args("documentId", plan));
  ASSERT_EQ(blocks.as_array().size(), 2u);
  const std::string link_block = text_of(blocks.as_array()[1], "id");
  EXPECT_EQ(err("split_document", R"({"id":")" + plan + R"(","blockId":")" + link_block + R"(","keepLink":1})"),
            "invalid args `keepLink` for command `split_document`: invalid type: integer `1`, expected a boolean");
  EXPECT_EQ(err("split_document", R"({"id":"none","blockId":"x"})"), "Document not found");
  const json::Value split = ok("split_document", R"({"id":")" + plan + R"(","blockId":")" + link_block + R"("})");
  EXPECT_EQ(text_of(*split.find("source"), "id"), plan);
  const std::string created = text_of(*split.find("created"), "id");
  EXPECT_FALSE(created.empty());
  EXPECT_EQ(split.find("moved_blocks")->as_uint(), 1u);

  EXPECT_EQ(err("merge_documents", R"({"sourceId":")" + plan + R"(","targetId":")" + plan + R"("})"),
            "Choose a different note to merge into.");
  EXPECT_EQ(err("merge_documents", R"({"sourceId":")" + created + R"(","targetId":"none"})"),
            "The note to merge into no longer exists.");
  const json::Value merged = ok("merge_documents", R"({"sourceId":")" + created + R"(","targetId":")" + target + R"("})");
  EXPECT_EQ(text_of(merged, "id"), target);
  EXPECT_FALSE(ok("get_document", id_args("id", created)).find("deleted_at")->is_null());  // the source is trashed
}

class SplitMergeCommands : public CommandTest {
 protected:
  SplitMergeCommands() {
    must(db().insert_document(note("s", "Plan")));
    must(db().insert_document(note("t", "Target")));
    must(db().insert_block(block("b0", "s", "Intro", 0)));
    must(db().insert_block(block("b1", "s", "See [[Target]]", 1)));
  }
  std::vector<std::string> link_targets(std::string_view id) { return note_fixtures::link_targets(db(), id); }
};

TEST_F(SplitMergeCommands, SplitKeepsTheLinkUnlessToldNotAndRelinksBothNotes) {
  // No keepLink: the split note keeps a link to the new one.
  const json::Value kept = ok("split_document", R"({"id":"s","blockId":"b1"})");
  const std::string kept_id = text_of(*kept.find("created"), "id");
  EXPECT_EQ(link_targets("s"), std::vector<std::string>{kept_id});
  EXPECT_EQ(link_targets(kept_id), std::vector<std::string>{"t"});

  const std::string first = must(db().load_blocks(kept_id))[0].id;
  const json::Value without =
      ok("split_document", R"({"id":")" + kept_id + R"(","blockId":")" + first + R"(","keepLink":false})");
  EXPECT_TRUE(must(db().load_blocks(kept_id)).empty());
  EXPECT_TRUE(link_targets(kept_id).empty());
  EXPECT_EQ(link_targets(text_of(*without.find("created"), "id")), std::vector<std::string>{"t"});

  EXPECT_EQ(err("split_document", R"({"id":"s","blockId":"nope","keepLink":true})"),
            "That block is no longer in this note.");
}

TEST_F(NoteCommands, PropsTooDeepToBeKeptInAVersionAreRefusedSoEveryVersionRestores) {
  const std::string id = new_note("Deep");
  const std::string block = text_of(ok("get_document_blocks", id_args("documentId", id)).as_array()[0], "id");
  auto nested = [](int levels) {
    std::string text;
    for (int i = 1; i < levels; ++i) text += R"({"k":)";
    return text + "{}" + std::string(levels - 1, '}');
  };
  auto set_props = [&](int levels) { return R"({"id":")" + block + R"(","props":)" + nested(levels) + "}"; };

  // 127 levels fit in the call, whose arguments object makes 128, but a
  // version keeps props two levels deeper than that: refused, nothing written.
  EXPECT_EQ(err("update_block", set_props(127)),
            "Failed to update block: JSON nested more than 126 levels deep cannot be stored");
  EXPECT_EQ(json::to_text(*ok("get_document_blocks", id_args("documentId", id)).as_array()[0].find("props")), "{}");

  EXPECT_EQ(call("update_block", set_props(126)), R"({"ok":null})");
  const json::Value version = ok("snapshot_document", id_args("id", id));
  const json::Value listed = ok("list_document_versions", id_args("documentId", id));
  ASSERT_EQ(listed.as_array().size(), 1u);
  EXPECT_EQ(listed.as_array()[0].find("block_count")->as_uint(), 1u);

  EXPECT_EQ(call("update_block", R"({"id":")" + block + R"(","props":{},"content":"changed"})"), R"({"ok":null})");
  ok("restore_document_version", id_args("id", text_of(version, "id")));
  // The answer holds the props three levels down, past what this test reads: look at its text.
  const std::string blocks = call("get_document_blocks", id_args("documentId", id));
  EXPECT_NE(blocks.find(R"("content":"","position":0,"parent_id":null,"props":)" + nested(126) + "}]}"),
            std::string::npos)
      << blocks;
  // The "before restore" version reads back as well.
  const json::Value after = ok("list_document_versions", id_args("documentId", id));
  ASSERT_EQ(after.as_array().size(), 2u);
  EXPECT_EQ(text_of(after.as_array()[0], "reason"), "before restore");
  EXPECT_EQ(after.as_array()[0].find("block_count")->as_uint(), 1u);
}

}  // namespace
}  // namespace app
