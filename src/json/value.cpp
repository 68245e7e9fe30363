/*
 * Gives a JSON value its number rules, such as which integer kind is stored and when two floats
 * are equal, and its key lookup.
 */
#include "json/value.h"

namespace json {

Value::Value(std::int64_t v) {
  if (v >= 0) {
    data_ = static_cast<std::uint64_t>(v);
  } else {
    data_ = v;
  }
}

double Value::as_float() const {
  if (const auto* long_integer = std::get_if<LongInteger>(&data_)) return long_integer->value;
  return std::get<double>(data_);
}

const std::string* Value::long_integer_digits() const {
  const auto* long_integer = std::get_if<LongInteger>(&data_);
  return long_integer ? &long_integer->digits : nullptr;
}

bool Value::operator==(const Value& other) const {
  // A LongInteger and a plain double are different alternatives, so the variant's own comparison
  // would call them unequal. UInt 1 and Float 1.0 do stay unequal.
  if (kind() == Kind::Float && other.kind() == Kind::Float) return as_float() == other.as_float();
  return data_ == other.data_;
}

double Value::as_number() const {
  switch (kind()) {
    case Kind::UInt:
      return static_cast<double>(as_uint());
    case Kind::Int:
      return static_cast<double>(as_int());
    default:
      // A value that is no number ends here too and throws std::bad_variant_access.
      return as_float();
  }
}

const Value* Value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  const Object& object = as_object();
  auto it = object.find(key);
  return it == object.end() ? nullptr : &it->second;
}

}  // namespace json
