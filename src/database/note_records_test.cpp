/*
 * Checks how stored rows become records and JSON, including rows the store's own writers would not
 * produce. Such rows are inserted with plain SQL and read back through the database's usual calls.
 * The tests also fix the exact error texts of the storage layer and the key order of the JSON
 * forms.
 */
#include "database/note_records.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "json/list_writer.h"
#include "json/writer.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace db {
namespace {

using testing_support::FreshDatabase;
using testing_support::run_sql;

// Inserts a note row with raw column texts, bypassing the store's writers.
void insert_raw_document(Database& database, std::string_view id, const Param& tags, const Param& properties,
                         const Param& aliases, std::int64_t favorite = 0) {
  auto done = database.locked([&](Connection& conn) {
    // The placeholders are numbered by argument, not by column: is_favorite comes before
    // properties in the column list but takes ?5, the last argument.
    return conn.run(
        "INSERT INTO documents (id, title, content, tags, created_at, updated_at, is_favorite, properties, aliases) "
        "VALUES (?1, 'T', '', ?2, 't0', 't1', ?5, ?3, ?4)",
        {id, tags, properties, aliases, favorite});
  });
  // A failed ASSERT leaves only this helper; the calling test runs on.
  ASSERT_TRUE(done) << done.error().message;
}

// The result has two levels: the outer one fails when the read fails, the inner one is empty when
// no note has the id. Either case fails the test and gives an empty text.
std::string document_json(Database& database, std::string_view id) {
  auto found = database.get_document(id);
  EXPECT_TRUE(found && *found) << (found ? "none" : found.error().message);
  return found && *found ? json::record_text(**found) : "";
}

// Each bad column falls back by itself and the note is still read. A list is kept whole or dropped
// whole: ["a",1] gives [], not ["a"].
TEST(DocumentRecord, JsonColumnsReadLeniently) {
  struct Case {
    const char* name;
    std::string_view tags;
    std::string_view properties;
    std::string_view aliases;
    const char* expected_tags;
    const char* expected_properties;
    const char* expected_aliases;
  };
  const Case cases[] = {
      {"valid", R"(["a","b"])", R"({"z":1,"a":[true]})", R"(["x"])", R"(["a","b"])", R"({"a":[true],"z":1})",
       R"(["x"])"},
      {"tags not json", "not json", "{}", "[]", "[]", "{}", "[]"},
      {"tags with a number drop the whole list", R"(["a",1])", "{}", "[]", "[]", "{}", "[]"},
      {"tags with trailing text", R"(["a"] x)", "{}", "[]", "[]", "{}", "[]"},
      {"properties may be any value", "[]", "[1,2]", "[]", "[]", "[1,2]", "[]"},
      {"properties unterminated", "[]", R"({"a":1)", "[]", "[]", "{}", "[]"},
      {"aliases not a list", "[]", "{}", R"({"a":1})", "[]", "{}", "[]"},
  };
  for (const auto& c : cases) {
    // A new database for each case lets them all use the id "d".
    FreshDatabase f;
    insert_raw_document(*f, "d", c.tags, c.properties, c.aliases);
    auto found = f->get_document("d").value();
    ASSERT_TRUE(found) << c.name;
    // The lists are written back as JSON so that they compare with the expected texts in the
    // table.
    std::string tags, aliases;
    json::write_string_list(tags, found->tags);
    json::write_string_list(aliases, found->aliases);
    EXPECT_EQ(tags, c.expected_tags) << c.name;
    EXPECT_EQ(json::to_text(found->properties), c.expected_properties) << c.name;
    EXPECT_EQ(aliases, c.expected_aliases) << c.name;
  }
}

TEST(DocumentRecord, NullPropertiesAndAliasesFallBackButNullTagsFail) {
  FreshDatabase f;
  // The columns are NOT NULL in a new file; an older file may lack that rule.
  run_sql(
      *f,
      "PRAGMA writable_schema = ON;"
      "UPDATE sqlite_master SET sql = replace(replace(sql, 'tags TEXT NOT NULL', 'tags TEXT'), "
      "'TEXT NOT NULL DEFAULT ''{}''', 'TEXT DEFAULT ''{}''') WHERE name = 'documents';"
      "UPDATE sqlite_master SET sql = replace(sql, 'aliases TEXT NOT NULL', 'aliases TEXT') WHERE name = 'documents';"
      "PRAGMA writable_schema = OFF;");
  // An open connection goes on using the schema it has already parsed, so the database is closed
  // and opened again for the edited table definition to take effect.
  f.db.reset();
  auto reopened = Database::open(f.dir.path());
  ASSERT_TRUE(reopened);
  f.db = std::move(*reopened);
  insert_raw_document(*f, "d", "[]", nullptr, nullptr, 2);
  auto found = f->get_document("d").value();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->properties, json::Value(json::Object{}));
  EXPECT_TRUE(found->aliases.empty());
  EXPECT_TRUE(found->is_favorite);  // any non-zero value

