// How the texts of a library book are cleaned before it is stored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/library_records.h"

namespace library {

// White space trimmed at both ends, then every NUL removed (so white space
// that stood inside NULs at an end stays); `fallback` when nothing is left.
std::string clean_book_text(std::string_view text, std::string_view fallback);

// The cleaned record a save stores: the id trimmed and NUL-free, the defaults
// "Untitled book", "Unknown author" and "txt", the file type lower-cased
// first, the colour trimmed only. `created_at` is left as given.
LibraryBook clean_library_book(const LibraryBook& book);

}  // namespace library
