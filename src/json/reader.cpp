#include "json/reader.h"

#include "json/parser.h"

namespace json {

std::string Error::text() const {
  if (line == 0) return fault;
  return fault + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

std::expected<Value, Error> parse(std::string_view text) {
  detail::Parser parser(text);
  Value value;
  if (auto parsed = parser.parse_value(value); !parsed) return std::unexpected(std::move(parsed.error()));
  if (auto finished = parser.finish(); !finished) return std::unexpected(std::move(finished.error()));
  return value;
}

}  // namespace json
