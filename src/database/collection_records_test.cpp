/*
 * Tests how collection records are read from stored text and written as JSON. The first tests call
 * the property reader and the JSON writers directly on values held in memory. The row tests insert
 * rows by SQL and read them through Database, because that is how text the writers would not
 * produce gets into a column. Together they show that a damaged property list or item value falls
 * back to an empty list or null while the row itself still loads.
 */
#include "database/collection_records.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "json/list_writer.h"
#include "json/reader.h"
#include "json/writer.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace db {
namespace {

using Options = std::optional<std::vector<std::string>>;
using testing_support::run_sql;

TEST(CollectionProperties, ReadsTheObjectAndTheArrayForm) {
  struct Case {
    const char* text;
    std::vector<CollectionProperty> expect;
  };
  // Absent and null options both give no value, while [] gives a list that is present but empty.
  // Keys may come in any order, an unknown key such as "width" is skipped with all it contains,
  // and one list may mix objects and arrays.
  const Case cases[] = {
      {R"([])", {}},
      {R"([{"id":"a","name":"A","type":"text"}])", {{"a", "A", "text", std::nullopt}}},
      {R"([{"id":"a","name":"A","type":"text","options":null}])", {{"a", "A", "text", std::nullopt}}},
      {R"([{"type":"select","options":["x","y"],"name":"S","id":"s"}])", {{"s", "S", "select", Options{{"x", "y"}}}}},
      {R"([{"id":"a","name":"A","type":"select","options":[]}])",
       {{"a", "A", "select", Options(std::vector<std::string>{})}}},
      {R"([{"id":"a","name":"A","type":"text","width":{"deep":[1,2]}}])", {{"a", "A", "text", std::nullopt}}},
      {R"([["a","A","text",null]])", {{"a", "A", "text", std::nullopt}}},
      {R"([["s","S","select",["x"]],{"id":"b","name":"B","type":"date"}])",
       {{"s", "S", "select", Options{{"x"}}}, {"b", "B", "date", std::nullopt}}},
      {" [ [\"a\" , \"A\", \"text\", null] ]\n", {{"a", "A", "text", std::nullopt}}},
  };
  // The text is added to each message, so a failure names the case it came from.
  for (const auto& c : cases) {
    auto read = read_collection_properties(c.text);
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(*read, c.expect) << c.text;
  }
}

TEST(CollectionProperties, OneUnreadableElementMakesTheListUnreadable) {
  const char* cases[] = {
      R"({"id":"a","name":"A","type":"text"})",                          // not an array
      R"([{"id":"a","name":"A","type":"text"},{"id":"b","name":"B"}])",  // missing type
      R"([{"name":"A","type":"text"}])",                                 // missing id
      R"([{"id":1,"name":"A","type":"text"}])",                          // id not a string
      R"([{"id":"a","name":null,"type":"text"}])",                       // null name
      R"([{"id":"a","name":"A","type":"text","options":"x"}])",          // options not a list
      R"([{"id":"a","name":"A","type":"text","options":["x",2]}])",      // option not a string
      R"([{"id":"a","id":"b","name":"A","type":"text"}])",               // repeated key
      R"([["a","A","text"]])",                                           // three elements
      R"([["a","A","text",null,"extra"]])",                              // five elements
      R"([["a","A","text",{}]])",                                        // options an object
      R"(["a"])",                                                        // a string element
      R"([null])",
      R"([1])",
      R"([true])",
      R"([{"id":"a","name":"A","type":"text"}] x)",  // trailing characters
      R"([{"id":"a","name":"A","type":"te)",         // cut short
      "",
  };
  // A result with no value is expected, not a shortened list: in the second case the first element
  // is good, yet it is not returned alone.
  for (const char* text : cases) EXPECT_FALSE(read_collection_properties(text)) << text;
}

