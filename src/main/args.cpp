#include "main/args.h"

#include "base/format.h"
#include "json/describe.h"

namespace app {
namespace {

using json::invalid_type;

template <class T>
using Converted = std::expected<T, std::string>;

Converted<std::string> to_text(const json::Value& v) {
  if (!v.is_string()) return std::unexpected(invalid_type(v, "a string"));
  return v.as_string();
}

Converted<bool> to_bool(const json::Value& v) {
  if (!v.is_bool()) return std::unexpected(invalid_type(v, "a boolean"));
  return v.as_bool();
}

Converted<double> to_f64(const json::Value& v) {
  if (!v.is_number()) return std::unexpected(invalid_type(v, "f64"));
  return v.as_number();
}

Converted<std::vector<std::string>> to_text_list(const json::Value& v) {
  if (!v.is_array()) return std::unexpected(invalid_type(v, "a sequence"));
  std::vector<std::string> list;
  list.reserve(v.as_array().size());
  for (const auto& item : v.as_array()) {
    if (!item.is_string()) return std::unexpected(invalid_type(item, "a string"));
    list.push_back(item.as_string());
  }
  return list;
}

}  // namespace

std::string Args::refusal(std::string_view key, std::string_view reason) const {
  return ov::format("invalid args `{}` for command `{}`: {}", key, command_, reason);
}

ArgResult<const json::Value*> Args::find_optional(std::string_view key) const {
  if (std::holds_alternative<BytesPayload>(payload_)) {
    return std::unexpected(refusal(
        key, ov::format("command {} expected a value for key {} but the IPC call used a bytes payload", command_, key)));
  }
  const json::Value* value = std::get<json::Value>(payload_).find(key);
  if (value && value->is_null()) return nullptr;
  return value;
}

ArgResult<const json::Value*> Args::find(std::string_view key) const {
  auto value = find_optional(key);
  if (!value) return value;
  if (*value) return value;
  // Present but null: the value itself is refused by its type (or accepted
  // as a JSON value); only an absent key is missing.
  const json::Value* present = std::get<json::Value>(payload_).find(key);
  if (present) return present;
  return std::unexpected(refusal(key, ov::format("command {} missing required key {}", command_, key)));
}

namespace {

template <class T, class Convert>
ArgResult<T> read_required(const Args& args, std::string_view key, Convert convert) {
  auto value = args.find(key);
  if (!value) return std::unexpected(std::move(value.error()));
  auto converted = convert(**value);
  if (!converted) return std::unexpected(args.refusal(key, converted.error()));
  return std::move(*converted);
}

template <class T, class Convert>
ArgResult<std::optional<T>> read_optional(const Args& args, std::string_view key, Convert convert) {
  auto value = args.find_optional(key);
  if (!value) return std::unexpected(std::move(value.error()));
  if (!*value) return std::optional<T>();
  auto converted = convert(**value);
  if (!converted) return std::unexpected(args.refusal(key, converted.error()));
  return std::optional<T>(std::move(*converted));
}

constexpr auto int32_of = [](const json::Value& v) { return json::whole_number<std::int32_t>(v, "i32"); };
constexpr auto uint32_of = [](const json::Value& v) { return json::whole_number<std::uint32_t>(v, "u32"); };
constexpr auto int64_of = [](const json::Value& v) { return json::whole_number<std::int64_t>(v, "i64"); };
constexpr auto count_of = [](const json::Value& v) { return json::whole_number<std::uint64_t>(v, "usize"); };
constexpr auto any_value = [](const json::Value& v) -> Converted<json::Value> { return v; };

}  // namespace

ArgResult<std::string> Args::text(std::string_view key) const { return read_required<std::string>(*this, key, to_text); }
ArgResult<std::optional<std::string>> Args::optional_text(std::string_view key) const {
  return read_optional<std::string>(*this, key, to_text);
}
ArgResult<bool> Args::boolean(std::string_view key) const { return read_required<bool>(*this, key, to_bool); }
ArgResult<std::optional<bool>> Args::optional_boolean(std::string_view key) const {
  return read_optional<bool>(*this, key, to_bool);
}
ArgResult<std::int32_t> Args::int32(std::string_view key) const {
  return read_required<std::int32_t>(*this, key, int32_of);
}
ArgResult<std::optional<std::int32_t>> Args::optional_int32(std::string_view key) const {
  return read_optional<std::int32_t>(*this, key, int32_of);
}
ArgResult<std::uint32_t> Args::uint32(std::string_view key) const {
  return read_required<std::uint32_t>(*this, key, uint32_of);
}
ArgResult<std::int64_t> Args::int64(std::string_view key) const {
  return read_required<std::int64_t>(*this, key, int64_of);
}
ArgResult<std::uint64_t> Args::count(std::string_view key) const {
  return read_required<std::uint64_t>(*this, key, count_of);
}
ArgResult<double> Args::f64(std::string_view key) const { return read_required<double>(*this, key, to_f64); }
ArgResult<json::Value> Args::value(std::string_view key) const {
  return read_required<json::Value>(*this, key, any_value);
}
ArgResult<std::optional<json::Value>> Args::optional_value(std::string_view key) const {
  return read_optional<json::Value>(*this, key, any_value);
}
ArgResult<std::vector<std::string>> Args::text_list(std::string_view key) const {
  return read_required<std::vector<std::string>>(*this, key, to_text_list);
}
ArgResult<std::optional<std::vector<std::string>>> Args::optional_text_list(std::string_view key) const {
  return read_optional<std::vector<std::string>>(*this, key, to_text_list);
}

}  // namespace app
