// The text of JSON columns. Writing: the compact text of a value, refused
// when it would nest too deeply to be read back wherever the store keeps it.
// Reading, leniently: unreadable text gives the column's fallback instead of
// failing the row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/storage_error.h"
#include "json/value.h"

namespace db {

// How many containers of stored JSON text stand around a block's props at
// the deepest: a version keeps a note's blocks as a list of block objects.
// A note's properties and an item's values stand at the top of their texts.
inline constexpr int kBlockPropsEnclosing = 2;

// Nothing, or a StorageError ("JSON nested more than 126 levels deep cannot
// be stored") when the value, inside `enclosing` containers, would nest
// deeper than the JSON reader reads back.
StorageResult<void> check_storable(const json::Value& value, int enclosing);
// The compact JSON text of a value to store, after that check.
StorageResult<std::string> storable_text(const json::Value& value, int enclosing = 0);

// A JSON list of texts; anything else (not JSON, not a list, a non-text
// element, trailing characters) gives none.
std::optional<std::vector<std::string>> read_string_list(std::string_view text);
std::vector<std::string> string_list_or_empty(std::string_view text);
// Any JSON value; text that is not one value gives `fallback`.
json::Value json_value_or(std::string_view text, json::Value fallback);

}  // namespace db
