/*
 * Runs the collection commands through the command fixture and compares their answers, from the
 * exact text of a new collection to the message of each storage failure. Helpers create a
 * collection or an item and return its id for later calls in the same test. Failures are made in
 * the database itself: by dropped tables, by values of the wrong type and, through fail_writes, by
 * refused writes. Arguments are joined as plain text, so names and ids given to the helpers must
 * need no JSON escaping.
 */
#include "testing/command_test_fixture.h"
#include "testing/failing_writes.h"
#include "testing/sql.h"

namespace app {
namespace {

using testing_support::fail_writes;
using testing_support::run_sql;

class CollectionCommands : public CommandTest {
 protected:
  std::string collection(const std::string& name) {
    return text_of(ok("create_collection", R"({"name":")" + name + R"("})"), "id");
  }
  // The values are put in unquoted, as JSON text: "1" stores the number 1 and "{}" an empty
  // object.
  std::string item(const std::string& collection_id, std::string_view values) {
    return text_of(ok("create_collection_item",
                      R"({"collectionId":")" + collection_id + R"(","values":)" + std::string(values) + "}"),
                   "id");
  }
  // Gives the values of each item as JSON text, in the order listed. An answer that is not an
  // array gives an empty list, so the comparison in the test fails instead of the helper reading a
  // wrong type.
  std::vector<std::string> item_values(const std::string& collection_id) {
    const json::Value listed = ok("get_collection_items", R"({"collectionId":")" + collection_id + R"("})");
    std::vector<std::string> out;
    if (!listed.is_array()) return out;
    for (const auto& i : listed.as_array()) out.push_back(json::to_text(*i.find("values")));
    return out;
  }
  static std::string update_args(const std::string& id, std::string_view values) {
    return R"({"id":")" + id + R"(","values":)" + std::string(values) + "}";
  }
};

TEST_F(CollectionCommands, CollectionsAndTheirItems) {
  // The answer's own text: records keep their field order.
  const std::string envelope = call("create_collection", R"({"name":""})");
  // The compared text starts after the id and stops before the creation time, as both differ from
  // run to run. It also shows that an empty name is accepted, that a description left out becomes
  // null and that a new collection starts with four properties.
  EXPECT_NE(
      envelope.find(R"(,"name":"","description":null,"properties":)"
                    R"([{"id":"Title","name":"Title","type":"text","options":null},)"
                    R"({"id":"Status","name":"Status","type":"select","options":["Not started","In progress","Done"]},)"
                    R"({"id":"Date","name":"Date","type":"date","options":null},)"
                    R"({"id":"Notes","name":"Notes","type":"text","options":null}],"created_at":")"),
      std::string::npos)
      << envelope;
  const std::string id = text_of(*json::parse(envelope)->find("ok"), "id");
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(err("create_collection", R"({"description":"d"})"),
            "invalid args `name` for command `create_collection`: command create_collection missing required key name");
  // Still one collection: the call without a name stored nothing.
  EXPECT_EQ(ok("list_collections").as_array().size(), 1u);

  EXPECT_EQ(err("create_collection_item", R"({"collectionId":")" + id + R"("})"),
            "invalid args `values` for command `create_collection_item`: command create_collection_item missing "
            "required key values");
  // The unknown collection is refused by the database's foreign key. Only the start of the message
  // is compared, which leaves room for further text after it.
  EXPECT_TRUE(err("create_collection_item", R"({"collectionId":"none","values":{}})")
                  .starts_with("Failed to create collection item: FOREIGN KEY constraint failed"));
  // A null that is written out is a value and is stored, unlike the missing key above, which is an
  // argument error.
  const json::Value empty = ok("create_collection_item", R"({"collectionId":")" + id + R"(","values":null})");
  EXPECT_TRUE(empty.find("values")->is_null());
  // Both times must be equal in a new item, so they have to come from one reading of the clock.
  EXPECT_EQ(text_of(empty, "created_at"), text_of(empty, "updated_at"));
  const std::string item = text_of(empty, "id");

  EXPECT_EQ(call("update_collection_item", R"({"id":")" + item + R"(","values":{"a":1}})"), R"({"ok":null})");
  const json::Value items = ok("get_collection_items", R"({"collectionId":")" + id + R"("})");
  ASSERT_EQ(items.as_array().size(), 1u);
  EXPECT_EQ(json::to_text(*items.as_array()[0].find("values")), R"({"a":1})");
  // Updating an unknown item is an error, while deleting an unknown item or collection, further
  // down, answers null like any other delete.
  EXPECT_EQ(err("update_collection_item", R"({"id":"none","values":[]})"), "Item not found");
  EXPECT_EQ(call("get_collection_items", R"({"collectionId":"none"})"), R"({"ok":[]})");

  EXPECT_EQ(call("delete_collection_item", R"({"id":")" + item + R"("})"), R"({"ok":null})");
  EXPECT_EQ(call("delete_collection_item", R"({"id":"none"})"), R"({"ok":null})");
  // Gives the collection an item again, so that the delete after it has something to take along;
  // the empty item list that follows shows that it did.
  ok("create_collection_item", R"({"collectionId":")" + id + R"(","values":[1,"two"]})");
  EXPECT_EQ(call("delete_collection", R"({"id":")" + id + R"("})"), R"({"ok":null})");
  EXPECT_EQ(call("get_collection_items", R"({"collectionId":")" + id + R"("})"), R"({"ok":[]})");
  EXPECT_EQ(call("delete_collection", R"({"id":"none"})"), R"({"ok":null})");
  EXPECT_EQ(call("list_collections"), R"({"ok":[]})");
}

TEST_F(CollectionCommands, NumbersAreStoredAsTheReaderTookThem) {
  const std::string id = text_of(ok("create_collection", R"({"name":"n"})"), "id");
  // "-0" is the integer 0; a whole number beyond 64 bits is kept as a float.
  ok("create_collection_item",
     R"({"collectionId":")" + id +
         R"(","values":{"zero":-0,"minus":-0.0,"big":18446744073709551616,"max":18446744073709551615}})");
  const json::Value items = ok("get_collection_items", R"({"collectionId":")" + id + R"("})");
  ASSERT_EQ(items.as_array().size(), 1u);
  // 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit number, and stays exact; one
  // more turns into 1.8446744073709552e19. The minus sign survives only on -0.0, which is a float.
  // Keys come back sorted, not in the order they were sent.
  EXPECT_EQ(json::to_text(*items.as_array()[0].find("values")),
            R"({"big":1.8446744073709552e19,"max":18446744073709551615,"minus":-0.0,"zero":0})");
}

