/*
 * Checks the JSON form of the library records in both directions and the mapping of stored rows.
 * Writing is compared as whole text; reading is tested with tables of inputs, first for the
 * lenient chapters column, then for the strict book argument and its fault messages. The last
 * tests put rows in with plain SQL, since a save would not store the damaged values they need.
 */
#include "library/library_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "library/library_books.h"
#include "library/library_record_readers.h"
#include "json/list_writer.h"
#include "testing/fresh_database.h"
#include "testing/json_text.h"
#include "testing/sql.h"

namespace library {
namespace {

using Chapters = std::vector<LibraryChapter>;
using testing_support::parsed;
using testing_support::run_sql;

TEST(LibraryRecordsJson, FieldOrder) {
  const LibraryBook book{
      "b1", "Title", "Author", "txt", "", {{"One", "text\n", -3}, {"Two", "", 0}}, "2026-01-01T00:00:00+00:00"};
  // Comparing the whole text pins the key order, the compact form and the escaping: the newline in
  // the content has to come out as a backslash and an "n".
  EXPECT_EQ(json::record_text(book),
            R"({"id":"b1","title":"Title","author":"Author","file_type":"txt","color":"","chapters":)"
            R"([{"title":"One","content":"text\n","order":-3},{"title":"Two","content":"","order":0}],)"
            R"("created_at":"2026-01-01T00:00:00+00:00"})");
  EXPECT_EQ(book_chapters_text({}), "[]");
  EXPECT_EQ(json::list_text(std::vector<LibraryBook>{}), "[]");
}

TEST(ParseBookChapters, AllOrNothing) {
  struct Case {
    std::string text;
    Chapters expected;
  };
  // The largest `order` is 9223372036854775807, and one more drops the list. INT64_MIN is spelled
  // as a macro because 9223372036854775808, without its sign, does not fit a signed 64-bit
  // literal. Leaving `order` out gives 0, but null is refused, and so is 2.0 although its value is
  // whole.
  const std::vector<Case> cases = {
      {"[]", {}},
      {" \t\r\n[]\n ", {}},
      {R"([{"title":"A","content":"x"}])", {{"A", "x", 0}}},
      {R"([{"title":"A","content":"x","order":-7,"extra":[1,{"k":null}]}])", {{"A", "x", -7}}},
      {R"([["A","x"],["B","y",9223372036854775807]])", {{"A", "x", 0}, {"B", "y", 9223372036854775807}}},
      {R"([{"title":"A","content":"x","order":-9223372036854775808}])", {{"A", "x", INT64_MIN}}},
      // Anything unreadable drops every chapter.
      {"not json", {}},
      {"", {}},
      {"{}", {}},
      {R"([{"title":"A","content":"x"},{"title":"B"}])", {}},
      {R"([{"title":"A","content":"x","order":2.5}])", {}},
      {R"([{"title":"A","content":"x","order":2.0}])", {}},
      {R"([{"title":"A","content":"x","order":9223372036854775808}])", {}},
      {R"([{"title":"A","content":"x","order":null}])", {}},
      {R"([{"title":"A","content":"x","order":"1"}])", {}},
      {R"([{"title":"A","content":"x","title":"B"}])", {}},  // a repeated key
      {R"([{"title":"A","content":"x"}] [])", {}},           // something after the array
      {R"([{"title":"A","content":"x"}],)", {}},
      {R"([["A"]])", {}},
      {R"([["A","x",1,2]])", {}},
      {R"([{"title":null,"content":"x"}])", {}},
  };
  // An unreadable text and a real empty list give the same result here, so the rows that expect no
  // chapters cannot tell the two apart.
  for (const auto& c : cases) EXPECT_EQ(parse_book_chapters(c.text), c.expected) << c.text;
}

TEST(ReadLibraryBook, Forms) {
  // One chapter as an object without `order` and one as an array with it, to show that both forms
  // may stand in the same list.
  const std::string chapters = R"([{"title":"A","content":"x"},["B","y",2]])";
  // The file type stays "EPUB" and the creation time stays empty, because reading does no
  // cleaning.
  const LibraryBook full{"b", "T", "W", "EPUB", "red", {{"A", "x", 0}, {"B", "y", 2}}, ""};
  struct Case {
    std::string text;
    bool ok;
  };
  // An unknown key such as "more" is ignored. A missing key, a null and chapters sent as a string
  // are each refused, and so are arrays of six or eight values.
  const std::vector<Case> cases = {
      {R"({"id":"b","title":"T","author":"W","file_type":"EPUB","color":"red","chapters":)" + chapters +
           R"(,"created_at":"","more":1})",
       true},
      {R"(["b","T","W","EPUB","red",)" + chapters + R"(,""])", true},
      {R"({"id":"b","title":"T","author":"W","file_type":"EPUB","color":"red","chapters":[]})", false},
      {R"({"id":"b","title":"T","author":"W","file_type":"EPUB","color":null,"chapters":[],"created_at":""})", false},
      {R"({"id":"b","title":"T","author":"W","file_type":"EPUB","color":"","chapters":[{"title":"A"}],"created_at":""})",
       false},
      {R"({"id":"b","title":"T","author":"W","file_type":"EPUB","color":"","chapters":"[]","created_at":""})", false},
      {R"(["b","T","W","EPUB","red",[]])", false},
      {R"(["b","T","W","EPUB","red",[],"",""])", false},
      {R"("b")", false},
      {"null", false},
  };
  for (const auto& c : cases) {
    auto book = read_library_book(parsed(c.text));
    ASSERT_EQ(book.has_value(), c.ok) << c.text;
    // A refused input holds no book to compare.
    if (c.ok) {
      EXPECT_EQ(*book, full) << c.text;
    }
  }
}

TEST(ReadLibraryBook, FaultTexts) {
  struct Case {
    std::string text;
    std::string fault;
  };
  // The two length faults are worded differently: an array that is too short names the expected
  // count of 7, while one that is too long gives only its own length, 8 for the book and 4 for the
  // chapter.
  const std::vector<Case> cases = {
      {R"({"id":"b","title":"T","author":"W","file_type":"t","color":"","chapters":[]})", "missing field `created_at`"},
      {R"({"id":"b","title":"T","author":"W","file_type":"t","color":null,"chapters":[],"created_at":""})",
       "invalid type: null, expected a string"},
      {R"(["b","T","W","t","",[{"title":"A","content":"x","order":2.5}],""])",
       "invalid type: floating point `2.5`, expected i64"},
      {R"(["b"])", "invalid length 1, expected struct LibraryBook with 7 elements"},
      // Too many values in an array form.
      {R"(["b","T","W","t","",[],"",8])", "invalid length 8, expected fewer elements in array"},
      {R"(["b","T","W","t","",[["A","x",1,4]],""])", "invalid length 4, expected fewer elements in array"},
      {"5", "invalid type: integer `5`, expected struct LibraryBook"},
  };
  for (const auto& c : cases) {
    auto book = read_library_book(parsed(c.text));
    ASSERT_FALSE(book) << c.text;
    EXPECT_EQ(book.error().fault, c.fault) << c.text;
  }
}

class LibraryRows : public ::testing::Test {
 protected:
  db::StorageResult<std::vector<LibraryBook>> list() { return list_library_books(*f); }
  testing_support::FreshDatabase f;
};

TEST_F(LibraryRows, ChaptersThatCannotBeReadListAsNone) {
  // This text is valid JSON, but its chapter lacks "content"; the next row is not JSON at all.
  // Both rows have the creation time 'c', so the id decides that "b" is listed before "d".
  run_sql(*f, "INSERT INTO library_books VALUES ('b', 'T', 'A', 'txt', '', '[{\"title\":\"x\"}]', 'c')");
  run_sql(*f, "INSERT INTO library_books VALUES ('d', 'T', 'A', 'txt', '', 'not json', 'c')");
  auto books = list();
  ASSERT_TRUE(books);
  EXPECT_EQ(*books,
            (std::vector<LibraryBook>{{"b", "T", "A", "txt", "", {}, "c"}, {"d", "T", "A", "txt", "", {}, "c"}}));
}

TEST_F(LibraryRows, AColumnThatHoldsNoTextFailsTheList) {
  // The chapters column is read first.
  run_sql(*f, "INSERT INTO library_books VALUES ('b', 'T', 'A', 'txt', '', '[]', 'c')");
  // X'00' is a blob. The row before it is fine, yet one bad row makes the whole list fail instead
  // of being left out.
  run_sql(*f, "INSERT INTO library_books VALUES ('d', 'T', 'A', 'txt', '', X'00', 'c')");
  auto books = list();
  ASSERT_FALSE(books);
  // The index counts from 0, so 5 is the sixth column.
  EXPECT_EQ(books.error().text(), "Invalid column type Blob at index: 5, name: chapters");
}

}  // namespace
}  // namespace library
