// Result writers: a body's outcome to the answer of its call. The ok side is
// the result's JSON text by its kind (records in their JSON form, lists as
// arrays, text as a JSON string, booleans, counts as integers, none and
// nothing as null); the error side is the final message text.
#pragma once

#include <concepts>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/outcome.h"
#include "json/list_writer.h"
#include "json/value.h"
#include "json/writer.h"

namespace app {

namespace result_detail {

inline void write_result(std::string& out, bool value) { out.append(value ? "true" : "false"); }
template <std::integral T>
requires(!std::same_as<T, bool>) void write_result(std::string& out, T value) {
  if constexpr (std::is_signed_v<T>) {
    json::write_int(out, value);
  } else {
    json::write_uint(out, value);
  }
}
inline void write_result(std::string& out, double value) { json::write_f64(out, value); }
inline void write_result(std::string& out, float value) { json::write_f32(out, value); }
inline void write_result(std::string& out, const std::string& text) { json::write_string(out, text); }
inline void write_result(std::string& out, const json::Value& value) { json::write(out, value); }
// A record: its own `write_json`, found by argument lookup.
template <class R>
requires requires(std::string& out, const R& r) { write_json(out, r); }
void write_result(std::string& out, const R& record) { write_json(out, record); }
template <class T>
void write_result(std::string& out, const std::optional<T>& value);
template <class T>
void write_result(std::string& out, const std::vector<T>& list) {
  json::write_list(out, list, [](std::string& o, const T& item) { write_result(o, item); });
}
template <class T>
void write_result(std::string& out, const std::optional<T>& value) {
  if (value) {
    write_result(out, *value);
  } else {
    out.append("null");
  }
}

}  // namespace result_detail

template <class T>
std::string result_text(const T& value) {
  std::string out;
  result_detail::write_result(out, value);
  return out;
}

template <class T>
ov::Outcome<std::string> reply(ov::Outcome<T> outcome) {
  if (!outcome) return std::unexpected(std::move(outcome.error()));
  if constexpr (std::is_void_v<T>) {
    return std::string("null");
  } else {
    return result_text(*outcome);
  }
}

}  // namespace app