TEST_F(CollectionCommands, StorageFailuresCarryTheirPrefixes) {
  run_sql(db(), "DROP TABLE collection_items; DROP TABLE collections;");
  EXPECT_EQ(err("create_collection", R"({"name":"a"})"), "Failed to create collection: no such table: collections");
  EXPECT_EQ(err("list_collections"), "Failed to list collections: no such table: collections");
  // The message names collection_items although a collection is being deleted: the items are dealt
  // with before the collection's own row.
  EXPECT_EQ(err("delete_collection", R"({"id":"a"})"), "Failed to delete collection: no such table: collection_items");
  EXPECT_EQ(err("create_collection_item", R"({"collectionId":"a","values":1})"),
            "Failed to create collection item: no such table: collection_items");
  // The phrase is about getting the item because an update reads it first, and that read already
  // fails.
  EXPECT_EQ(err("update_collection_item", R"({"id":"a","values":1})"),
            "Failed to get item: no such table: collection_items");
  EXPECT_EQ(err("delete_collection_item", R"({"id":"a"})"),
            "Failed to delete collection item: no such table: collection_items");
  EXPECT_EQ(err("get_collection_items", R"({"collectionId":"a"})"),
            "Failed to get collection items: no such table: collection_items");
}

TEST_F(CollectionCommands, AFailedCollectionDeleteKeepsItsItems) {
  const std::string c = collection("c");
  item(c, "1");
  // The condition "1" is always true, so every delete of a collection row is refused. The items
  // are deleted before that row, so finding the item afterwards shows that its delete was rolled
  // back.
  fail_writes(db(), "collections", "DELETE", "1", "kept");
  EXPECT_EQ(err("delete_collection", id_args("id", c)), "Failed to delete collection: kept");
  EXPECT_EQ(item_values(c), (std::vector<std::string>{"1"}));
  // The failed delete left no transaction open behind it.
  ok("create_collection", R"({"name":"after"})");
}

TEST_F(CollectionCommands, MissingItemsAndStorageFailures) {
  EXPECT_EQ(err("update_collection_item", update_args("nope", "{}")), "Item not found");

  const std::string c = collection("c");
  const std::string made = item(c, "{}");
  // Puts a blob where text is expected. The index in the message is the column's place in the
  // query, counted from 0, so reordering the selected columns changes these messages.
  run_sql(db(), "UPDATE collection_items SET created_at = X'00' WHERE id = ?1", {made});
  const std::string cause = "Invalid column type Blob at index: 3, name: created_at";
  // The update fails although it sends no created_at, because it reads the stored item before
  // writing.
  EXPECT_EQ(err("update_collection_item", update_args(made, "{}")), "Failed to get item: " + cause);
  EXPECT_EQ(err("get_collection_items", R"({"collectionId":")" + c + R"("})"),
            "Failed to get collection items: " + cause);

  run_sql(db(), "UPDATE collections SET updated_at = X'00' WHERE id = ?1", {c});
  EXPECT_EQ(err("list_collections"),
            "Failed to list collections: Invalid column type Blob at index: 5, name: updated_at");

  // Makes the item readable again. Without this the update below would stop at its read with
  // "Failed to get item" and never reach the refused write.
  run_sql(db(), "UPDATE collection_items SET created_at = 't' WHERE id = ?1", {made});
  fail_writes(db(), "collection_items", "UPDATE", "1", "frozen");
  fail_writes(db(), "collection_items", "DELETE", "1", "kept");
  fail_writes(db(), "collection_items", "INSERT", "1", "full");
  fail_writes(db(), "collections", "INSERT", "1", "no room");
  EXPECT_EQ(err("update_collection_item", update_args(made, "{}")), "Failed to update collection item: frozen");
  EXPECT_EQ(err("delete_collection_item", id_args("id", made)), "Failed to delete collection item: kept");
  // Here "kept" comes from the refused delete of the item's row, since this test sets no refusal
  // for deletes on collections. The test before covers the refusal at the collection's own row.
  EXPECT_EQ(err("delete_collection", id_args("id", c)), "Failed to delete collection: kept");
  EXPECT_EQ(err("create_collection_item", R"({"collectionId":")" + c + R"(","values":{}})"),
            "Failed to create collection item: full");
  EXPECT_EQ(err("create_collection", R"({"name":"x"})"), "Failed to create collection: no room");
}

}  // namespace
}  // namespace app
