/*
 * Tests creating, listing, updating and deleting collections and their items against a database
 * that each test gets for itself. The fixture's helpers create records through the functions under
 * test, then change single columns by SQL where a test needs a fixed time or a broken value.
 * Listing order depends on created_at, so the order tests overwrite that column instead of relying
 * on the clock. Several tests compare the raw column text as well as the mapped record, which
 * checks the writing and the reading separately.
 */
#include "database/collection_edits.h"

#include <gtest/gtest.h>

#include "json/list_writer.h"
#include "json/writer.h"
#include "testing/fresh_database.h"
#include "testing/json_text.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace db {
namespace {

using testing_support::count;
using testing_support::parsed;
using testing_support::run_sql;

class Collections : public ::testing::Test {
 protected:
  // A failed create is reported with EXPECT and yields an empty record, because gtest's ASSERT
  // macros return without a value and so cannot stand in a function that returns one.
  Collection collection(std::string name) {
    auto created = create_collection_record(*f, std::move(name), std::nullopt);
    EXPECT_TRUE(created) << created.error();
    return created.value_or(Collection{});
  }
  CollectionItem item(const std::string& collection_id, std::string_view values) {
    auto created = create_collection_item_record(*f, collection_id, parsed(values));
    EXPECT_TRUE(created) << created.error();
    return created.value_or(CollectionItem{});
  }
  // Table and column names are joined into the statement, since SQL parameters can stand only for
  // values; the id and the new value are bound. The write goes past the edit functions, so a test
  // can set up states they would not produce.
  void set(std::string_view table, std::string_view id, std::string_view column, std::string_view value) {
    run_sql(*f, std::string("UPDATE ") + std::string(table) + " SET " + std::string(column) + " = ?2 WHERE id = ?1",
            {id, value});
  }
  // The items' values as JSON text in listing order, so that one comparison checks number, order
  // and content.
  std::vector<std::string> item_values(const std::string& collection_id) {
    auto listed = f->list_collection_items(collection_id);
    EXPECT_TRUE(listed) << listed.error().text();
    std::vector<std::string> out;
    for (const auto& i : listed.value_or(std::vector<CollectionItem>{})) out.push_back(json::to_text(i.values));
    return out;
  }
  testing_support::FreshDatabase f;
};

// Written out by hand and not derived from default_collection_properties(), so a change to a name,
// the key order or the null options makes the test fail. It serves both for the record's JSON and
// for the stored column.
constexpr const char* kDefaultPropertiesJson =
    R"([{"id":"Title","name":"Title","type":"text","options":null},)"
    R"({"id":"Status","name":"Status","type":"select","options":["Not started","In progress","Done"]},)"
    R"({"id":"Date","name":"Date","type":"date","options":null},)"
    R"({"id":"Notes","name":"Notes","type":"text","options":null}])";

TEST_F(Collections, ANewCollectionHasTheFourDefaultProperties) {
  // Taken before the create, as the lower bound for both times of the new record.
  const auto before = text::now();
  auto created = create_collection_record(*f, "", std::nullopt);
  ASSERT_TRUE(created) << created.error();
  EXPECT_EQ(created->name, "");
  EXPECT_EQ(created->description, std::nullopt);
  // The text form of a UUID: 32 hex digits and four hyphens.
  EXPECT_EQ(created->id.size(), 36u);
  EXPECT_EQ(created->properties, default_collection_properties());
  auto created_at = text::parse_rfc3339(created->created_at);
  auto updated_at = text::parse_rfc3339(created->updated_at);
  ASSERT_TRUE(created_at && updated_at);
  EXPECT_GE(*created_at, before);
  EXPECT_GE(*updated_at, *created_at);
  EXPECT_EQ(json::record_text(*created),
            R"({"id":")" + created->id + R"(","name":"","description":null,"properties":)" + kDefaultPropertiesJson +
                R"(,"created_at":")" + created->created_at + R"(","updated_at":")" + created->updated_at + R"("})");

  // Stored as the same compact text, and read back equal.
  auto raw = f->locked([&](Connection& conn) {
    // The condition also shows that an absent description is stored as SQL NULL; with any text in
    // the column no row would match.
    return conn.query_one("SELECT properties FROM collections WHERE description IS NULL", {},
                          [](const Row& row) { return row.text(0); });
  });
  ASSERT_TRUE(raw);
  EXPECT_EQ(*raw, kDefaultPropertiesJson);
  auto listed = f->list_collections();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front(), *created);

