// Reading the library records from JSON. A book: an object with all seven
// keys, or an array of exactly seven values in field order; texts must be
// strings and "chapters" an array of chapters. A chapter: "title" and
// "content" required, "order" optional (0) but, when given, a whole number in
// the signed 64-bit range; or an array of two or three values.
#pragma once

#include <type_traits>

#include "library/library_records.h"
#include "json/record_reader.h"

namespace library {

const json::Record<LibraryChapter>& json_record(std::type_identity<LibraryChapter>);
const json::Record<LibraryBook>& json_record(std::type_identity<LibraryBook>);

// The `book` argument of add_library_book, or the reader's fault.
json::Result<LibraryBook> read_library_book(const json::Value& value);

}  // namespace library
