#include "json/reader.h"

#include "json/parser.h"
#include "json/value_budget.h"

namespace json {

std::string Error::text() const {
  if (line == 0) return fault;
  return fault + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

namespace {

// Whether containers nest in the value at most `room` deep. The recursion
// goes no deeper than `room`.
bool nests_within(const Value& value, int room) {
  if (!value.is_array() && !value.is_object()) return true;
  if (room <= 0) return false;
  if (value.is_array()) {
    for (const Value& element : value.as_array()) {
      if (!nests_within(element, room - 1)) return false;
    }
    return true;
  }
  for (const auto& [key, member] : value.as_object()) {
    if (!nests_within(member, room - 1)) return false;
  }
  return true;
}

}  // namespace

bool readable_within(const Value& value, int enclosing) { return nests_within(value, kNestingLimit - enclosing); }

std::expected<Value, Error> parse(std::string_view text) { return parse_within(text, static_cast<std::size_t>(-1)); }

}  // namespace json
