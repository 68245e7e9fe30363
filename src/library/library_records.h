// The reading library's records: a book (`LibraryBook`) and its chapters
// (`LibraryChapter`), their JSON form, the row mapping of the list query and
// the reading of the stored chapters text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/row.h"

namespace library {

struct LibraryChapter {
  std::string title;
  std::string content;
  // Kept for the front-end; the back-end stores it and does not use it.
  std::int64_t order = 0;

  bool operator==(const LibraryChapter&) const = default;
};

struct LibraryBook {
  std::string id;
  std::string title;
  std::string author;
  std::string file_type;
  std::string color;
  std::vector<LibraryChapter> chapters;
  std::string created_at;

  bool operator==(const LibraryBook&) const = default;
};

// The columns of the list query, in mapping order.
inline constexpr std::string_view LIBRARY_BOOK_COLUMNS = "id, title, author, file_type, color, chapters, created_at";

void write_json(std::string& out, const LibraryChapter& chapter);
void write_json(std::string& out, const LibraryBook& book);

// The chapters as the `chapters` column holds them: one compact JSON array.
std::string book_chapters_text(const std::vector<LibraryChapter>& chapters);

// The stored chapters text read back: one JSON array of chapters, white space
// around it allowed. Anything unreadable anywhere gives no chapters at all.
std::vector<LibraryChapter> parse_book_chapters(std::string_view text);

// A row of LIBRARY_BOOK_COLUMNS; a column that does not hold text fails.
db::StorageResult<LibraryBook> map_library_book_row(const db::Row& row);

}  // namespace library
