// Typed readers of a call's arguments. Each looks one key up in the call's
// JSON object and reads its value with the record readers' reader of the type
// (json/record_reader.h), whose fault is the reason of the refusal; a refusal
// is the whole message "invalid args `<key>` for command `<name>`: <reason>",
// ready to answer. Optional readers give none for an absent key and for JSON null.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/outcome.h"
#include "json/reader.h"
#include "json/value.h"
#include "main/command_call.h"

namespace app {

// The type a value reader gives.
template <class Read>
using ReadType = typename std::invoke_result_t<Read, const json::Value&>::value_type;

class Args {
 public:
  // Reads `payload`, which stays as it is.
  Args(std::string_view command, const Payload& payload) : command_(command), payload_(payload) {}
  // Reads a payload handed over to the body that reads it (the dispatcher's
  // call): each text is taken out of it rather than copied, so a long one (a
  // block's content, a title, a Markdown file) is held once, not again in
  // the body. A body reads each key once; the command-map agreement test
  // holds every body to it.
  static Args taking(std::string_view command, Payload& payload) {
    Args args(command, payload);
    args.taking_ = true;
    return args;
  }

  std::string_view command() const { return command_; }

  ov::Outcome<std::string> text(std::string_view key) const;
  ov::Outcome<std::optional<std::string>> optional_text(std::string_view key) const;
  ov::Outcome<bool> boolean(std::string_view key) const;
  ov::Outcome<std::optional<bool>> optional_boolean(std::string_view key) const;
  ov::Outcome<std::int32_t> int32(std::string_view key) const;
  ov::Outcome<std::optional<std::int32_t>> optional_int32(std::string_view key) const;
  ov::Outcome<std::uint32_t> uint32(std::string_view key) const;
  ov::Outcome<std::int64_t> int64(std::string_view key) const;
  ov::Outcome<std::optional<std::int64_t>> optional_int64(std::string_view key) const;
  ov::Outcome<std::uint64_t> count(std::string_view key) const;
  ov::Outcome<std::optional<std::uint64_t>> optional_count(std::string_view key) const;
  ov::Outcome<double> f64(std::string_view key) const;
  // Any JSON value, null included.
  ov::Outcome<json::Value> value(std::string_view key) const;
  // Any JSON value but null; null and absent give none.
  ov::Outcome<std::optional<json::Value>> optional_value(std::string_view key) const;
  ov::Outcome<std::vector<std::string>> text_list(std::string_view key) const;
  ov::Outcome<std::optional<std::vector<std::string>>> optional_text_list(std::string_view key) const;

  // A value read by `read`, a function
  // `std::expected<T, json::Error>(const json::Value&)` (a record reader, or
  // `json::from_value<T>`); its fault text is the reason.
  template <class Read>
  auto record(std::string_view key, Read&& read) const -> ov::Outcome<ReadType<Read>> {
    auto found = find(key);
    if (!found) return std::unexpected(std::move(found.error()));
    return decode(key, **found, read);
  }
  // The same for an optional key: none when absent or null.
  template <class Read>
  auto optional_record(std::string_view key, Read&& read) const -> ov::Outcome<std::optional<ReadType<Read>>> {
    auto found = find_optional(key);
    if (!found) return std::unexpected(std::move(found.error()));
    if (!*found) return std::optional<ReadType<Read>>();
    auto decoded = decode(key, **found, read);
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    return std::optional<ReadType<Read>>(std::move(*decoded));
  }

  // The value under a required key, or the refusal for a missing key or a
  // bytes payload.
  ov::Outcome<const json::Value*> find(std::string_view key) const;
  // The value under an optional key: none when absent or null; a bytes
  // payload still refuses.
  ov::Outcome<const json::Value*> find_optional(std::string_view key) const;
  // "invalid args `<key>` for command `<name>`: <reason>"
  std::string refusal(std::string_view key, std::string_view reason) const;

 private:
  template <class Read>
  ov::Outcome<ReadType<Read>> decode(std::string_view key, const json::Value& value, Read& read) const {
    auto decoded = read(value);
    if (!decoded) return std::unexpected(refusal(key, decoded.error().text()));
    return std::move(*decoded);
  }

  // The text of a value found under `key` (taken out when `taking_`), or
  // the refusal.
  ov::Outcome<std::string> text_of(const json::Value& found, std::string_view key) const;

  std::string_view command_;
  const Payload& payload_;
  bool taking_ = false;
};

}  // namespace app
