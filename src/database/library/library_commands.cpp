/*
 * Puts the library commands on top of the database's own operations. Saving and deleting pass
 * their outcome through unchanged, while listing turns a storage error into message text.
 */
#include "database/library/library_commands.h"

#include "base/outcome.h"

namespace db {

ov::Outcome<LibraryBook> add_library_book(Database& database, const LibraryBook& book) {
  return database.save_library_book(book);
}

ov::Outcome<std::vector<LibraryBook>> list_library_books(Database& database) {
  auto books = database.list_library_books();
  if (!books) return ov::prefixed_failure("Failed to load the library: ", books.error());
  return std::move(*books);
}

ov::Outcome<bool> delete_library_book(Database& database, std::string_view id) {
  return database.delete_library_book(id);
}

}  // namespace db
