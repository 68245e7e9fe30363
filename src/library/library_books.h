// The reading library's store: save (insert or replace) a book, list the
// books newest first, delete one.
#pragma once

#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"
#include "library/library_records.h"

namespace library {

// Inserts the cleaned book, or replaces the texts and chapters of the book
// stored with that id (its creation time stays); answers the cleaned book
// with the stored creation time, or a message.
ov::Outcome<LibraryBook> save_library_book(db::Database& database, const LibraryBook& book);
// All books, newest `created_at` first, equal ones by id.
db::StorageResult<std::vector<LibraryBook>> list_library_books(db::Database& database);
// Whether a book had the trimmed id, or a message.
ov::Outcome<bool> delete_library_book(db::Database& database, std::string_view id);

}  // namespace library
