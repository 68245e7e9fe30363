/*
 * Turns one key of a command's payload into a typed value or a complete refusal text. Required
 * readers start from find and optional ones from find_optional, which turns away a bytes payload
 * before any lookup. The value found then goes through decode, which wraps the reader's fault with
 * refusal. Texts take their own route through text_of, because a taking reader moves them out of
 * the payload.
 */
#include "main/args.h"

#include "base/format.h"
#include "base/outcome.h"
#include "json/record_reader.h"

namespace app {

std::string Args::refusal(std::string_view key, std::string_view reason) const {
  return ov::format("invalid args `{}` for command `{}`: {}", key, command_, reason);
}

ov::Outcome<const json::Value*> Args::find_optional(std::string_view key) const {
  // Has to come before the std::get below, which throws when the payload holds the other
  // alternative.
  if (std::holds_alternative<BytesPayload>(payload_)) {
    return std::unexpected(refusal(
        key,
        ov::format("command {} expected a value for key {} but the IPC call used a bytes payload", command_, key)));
  }
  const json::Value* value = std::get<json::Value>(payload_).find(key);
  // A null pointer is a successful answer here, so callers test twice: first for a refusal, then
  // for a value.
  if (value && value->is_null()) return nullptr;
  return value;
}

ov::Outcome<const json::Value*> Args::find(std::string_view key) const {
  // Also brings the bytes check, so the std::get further down only meets a JSON payload.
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

// A count is read by the record readers' u64 reader under its own name.
json::Result<std::uint64_t> count_of(const json::Value& value) {
  // read_usize reads from a source, not a value; the wrapper gives it the signature that record
  // expects.
  json::ValueSource source(value);
  return json::read_usize(source);
}

}  // namespace

// Only text and optional_text come here. After a taking read the string left in the payload is
// moved from, so its content can no longer be relied on.
ov::Outcome<std::string> Args::text_of(const json::Value& found, std::string_view key) const {
  // Only a real string is moved out. Anything else, say 5, takes the ordinary decoder, so plain
  // and taking readers refuse it in the same words.
  if (!taking_ || !found.is_string()) return decode(key, found, json::from_value<std::string>);
  // A taking reader was made over a payload it may change (`taking`).
  return std::move(const_cast<json::Value&>(found).as_string());
}

ov::Outcome<std::string> Args::text(std::string_view key) const {
  auto found = find(key);
  if (!found) return std::unexpected(std::move(found.error()));
  return text_of(**found, key);
}
// Written out instead of using optional_record, which goes straight to decode and would copy the
// text even for a taking reader.
ov::Outcome<std::optional<std::string>> Args::optional_text(std::string_view key) const {
  auto found = find_optional(key);
  if (!found) return std::unexpected(std::move(found.error()));
  if (!*found) return std::optional<std::string>();
  auto text = text_of(**found, key);
  if (!text) return std::unexpected(std::move(text.error()));
  return std::optional<std::string>(std::move(*text));
}
ov::Outcome<bool> Args::boolean(std::string_view key) const { return record(key, json::from_value<bool>); }
ov::Outcome<std::optional<bool>> Args::optional_boolean(std::string_view key) const {
  return optional_record(key, json::from_value<bool>);
}
ov::Outcome<std::int32_t> Args::int32(std::string_view key) const {
  return record(key, json::from_value<std::int32_t>);
}
ov::Outcome<std::optional<std::int32_t>> Args::optional_int32(std::string_view key) const {
  return optional_record(key, json::from_value<std::int32_t>);
}
ov::Outcome<std::uint32_t> Args::uint32(std::string_view key) const {
  return record(key, json::from_value<std::uint32_t>);
}
ov::Outcome<std::int64_t> Args::int64(std::string_view key) const {
  return record(key, json::from_value<std::int64_t>);
}
ov::Outcome<std::optional<std::int64_t>> Args::optional_int64(std::string_view key) const {
  return optional_record(key, json::from_value<std::int64_t>);
}
ov::Outcome<std::uint64_t> Args::count(std::string_view key) const { return record(key, count_of); }
ov::Outcome<std::optional<std::uint64_t>> Args::optional_count(std::string_view key) const {
  return optional_record(key, count_of);
}
ov::Outcome<double> Args::f64(std::string_view key) const { return record(key, json::from_value<double>); }
ov::Outcome<json::Value> Args::value(std::string_view key) const { return record(key, json::from_value<json::Value>); }
ov::Outcome<std::optional<json::Value>> Args::optional_value(std::string_view key) const {
  return optional_record(key, json::from_value<json::Value>);
}
// One bad element refuses the whole list: ["a",5] gives the fault of the 5, not a list holding
// "a".
ov::Outcome<std::vector<std::string>> Args::text_list(std::string_view key) const {
  return record(key, json::from_value<std::vector<std::string>>);
}
ov::Outcome<std::optional<std::vector<std::string>>> Args::optional_text_list(std::string_view key) const {
  return optional_record(key, json::from_value<std::vector<std::string>>);
}

}  // namespace app
