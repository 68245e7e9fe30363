/*
 * Checks the cleaning rules on plain values, then saving, listing and deleting against a real
 * database. The database tests share a fixture with one helper that reads the stored ids back in
 * listing order. Most of them save records from book() and change only the field they are about.
 * Where a save succeeds, the answer and a later listing are compared with the same expected
 * record, so both the returned value and the stored row are covered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/library_books.h"
#include "library/library_cleaning.h"
#include "testing/failing_writes.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"
#include "text/clock.h"

namespace library {
namespace {

using Chapters = std::vector<LibraryChapter>;
using testing_support::fail_writes;
using testing_support::run_sql;

// These fields are already in cleaned form, so a save gives them back unchanged. The fixed
// creation time keeps the tests independent of the clock.
LibraryBook book(std::string id, std::string created_at = "2026-03-01T10:00:00+00:00") {
  return LibraryBook{std::move(id), "Title", "Author", "txt", "red", {{"One", "text", 0}}, std::move(created_at)};
}

TEST(CleanBookText, Cases) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // Texts with a NUL inside are built with an explicit length, because a plain literal would end
  // at its first NUL. In " \0 " the trim leaves one NUL, the removal then leaves nothing, and so
  // the fallback applies.
  const std::vector<Case> cases = {
      {"  Dune  ", "Dune"},           {"", "fallback"},
      {" \t\n", "fallback"},          {std::string("\0\0", 2), "fallback"},
      {std::string("a\0b", 3), "ab"}, {std::string("\0 Dune", 6), " Dune"},  // NULs go after the trim: the blank stays
      {std::string("x \0", 3), "x "}, {std::string(" \0 ", 3), "fallback"},
      {"in  side", "in  side"},
  };
  for (const auto& c : cases) EXPECT_EQ(clean_book_text(c.input, "fallback"), c.expected) << c.input;
}

TEST(CleanLibraryBook, DefaultsAndCase) {
  // The trim takes the outer blanks of the id and the removal then takes both NULs, which leaves
  // "id".
  LibraryBook raw{std::string(" \0id\0 ", 6),
                  "",
                  "   ",
                  "",
                  "  blue ",
                  {{"", " keep \n", 5}, {" Two ", "", -1}, {"", "", 9}},
                  " 2026 "};
  const LibraryBook cleaned = clean_library_book(raw);
  EXPECT_EQ(cleaned.id, "id");
  EXPECT_EQ(cleaned.title, "Untitled book");
  EXPECT_EQ(cleaned.author, "Unknown author");
  EXPECT_EQ(cleaned.file_type, "txt");
  EXPECT_EQ(cleaned.color, "blue");
  // A default title counts the position in the list and ignores `order`: the third chapter has
  // order 9 and still becomes "Chapter 3".
  EXPECT_EQ(cleaned.chapters, (Chapters{{"Chapter 1", " keep \n", 5}, {"Two", "", -1}, {"Chapter 3", "", 9}}));
  EXPECT_EQ(cleaned.created_at, " 2026 ");

  raw.file_type = "PDF ";
  EXPECT_EQ(clean_library_book(raw).file_type, "pdf");
  raw.file_type = "ÉPUB";
  EXPECT_EQ(clean_library_book(raw).file_type, "épub");  // full Unicode lower-casing
  raw.color = std::string("\0", 1);
  EXPECT_EQ(clean_library_book(raw).color, std::string("\0", 1));  // the colour keeps its NULs
}

// GoogleTest builds a new fixture object for each test, so each one works on its own `f` and ids
// may repeat between tests.
class Library : public ::testing::Test {
 protected:
  // Ids in listing order, so one comparison checks both which books exist and how they are sorted.
  std::vector<std::string> listed_ids() {
    auto books = list_library_books(*f);
    EXPECT_TRUE(books);
    std::vector<std::string> ids;
    for (const auto& b : *books) ids.push_back(b.id);
    return ids;
  }
  testing_support::FreshDatabase f;
};

TEST_F(Library, SaveStoresAndAnswersTheCleanedBook) {
  LibraryBook raw{"  b1 ", "", " Herbert ", "EPUB ", " ", {{"", "  body  ", 3}}, " given time "};
  auto saved = save_library_book(*f, raw);
  ASSERT_TRUE(saved) << saved.error();
  const LibraryBook expected{"b1",          "Untitled book", "Herbert", "epub", "", {{"Chapter 1", "  body  ", 3}},
                             " given time "};
  // The listing must equal the answer too, which also takes the chapters through their stored JSON
  // text and back.
  EXPECT_EQ(*saved, expected);
  auto books = list_library_books(*f);
  ASSERT_TRUE(books);
  EXPECT_EQ(*books, std::vector<LibraryBook>{expected});
}

TEST_F(Library, BlankCreationTimeTakesNow) {
  for (const std::string& blank : {std::string(""), std::string("  ")}) {
    // The ids become "b0" and "b2". With one shared id the second save would be an update and
    // would answer the first time again.
    const std::string id = "b" + std::to_string(blank.size());
    auto saved = save_library_book(*f, book(id, blank));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(text::parse_rfc3339(saved->created_at)) << saved->created_at;
    EXPECT_TRUE(saved->created_at.ends_with("+00:00"));
  }
}

TEST_F(Library, IdsThatAreBlank) {
  // A save removes NULs, so an id made only of NULs counts as blank. The delete does not remove
  // them, which is why its loop below uses white space only.
  for (const std::string& id : {std::string(""), std::string("  "), std::string("\0\0", 2), std::string(" \0 ", 3)}) {
    auto saved = save_library_book(*f, book(id));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "A book needs an id.");
  }
  EXPECT_TRUE(listed_ids().empty());
  for (const char* id : {"", " \t"}) {
    auto deleted = delete_library_book(*f, id);
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.error(), "A book needs an id.");
  }
}

TEST_F(Library, SavingAgainReplacesAllButTheCreationTime) {
  ASSERT_TRUE(save_library_book(*f, book("b", "2026-01-01T00:00:00+00:00")));
  // Every field but the id differs from the first save, so a column missing from the update would
  // show up here.
  LibraryBook second{
      "b", "New", "Other", "md", "green", {{"Two", "more", 1}, {"Three", "", 2}}, "2026-09-09T00:00:00+00:00"};
  auto saved = save_library_book(*f, second);
  ASSERT_TRUE(saved);
  // The answer carries the creation time that is stored, as the list does.
  second.created_at = "2026-01-01T00:00:00+00:00";
  EXPECT_EQ(*saved, second);
  auto books = list_library_books(*f);
  ASSERT_TRUE(books);
  EXPECT_EQ(*books, std::vector<LibraryBook>{second});

  // A blank time is filled with the present time before the statement runs, yet the conflict
  // branch leaves the stored time in place.
  auto blank_time = save_library_book(*f, book("b", ""));
  ASSERT_TRUE(blank_time);
  EXPECT_EQ(blank_time->created_at, "2026-01-01T00:00:00+00:00");
}

TEST_F(Library, ListOrder) {
  // Saved in neither time nor id order, so insertion order cannot pass for the right one. "m" goes
  // in before "b" with the same time and must come out after it.
  ASSERT_TRUE(save_library_book(*f, book("m", "2026-01-02T00:00:00+00:00")));
  ASSERT_TRUE(save_library_book(*f, book("z", "2026-05-01T00:00:00+00:00")));
  ASSERT_TRUE(save_library_book(*f, book("b", "2026-01-02T00:00:00+00:00")));
  ASSERT_TRUE(save_library_book(*f, book("a", "2025-12-31T00:00:00+00:00")));
  // Newest first as text; equal times by id.
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"z", "b", "m", "a"}));
}

TEST_F(Library, Delete) {
  ASSERT_TRUE(save_library_book(*f, book("b")));
  ASSERT_TRUE(save_library_book(*f, book("c")));
  EXPECT_EQ(delete_library_book(*f, "nope"), false);
  EXPECT_EQ(delete_library_book(*f, "  b\t"), true);  // trimmed
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"c"}));
  // Deleting a book that is already gone answers false and is not an error.
  EXPECT_EQ(delete_library_book(*f, "b"), false);
  // Unlike a save, the delete keeps NUL characters: "c\0" is not "c".
  EXPECT_EQ(delete_library_book(*f, std::string("c\0", 2)), false);
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"c"}));
}

TEST_F(Library, StorageFailures) {
  fail_writes(*f, "library_books", "INSERT", "1", "full");
  fail_writes(*f, "library_books", "DELETE", "1", "locked");
  auto saved = save_library_book(*f, book("b"));
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error(), "Failed to add the book: full");

  // The insert trigger has to go before a row can be added for the delete half; the delete trigger
  // stays in force.
  run_sql(*f,
          "DROP TRIGGER injected_INSERT_library_books; "
          "INSERT INTO library_books VALUES ('b', 'T', 'A', 'txt', '', '[]', 'c')");
  auto deleted = delete_library_book(*f, "b");
  ASSERT_FALSE(deleted);
  EXPECT_EQ(deleted.error(), "Failed to remove the book: locked");
  // The refused delete must leave the row where it was.
  EXPECT_EQ(listed_ids(), (std::vector<std::string>{"b"}));
}

}  // namespace
}  // namespace library
