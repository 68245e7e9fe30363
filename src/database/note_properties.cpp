/*
 * Checks the properties given for a note and builds a cleaned copy, or returns the sentence that
 * refuses them. The object's size is tested first, then its entries one by one in byte order of
 * the received names, so the first entry that breaks a rule decides the answer. The input is left
 * unchanged: accepted entries go into a new object.
 */
#include "database/note_properties.h"

#include <array>

#include "base/format.h"
#include "base/outcome.h"
#include "text/case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace db {
namespace {

constexpr std::size_t kMaxProperties = 100;
constexpr std::size_t kMaxNameChars = 64;
constexpr std::size_t kMaxTextChars = 2000;
constexpr std::array<std::string_view, 4> kReservedNames = {"title", "tags", "created", "updated"};

bool is_reserved(std::string_view name) {
  // The whole lowered name is compared, so 'TITLE' is reserved but 'titles' is not.
  const std::string lower = text::to_lower(name);
  for (std::string_view reserved : kReservedNames) {
    if (lower == reserved) return true;
  }
  return false;
}

}  // namespace

ov::Outcome<json::Value> validate_properties(const json::Value& value) {
  if (!value.is_object()) return std::unexpected(std::string("Properties must be a JSON object."));
  const json::Object& entries = value.as_object();
  // Counts entries as received, so nulls and names that merge after trimming count too.
  if (entries.size() > kMaxProperties) {
    return std::unexpected(std::string("A note can have at most 100 properties."));
  }
  json::Object result;
  for (const auto& [raw_name, entry] : entries) {  // ascending byte order of the received names
    const std::string_view name = text::trim(raw_name);
    if (name.empty()) return std::unexpected(std::string("Property names cannot be empty."));
    if (text::count_scalars(name) > kMaxNameChars) {
      return std::unexpected(ov::format("Property name '{}' is too long (64 characters max).", name));
    }
    if (is_reserved(name)) return std::unexpected(ov::format("'{}' is reserved for the note itself.", name));
    switch (entry.kind()) {
      // The name checks have already run, so a null under a reserved name is still refused.
      case json::Kind::Null:
        continue;
      case json::Kind::String:
        if (text::count_scalars(entry.as_string()) > kMaxTextChars) {
          return std::unexpected(ov::format("Property '{}' is too long (2000 characters max).", name));
        }
        break;
      case json::Kind::Array:
      case json::Kind::Object:
        return std::unexpected(ov::format("Property '{}' must be text, a number or true/false.", name));
      default:
        break;  // true/false and numbers stay as they are
    }
    // Two received names that trim alike: the later one wins.
    result.insert_or_assign(std::string(name), entry);
  }
  return json::Value(std::move(result));
}

}  // namespace db
