#include "database/library/library_commands.h"

namespace db {

std::expected<LibraryBook, std::string> add_library_book(Database& database, const LibraryBook& book) {
  return database.save_library_book(book);
}

std::expected<std::vector<LibraryBook>, std::string> list_library_books(Database& database) {
  auto books = database.list_library_books();
  if (!books) return std::unexpected("Failed to load the library: " + books.error().text());
  return std::move(*books);
}

std::expected<bool, std::string> delete_library_book(Database& database, std::string_view id) {
  return database.delete_library_book(id);
}

}  // namespace db
