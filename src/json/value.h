// A JSON value as the whole back-end holds it. Free objects keep their members
// sorted by key in byte order (so the writer needs no sorting and a key sent
// twice keeps its last value). Numbers keep the reader's three kinds: a
// non-negative whole number, a negative whole number, and a float. A whole
// number written beyond the 64-bit range is a float that also keeps the
// digits it was written with, so that a reader of a whole-number type can
// name it as the integer it was sent as.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace json {

class Value;
using Array = std::vector<Value>;
// std::string compares through char_traits<char>, which orders bytes as unsigned
// values: exactly ascending byte order.
using Object = std::map<std::string, Value, std::less<>>;

enum class Kind { Null, Bool, UInt, Int, Float, String, Array, Object };

// A whole number, written without fraction or exponent, outside -2^63 to
// 2^64 - 1: held as the nearest double, with its digits as written.
struct LongInteger {
  double value = 0;
  std::string digits;  // "-" and the digits, as in the text

  bool operator==(const LongInteger&) const = default;
};

class Value {
 public:
  Value() = default;  // null
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(int v) : Value(static_cast<std::int64_t>(v)) {}
  Value(std::int64_t v);  // non-negative values are stored as UInt
  Value(std::uint64_t v) : data_(v) {}
  Value(double v) : data_(v) {}
  Value(LongInteger v) : data_(std::move(v)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(Array a) : data_(std::move(a)) {}
  Value(Object o) : data_(std::move(o)) {}

  // The alternatives stand in the order of Kind, a long integer last: it is a float.
  Kind kind() const {
    const std::size_t index = data_.index();
    return index == kLongIntegerIndex ? Kind::Float : static_cast<Kind>(index);
  }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }
  bool is_number() const { return kind() == Kind::UInt || kind() == Kind::Int || kind() == Kind::Float; }

  bool as_bool() const { return std::get<bool>(data_); }
  std::uint64_t as_uint() const { return std::get<std::uint64_t>(data_); }
  std::int64_t as_int() const { return std::get<std::int64_t>(data_); }
  double as_float() const;
  // The digits of a float that was written as a whole number beyond the
  // 64-bit range, or nullptr.
  const std::string* long_integer_digits() const;
  // Any number as a double (whole numbers converted).
  double as_number() const;
  const std::string& as_string() const { return std::get<std::string>(data_); }
  std::string& as_string() { return std::get<std::string>(data_); }
  const Array& as_array() const { return std::get<Array>(data_); }
  Array& as_array() { return std::get<Array>(data_); }
  const Object& as_object() const { return std::get<Object>(data_); }
  Object& as_object() { return std::get<Object>(data_); }

  // Member of an object, or nullptr (also when this is not an object).
  const Value* find(std::string_view key) const;

  // Floats compare by value, however they were written.
  bool operator==(const Value& other) const;

 private:
  static constexpr std::size_t kLongIntegerIndex = 8;
  std::variant<std::nullptr_t, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object, LongInteger>
      data_;
};

}  // namespace json