  // The spaces around the name must survive: it is stored as given, without trimming.
  auto described = create_collection_record(*f, " Books ", "mine");
  ASSERT_TRUE(described);
  EXPECT_EQ(described->name, " Books ");
  EXPECT_EQ(described->description, "mine");
  EXPECT_NE(described->id, created->id);
}

TEST_F(Collections, ListsNewestFirst) {
  const Collection a = collection("a");
  const Collection b = collection("b");
  const Collection c = collection("c");
  set("collections", a.id, "created_at", "2026-01-02T00:00:00+00:00");
  set("collections", b.id, "created_at", "2026-01-01T00:00:00+00:00");
  set("collections", c.id, "created_at", "2026-01-03T00:00:00+00:00");
  // The times make c the newest and b the oldest. The expected order c, a, b is neither the order
  // of insertion nor its reverse, so only sorting by created_at can give it.
  auto listed = f->list_collections();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 3u);
  EXPECT_EQ((*listed)[0].name, "c");
  EXPECT_EQ((*listed)[1].name, "a");
  EXPECT_EQ((*listed)[2].name, "b");
}

TEST_F(Collections, ItemsKeepAnyJsonValueWithKeysInByteOrder) {
  const Collection c = collection("c");
  struct Case {
    const char* sent;
    const char* kept;
  };
  // Keys are sorted by byte: "Z" (0x5A) comes before "a" (0x61), and "é", whose UTF-8 form starts
  // with 0xC3, comes last. Of the repeated key "a" the later value, 3, is kept. Numbers written
  // with a fraction or an exponent stay floating point, so 2e0 becomes 2.0. 18446744073709551616
  // is 2^64, one more than an unsigned 64-bit integer can hold, and so becomes a float too.
  const Case cases[] = {
      {R"({"b":1,"a":2})", R"({"a":2,"b":1})"},
      {R"({"é":1,"z":{"y":[1.50,2e0,1e2]},"Z":true,"a":1,"a":3})",
       R"({"Z":true,"a":3,"z":{"y":[1.5,2.0,100.0]},"é":1})"},
      {"null", "null"},
      {"12", "12"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"18446744073709551616", "1.8446744073709552e19"},
      {R"([3,"x",false])", R"([3,"x",false])"},
      {R"("text")", R"("text")"},
  };
  for (const auto& k : cases) {
    const CollectionItem made = item(c.id, k.sent);
    EXPECT_EQ(json::to_text(made.values), k.kept) << k.sent;
    EXPECT_EQ(made.created_at, made.updated_at);
    EXPECT_EQ(made.collection_id, c.id);
    // The same text is expected in three places: the returned record, the raw column, and the item
    // read back.
    auto raw = f->locked([&](Connection& conn) {
      return conn.query_one("SELECT item_values FROM collection_items WHERE id = ?1", {made.id},
                            [](const Row& row) { return row.text(0); });
    });
    ASSERT_TRUE(raw);
    EXPECT_EQ(*raw, k.kept) << k.sent;
    auto back = f->get_collection_item(made.id);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ(json::to_text((*back)->values), k.kept) << k.sent;
  }
}

TEST_F(Collections, ItemsListNewestFirstAndOnlyTheirCollections) {
  const Collection c = collection("c");
  const Collection other = collection("other");
  const CollectionItem first = item(c.id, "1");
  const CollectionItem second = item(c.id, "2");
  const CollectionItem third = item(c.id, "3");
  item(other.id, "99");
  set("collection_items", first.id, "created_at", "2026-01-02T00:00:00+00:00");
  set("collection_items", second.id, "created_at", "2026-01-03T00:00:00+00:00");
  set("collection_items", third.id, "created_at", "2026-01-01T00:00:00+00:00");
  // The second item has the latest time and the third the earliest, which gives 2, 1, 3; the 99 of
  // the other collection must not appear.
  EXPECT_EQ(item_values(c.id), (std::vector<std::string>{"2", "1", "3"}));
  // An unknown collection lists as empty and is not an error.
  EXPECT_TRUE(item_values("no-such-collection").empty());
}

