/*
 * Turns a note's properties into text in three steps, each built on the one before: a value to its
 * text, an entry to key and value, and all entries to one lower-cased string.
 */
#include "search/property_text.h"

#include "json/writer.h"
#include "text/lower_case.h"

namespace search {

std::optional<std::string> property_value_text(const json::Value& value) {
  switch (value.kind()) {
    case json::Kind::String:
      return value.as_string();
    case json::Kind::Bool:
      return std::string(value.as_bool() ? "true" : "false");
    case json::Kind::UInt:
    case json::Kind::Int:
    case json::Kind::Float:
      return json::to_text(value);
    case json::Kind::Null:
    case json::Kind::Array:
    case json::Kind::Object:
      break;
  }
  return std::nullopt;
}

std::vector<std::string> property_entries_as_text(const json::Value& properties) {
  std::vector<std::string> entries;
  if (!properties.is_object()) return entries;
  for (const auto& [key, value] : properties.as_object()) {
    // The blank is added before the value is known, so an entry is never empty, even with an empty
    // key.
    std::string entry = key + " ";
    if (auto text = property_value_text(value)) entry += *text;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string lowered_property_text(const json::Value& properties) {
  std::string joined;
  for (const std::string& entry : property_entries_as_text(properties)) {
    // As no entry is empty, `joined` is empty only before the first one, so no line feed is lost.
    if (!joined.empty()) joined.push_back('\n');
    joined += entry;
  }
  return text::lower_case(joined);
}

}  // namespace search
