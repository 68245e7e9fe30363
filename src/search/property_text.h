// Note properties as searchable text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace search {

// A text as it is, a number as the JSON writer writes it, true or false; none
// for null, lists and objects.
std::optional<std::string> property_value_text(const json::Value& value);

// One text per entry in ascending byte order of the keys: the key, a blank and
// the value's text (nothing after the blank when the value has none). Empty
// when `properties` is not an object.
std::vector<std::string> property_entries_as_text(const json::Value& properties);

// The entries joined by line feeds, lower-cased: the property text that
// scoring and the excluded-word test look into.
std::string lowered_property_text(const json::Value& properties);

}  // namespace search
