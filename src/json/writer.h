// The compact JSON writer: no white space between tokens, free objects in key
// order, strings escaped only where JSON requires it, floats in their shortest
// form with a fraction or an exponent, non-finite floats as null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"

namespace json {

void write(std::string& out, const Value& value);
std::string to_text(const Value& value);

void write_string(std::string& out, std::string_view text);
void write_f64(std::string& out, double value);
void write_f32(std::string& out, float value);
void write_int(std::string& out, std::int64_t value);
void write_uint(std::string& out, std::uint64_t value);
void write_string_list(std::string& out, const std::vector<std::string>& list);
std::string string_list_text(const std::vector<std::string>& list);

// Writes one record: '{', then each field in the order the caller gives it,
// then '}' from `end()`. Every field is always written; none as null.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out);
  ObjectWriter& field(std::string_view key, std::string_view text);
  ObjectWriter& field(std::string_view key, const std::string& text) { return field(key, std::string_view(text)); }
  ObjectWriter& field(std::string_view key, const char* text) { return field(key, std::string_view(text)); }
  ObjectWriter& field(std::string_view key, bool value);
  ObjectWriter& field(std::string_view key, int value) { return field(key, static_cast<std::int64_t>(value)); }
  ObjectWriter& field(std::string_view key, std::int64_t value);
  ObjectWriter& field(std::string_view key, std::uint64_t value);
  // The value as its own type writes it, or null when there is none.
  template <class T>
  ObjectWriter& field(std::string_view key, const std::optional<T>& value) {
    if (!value) {
      this->key(key).append("null");
      return *this;
    }
    return field(key, *value);
  }
  ObjectWriter& field(std::string_view key, const Value& value);
  ObjectWriter& field(std::string_view key, const std::vector<std::string>& list);
  ObjectWriter& field_f64(std::string_view key, double value);
  ObjectWriter& field_f32(std::string_view key, float value);
  // Writes the key; the caller then appends exactly one JSON value to `out()`.
  std::string& key(std::string_view key);
  std::string& out() { return out_; }
  void end();

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace json
