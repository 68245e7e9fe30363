#include "database/core/json_columns.h"

#include "base/format.h"
#include "json/reader.h"
#include "json/writer.h"

namespace db {

StorageResult<void> check_storable(const json::Value& value, int enclosing) {
  if (json::readable_within(value, enclosing)) return {};
  return storage_failure(
      ov::format("JSON nested more than {} levels deep cannot be stored", json::kNestingLimit - enclosing));
}

StorageResult<std::string> storable_text(const json::Value& value, int enclosing) {
  if (auto checked = check_storable(value, enclosing); !checked) return std::unexpected(std::move(checked.error()));
  return json::to_text(value);
}

namespace {

// A list of texts written compactly, with no escape and no control character
// in any text (as the store's own lists of tags and aliases mostly are), read
// without building JSON values; none for any other text, which the JSON
// reader then reads (or refuses) as usual.
std::optional<std::vector<std::string>> read_plain_string_list(std::string_view text) {
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::vector<std::string> list;
  if (text.size() == 2) return list;
  const std::size_t last = text.size() - 1;  // the closing bracket
  for (std::size_t i = 1;;) {
    if (text[i] != '"') return std::nullopt;
    std::size_t end = i + 1;
    for (; end < last && text[end] != '"'; ++end) {
      const auto c = static_cast<unsigned char>(text[end]);
      if (c == '\\' || c < 0x20) return std::nullopt;
    }
    if (end >= last) return std::nullopt;
    list.emplace_back(text.substr(i + 1, end - i - 1));
    i = end + 1;
    if (i == last) return list;
    if (text[i] != ',') return std::nullopt;
    ++i;
  }
}

}  // namespace

std::optional<std::vector<std::string>> read_string_list(std::string_view text) {
  if (auto plain = read_plain_string_list(text)) return plain;
  auto value = json::parse(text);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> list;
  list.reserve(value->as_array().size());
  for (auto& element : value->as_array()) {
    if (!element.is_string()) return std::nullopt;
    list.push_back(std::move(element.as_string()));
  }
  return list;
}

std::vector<std::string> string_list_or_empty(std::string_view text) {
  if (text == "[]") return {};  // most notes: no need to parse
  auto list = read_string_list(text);
  return list ? std::move(*list) : std::vector<std::string>{};
}

json::Value json_value_or(std::string_view text, json::Value fallback) {
  if (text == "{}") return json::Value(json::Object{});  // most notes: no need to parse
  auto value = json::parse(text);
  return value ? std::move(*value) : std::move(fallback);
}

}  // namespace db