  // One note with NULL tags makes the whole list fail, although "d" is readable. Index 4 is the
  // place of tags in DOCUMENT_COLUMNS.
  insert_raw_document(*f, "e", nullptr, "{}", "[]");
  auto listed = f->list_documents(std::nullopt);
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error().message, "Invalid column type Null at index: 4, name: tags");
  std::string written;
  // The streaming writer must report the same error as the list that builds records.
  auto streamed = f->write_documents_json(written, std::nullopt);
  ASSERT_FALSE(streamed);
  EXPECT_EQ(streamed.error().message, listed.error().message);
}

TEST(DocumentRecord, StorageLayerTexts) {
  FreshDatabase f;
  // 3000000000 is above 2147483647, the largest signed 32-bit integer, so the flag is refused and
  // not taken as true.
  insert_raw_document(*f, "d", "[]", "{}", "[]", 3000000000);
  auto big = f->get_document("d");
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error().message, "Integer 3000000000 out of range");

  auto bad_utf8 = f->locked([](Connection& c) {
    // In the first text, 0x61 is a whole character and e2 82 starts a three-byte one that is cut
    // short, hence "incomplete" from index 1. In the second, 0xff can never occur in UTF-8, hence
    // "invalid" at index 1.
    return c.query_one("SELECT CAST(x'61e282' AS TEXT), CAST(x'41ff42' AS TEXT)", {},
                       [](const Row& row) -> StorageResult<std::string> {
                         // Column 1 is checked inside the callback, because only the error the
                         // callback returns, that of column 0, reaches the caller.
                         auto second = row.text(1);
                         EXPECT_FALSE(second);
                         if (!second) {
                           EXPECT_EQ(second.error().message,
                                     "Conversion error from type Text at index: 1, invalid utf-8 sequence of 1 "
                                     "bytes from index 1");
                         }
                         return row.text(0);
                       });
  });
  ASSERT_FALSE(bad_utf8);
  EXPECT_EQ(bad_utf8.error().message,
            "Conversion error from type Text at index: 0, incomplete utf-8 byte sequence from index 1");

  // WHERE 0 matches nothing, so there is no row to map and the error comes from the query itself.
  auto none = f->locked(
      [](Connection& c) { return c.query_one("SELECT 1 WHERE 0", {}, [](const Row& row) { return row.int64(0); }); });
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message, "Query returned no rows");

  // A number is not converted to text. The alias supplies the column name that the message shows.
  auto real_as_text = f->locked(
      [](Connection& c) { return c.query_one("SELECT 1.5 AS score", {}, [](const Row& row) { return row.text(0); }); });
  ASSERT_FALSE(real_as_text);
  EXPECT_EQ(real_as_text.error().message, "Invalid column type Real at index: 0, name: score");
}

TEST(DocumentRecord, JsonFormHasEveryKeyInOrder) {
  FreshDatabase f;
  // The quote in the title shows the escaping, and the optional fields left unset must appear as
  // null.
  Document d{.id = "n1", .title = "Ti\"tle", .content = "", .tags = {"x"}, .created_at = "c", .updated_at = "u"};
  ASSERT_TRUE(f->insert_document(d));
  EXPECT_EQ(document_json(*f, "n1"),
            R"({"id":"n1","title":"Ti\"tle","content":"","folder_id":null,"tags":["x"],"created_at":"c",)"
            R"("updated_at":"u","template_id":null,"is_favorite":false,"is_daily":false,"deleted_at":null,)"
            R"("properties":{},"aliases":[]})");
}

TEST(BlockRecord, UnreadablePropsReadAsNullAndJsonFormShowsIt) {
  FreshDatabase f;
  ASSERT_TRUE(f->insert_document({.id = "n", .title = "T", .created_at = "c", .updated_at = "u"}));
  // The props text {"a": breaks off before its value, so it cannot be parsed. The unnamed
  // parent_id is left NULL.
  run_sql(*f,
          "INSERT INTO blocks (id, document_id, block_type, content, position, props) "
          "VALUES ('b', 'n', 'text', 'hi', 0, '{\"a\":')");
  auto block = f->get_block("b").value();
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->props.is_null());
  EXPECT_EQ(
      json::record_text(*block),
      R"({"id":"b","document_id":"n","block_type":"text","content":"hi","position":0,"parent_id":null,"props":null})");
}

}  // namespace
}  // namespace db