TEST_F(Collections, ItemForACollectionThatDoesNotExistFails) {
  auto created = create_collection_item_record(*f, "nowhere", parsed(R"({"a":1})"));
  ASSERT_FALSE(created);
  // The foreign key on collection_id refuses the insert, and the engine's own message follows the
  // prefix. The count below shows that no row was left behind.
  EXPECT_EQ(created.error(), "Failed to create collection item: FOREIGN KEY constraint failed");
  EXPECT_EQ(count(*f, "SELECT COUNT(*) FROM collection_items"), 0);
}

TEST_F(Collections, UpdateReplacesTheWholeValue) {
  const Collection c = collection("c");
  const CollectionItem made = item(c.id, R"({"b":2,"keep":{"x":1}})");
  set("collection_items", made.id, "updated_at", "2020-01-01T00:00:00+00:00");
  // The stored updated_at was just set to 2020, so the check against this time passes only if the
  // update wrote a new one.
  const auto before = text::now();
  ASSERT_TRUE(apply_collection_item_update(*f, made.id, parsed(R"({"a":1})")));
  auto after = f->get_collection_item(made.id);
  ASSERT_TRUE(after && *after);
  // The old keys "b" and "keep" are gone: the new value replaces the old one and is not merged
  // into it.
  EXPECT_EQ(json::to_text((*after)->values), R"({"a":1})");
  EXPECT_EQ((*after)->created_at, made.created_at);
  EXPECT_EQ((*after)->collection_id, c.id);
  auto updated_at = text::parse_rfc3339((*after)->updated_at);
  ASSERT_TRUE(updated_at);
  EXPECT_GE(*updated_at, before);

  // A default json::Value is JSON null. It is stored like any other value and does not mean "leave
  // unchanged".
  ASSERT_TRUE(apply_collection_item_update(*f, made.id, json::Value()));
  EXPECT_EQ(item_values(c.id), (std::vector<std::string>{"null"}));
}

TEST_F(Collections, UpdateMendsUnreadableValues) {
  const Collection c = collection("c");
  const CollectionItem made = item(c.id, "{}");
  set("collection_items", made.id, "item_values", "{broken");
  // Broken text reads as null instead of failing the listing. For the same reason the read inside
  // apply_collection_item_update succeeds, and the item can be overwritten.
  EXPECT_EQ(item_values(c.id), (std::vector<std::string>{"null"}));
  ASSERT_TRUE(apply_collection_item_update(*f, made.id, parsed("[1]")));
  EXPECT_EQ(item_values(c.id), (std::vector<std::string>{"[1]"}));
}

TEST_F(Collections, DeletingACollectionTakesItsItems) {
  const Collection c = collection("c");
  const Collection other = collection("other");
  item(c.id, "1");
  item(c.id, "2");
  item(other.id, "3");
  ASSERT_TRUE(f->delete_collection(c.id));
  EXPECT_TRUE(item_values(c.id).empty());
  EXPECT_EQ(item_values(other.id), (std::vector<std::string>{"3"}));
  auto listed = f->list_collections();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ(listed->front().id, other.id);
  // Deleting an id that names nothing succeeds, since a DELETE that matches no row is not an SQL
  // error.
  EXPECT_TRUE(f->delete_collection("never-was"));
}

TEST_F(Collections, DeletingItems) {
  const Collection c = collection("c");
  const CollectionItem one = item(c.id, "1");
  item(c.id, "2");
  ASSERT_TRUE(f->delete_collection_item(one.id));
  EXPECT_EQ(item_values(c.id), (std::vector<std::string>{"2"}));
  EXPECT_TRUE(f->delete_collection_item("never-was"));
}

}  // namespace
}  // namespace db
