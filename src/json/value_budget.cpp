/*
 * Parses one whole JSON text with a parser that carries the limits, and fails too when anything
 * but white space follows the value.
 */
#include "json/value_budget.h"

namespace json {

std::expected<Value, Error> parse_within(std::string_view text, std::size_t max_values, std::size_t max_bytes) {
  detail::Parser parser(text, max_values, max_bytes);
  Value value;
  if (auto parsed = parser.parse_value(value); !parsed) return std::unexpected(std::move(parsed.error()));
  if (auto finished = parser.finish(); !finished) return std::unexpected(std::move(finished.error()));
  return value;
}

}  // namespace json
