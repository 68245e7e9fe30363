// Bodies of the reading library's commands; each error is the final message.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "database/library/library_records.h"

namespace db {

// add_library_book: the cleaned book as stored; the operation's message as is.
ov::Outcome<LibraryBook> add_library_book(Database& database, const LibraryBook& book);

// list_library_books: newest `created_at` first, equal ones by id;
// "Failed to load the library: " + the storage error.
ov::Outcome<std::vector<LibraryBook>> list_library_books(Database& database);

// delete_library_book: whether a book was removed; the operation's message as is.
ov::Outcome<bool> delete_library_book(Database& database, std::string_view id);

}  // namespace db
