// How the texts of a library book are cleaned before it is stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/library/library_records.h"

namespace db {

// White space trimmed at both ends, then every NUL removed (so white space
// that stood inside NULs at an end stays); `fallback` when nothing is left.
std::string clean_book_text(std::string_view text, std::string_view fallback);

// Each chapter's title cleaned, "Chapter n" (1-based position in the list)
// when empty; content and order exactly as given.
std::vector<LibraryChapter> clean_book_chapters(const std::vector<LibraryChapter>& chapters);

// The cleaned record a save stores: the id trimmed and NUL-free, the defaults
// "Untitled book", "Unknown author" and "txt", the file type lower-cased
// first, the colour trimmed only. `created_at` is left as given.
LibraryBook clean_library_book(const LibraryBook& book);

// Text without its NUL characters.
std::string without_nul(std::string_view text);

}  // namespace db