TEST(CollectionJson, PropertiesItemsAndCollections) {
  // The next two checks differ only in options: none is written as null, an empty list as []. The
  // key is present in both.
  EXPECT_EQ(json::record_text(CollectionProperty{"a", "A", "text", std::nullopt}),
            R"({"id":"a","name":"A","type":"text","options":null})");
  EXPECT_EQ(json::record_text(CollectionProperty{"a", "A", "select", Options(std::vector<std::string>{})}),
            R"({"id":"a","name":"A","type":"select","options":[]})");

  // The two times differ by a millisecond, so swapped fields would show. Times are plain strings
  // here and are written as they stand.
  Collection c{"c1",
               "Reading",
               std::nullopt,
               {{"a", "A", "text", std::nullopt}, {"s", "S", "select", Options{{"x", "y"}}}},
               "2026-01-01T00:00:00+00:00",
               "2026-01-01T00:00:00.001+00:00"};
  EXPECT_EQ(json::record_text(c),
            R"({"id":"c1","name":"Reading","description":null,"properties":[)"
            R"({"id":"a","name":"A","type":"text","options":null},)"
            R"({"id":"s","name":"S","type":"select","options":["x","y"]}],)"
            R"("created_at":"2026-01-01T00:00:00+00:00","updated_at":"2026-01-01T00:00:00.001+00:00"})");
  // The same record with its two variable parts turned round: the list becomes [] and the
  // description a string where null stood.
  c.properties.clear();
  c.description = "d";
  EXPECT_EQ(json::record_text(c),
            R"({"id":"c1","name":"Reading","description":"d","properties":[],)"
            R"("created_at":"2026-01-01T00:00:00+00:00","updated_at":"2026-01-01T00:00:00.001+00:00"})");

  // Keys are sorted at both levels, so "a" comes before "b" and "y" before "z", while array
  // elements keep their order. 1e2 is a float and is written as 100.0. 18446744073709551615 is
  // 2^64 - 1, the largest unsigned 64-bit integer, and stays exact.
  auto values = json::parse(R"({"b":{"z":1,"y":2.0},"a":[1e2,-3,18446744073709551615,0.1]})");
  ASSERT_TRUE(values);
  CollectionItem item{"i1", "c1", *values, "t1", "t2"};
  EXPECT_EQ(json::record_text(item),
            R"({"id":"i1","collection_id":"c1","values":{"a":[100.0,-3,18446744073709551615,0.1],)"
            R"("b":{"y":2.0,"z":1}},"created_at":"t1","updated_at":"t2"})");
  // Assigning nullptr makes the value JSON null; the "values" key is still written.
  item.values = nullptr;
  EXPECT_EQ(json::record_text(item),
            R"({"id":"i1","collection_id":"c1","values":null,"created_at":"t1","updated_at":"t2"})");
}

TEST(CollectionRow, UnreadablePropertiesReadAsEmpty) {
  // Three cases are valid JSON of the wrong shape: a bare object, an element without a type, and
  // an array of three fields where four are needed. The last is not JSON at all.
  const char* cases[] = {R"({"id":"a","name":"A","type":"text"})", R"([{"id":"a","name":"A"}])",
                         R"([["a","A","text"]])", "garbage"};
  for (const char* properties : cases) {
    // A new database for each case, so the listing holds just the one row under test.
    testing_support::FreshDatabase f;
    // Inserted by SQL because insert_collection builds this column from a property list and so
    // could not store these texts.
    run_sql(*f,
            "INSERT INTO collections (id, name, properties, created_at, updated_at) VALUES ('c', 'n', ?1, 't', 't')",
            {std::string_view(properties)});
    auto listed = f->list_collections();
    ASSERT_TRUE(listed) << properties;
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_TRUE(listed->front().properties.empty()) << properties;
  }
}

TEST(CollectionRow, ExtraPropertyMembersAreDroppedFromTheJson) {
  testing_support::FreshDatabase f;
  // The list mixes an object that has an unknown key with an element in array form. No description
  // is given, so that column reads as null.
  run_sql(*f,
          "INSERT INTO collections (id, name, properties, created_at, updated_at) VALUES "
          "('c', 'n', '[{\"id\":\"a\",\"name\":\"A\",\"type\":\"text\",\"hidden\":true},[\"b\",\"B\",\"date\",null]]', "
          "'t', 't')");
  auto listed = f->list_collections();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  // The record has no place for "hidden", so the key is lost on reading, and the element stored as
  // an array comes out as an object like the other.
  EXPECT_EQ(json::record_text(listed->front()),
            R"({"id":"c","name":"n","description":null,"properties":[)"
            R"({"id":"a","name":"A","type":"text","options":null},{"id":"b","name":"B","type":"date","options":null}],)"
            R"("created_at":"t","updated_at":"t"})");
}

TEST(CollectionItemRow, ValuesReadAsAnyJsonOrNull) {
  struct Case {
    const char* stored;
    const char* expect;
  };
  // The column must hold one whole JSON value. White space around it is accepted and is gone from
  // the output, but text cut short, or a second value as in "[1] 2", makes the result null and not
  // the part that could be read.
  const Case cases[] = {
      {R"({"a":1,"b":[true,null]})", R"({"a":1,"b":[true,null]})"},
      {R"({"a":1,"b":[tr)", "null"},
      {"42", "42"},
      {"-0.5", "-0.5"},
      {"\"text\"", "\"text\""},
      {" [1, 2]\n\t", "[1,2]"},
      {"[1] 2", "null"},
      {"", "null"},
  };
  for (const auto& c : cases) {
    testing_support::FreshDatabase f;
    // The collection has to exist before the item, or the foreign key on collection_id would
    // refuse the second insert.
    run_sql(*f, "INSERT INTO collections (id, name, created_at, updated_at) VALUES ('c', 'n', 't', 't')");
    run_sql(*f,
            "INSERT INTO collection_items (id, collection_id, item_values, created_at, updated_at) "
            "VALUES ('i', 'c', ?1, 't', 't')",
            {std::string_view(c.stored)});
    auto item = f->get_collection_item("i");
    // Checks both layers: the read succeeded, and a row was found. The first alone would also hold
    // for a missing item.
    ASSERT_TRUE(item && *item) << c.stored;
    EXPECT_EQ(json::to_text((*item)->values), c.expect) << c.stored;
  }
}

}  // namespace
}  // namespace db
