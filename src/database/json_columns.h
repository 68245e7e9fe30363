// Lenient readers of JSON columns: unreadable text gives the column's fallback
// instead of failing the row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace db {

// A JSON list of texts; anything else (not JSON, not a list, a non-text
// element, trailing characters) gives none.
std::optional<std::vector<std::string>> read_string_list(std::string_view text);
std::vector<std::string> string_list_or_empty(std::string_view text);
// Any JSON value; text that is not one value gives `fallback`.
json::Value json_value_or(std::string_view text, json::Value fallback);

}  // namespace db
