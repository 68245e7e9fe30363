#include "library/library_books.h"

#include "base/format.h"
#include "library/library_cleaning.h"
#include "text/clock.h"
#include "text/whitespace.h"

namespace library {

ov::Outcome<LibraryBook> save_library_book(db::Database& database, const LibraryBook& book) {
  LibraryBook cleaned = clean_library_book(book);
  if (cleaned.id.empty()) return std::unexpected(std::string("A book needs an id."));
  // A creation time that holds anything but white space is kept exactly as sent.
  if (text::is_blank(cleaned.created_at)) cleaned.created_at = text::now_rfc3339();
  const std::string chapters = book_chapters_text(cleaned.chapters);

  // One statement: a book already stored gets the new texts and keeps its
  // creation time, and the answer carries the creation time that is stored.
  auto stored_created_at = database.locked([&](db::Connection& conn) {
    return conn.query_one(
        "INSERT INTO library_books (id, title, author, file_type, color, chapters, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) "
        "ON CONFLICT(id) DO UPDATE SET title = excluded.title, author = excluded.author, "
        "file_type = excluded.file_type, color = excluded.color, chapters = excluded.chapters "
        "RETURNING created_at",
        {cleaned.id, cleaned.title, cleaned.author, cleaned.file_type, cleaned.color, chapters, cleaned.created_at},
        [](const db::Row& row) { return row.text(0); });
  });
  if (!stored_created_at) return ov::prefixed_failure("Failed to add the book: ", stored_created_at.error());
  cleaned.created_at = std::move(*stored_created_at);
  return cleaned;
}

db::StorageResult<std::vector<LibraryBook>> list_library_books(db::Database& database) {
  const std::string sql = ov::format("SELECT {} FROM library_books ORDER BY created_at DESC, id", LIBRARY_BOOK_COLUMNS);
  return database.locked([&](db::Connection& conn) { return conn.query(sql, {}, map_library_book_row); });
}

ov::Outcome<bool> delete_library_book(db::Database& database, std::string_view id) {
  // Unlike a save, the delete trims only: NUL characters stay part of the id.
  const std::string_view trimmed = text::trim(id);
  if (trimmed.empty()) return std::unexpected(std::string("A book needs an id."));
  auto deleted = database.locked(
      [&](db::Connection& conn) { return conn.execute("DELETE FROM library_books WHERE id = ?1", {trimmed}); });
  if (!deleted) return ov::prefixed_failure("Failed to remove the book: ", deleted.error());
  return *deleted > 0;
}

}  // namespace library
