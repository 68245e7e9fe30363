// Reading typed values and records out of JSON text or a parsed `Value`, with
// the fault texts the system quotes ("missing field `content`", "invalid type:
// null, expected a string", "invalid length 1, expected struct ChatMessage
// with 2 elements").
//
// A record is described once by a field table and read in either form: an
// object (keys matched exactly; other keys skipped with whatever value they
// hold; a key of the record given twice fails; required fields missing fail in
// field order once the object has been read) or an array holding the field
// values in field order (too few fail, too many fail). A read gives the whole
// record or fails as a whole.
//
//   struct ChatMessage { std::string role; std::string content; };
//
//   const json::Record<ChatMessage>& json_record(std::type_identity<ChatMessage>) {
//     static const json::Record<ChatMessage> record{"ChatMessage", {
//         json::required("role", &ChatMessage::role),
//         json::required("content", &ChatMessage::content),
//     }};
//     return record;
//   }
//
//   auto message = json::from_text<ChatMessage>(body);      // faults with line and column
//   auto message = json::from_value<ChatMessage>(argument);  // faults without a position
//
// `json_record` is found by argument-dependent lookup, so it is declared in the
// namespace of the record. Each member's reader follows from its type:
// std::string ("a string"), bool ("a boolean"), std::int32_t ("i32"),
// std::uint32_t ("u32"), std::int64_t ("i64"), std::uint64_t ("u64"), double
// ("f64"), float ("f32"), std::vector<T> ("a sequence"), std::optional<T>
// (null gives none), json::Value (any value, null included) and every record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/reader.h"
#include "json/source.h"
#include "json/value.h"

namespace json {

// ---- Values ----------------------------------------------------------------

// A whole number without fraction or exponent within the type's range; a
// number with fraction or exponent is "invalid type: floating point `1.0`,
// expected i32", one out of range "invalid value: integer `2147483648`,
// expected i32".
Result<std::int32_t> read_i32(Source& source);
Result<std::uint32_t> read_u32(Source& source);
Result<std::int64_t> read_i64(Source& source);
Result<std::uint64_t> read_u64(Source& source);
// A count: the u64 reader under the name command arguments give it ("usize").
Result<std::uint64_t> read_usize(Source& source);
// Any number; whole numbers converted.
Result<double> read_f64(Source& source);
// Any number, converted to the nearest float; beyond the float range an infinity.
Result<float> read_f32(Source& source);
Result<bool> read_bool(Source& source);
Result<void> read_string(Source& source, std::string& out);
Result<void> read_any(Source& source, Value& out);

// The reader of a type: `static Result<void> read(Source&, T&)`.
template <class T>
struct ReadAs;

namespace detail {
template <class T>
Result<void> store(Result<T> value, T& out) {
  if (!value) return std::unexpected(std::move(value.error()));
  out = *value;
  return {};
}
}  // namespace detail

template <>
struct ReadAs<std::string> {
  static Result<void> read(Source& s, std::string& out) { return read_string(s, out); }
};
template <>
struct ReadAs<bool> {
  static Result<void> read(Source& s, bool& out) { return detail::store(read_bool(s), out); }
};
template <>
struct ReadAs<std::int32_t> {
  static Result<void> read(Source& s, std::int32_t& out) { return detail::store(read_i32(s), out); }
};
template <>
struct ReadAs<std::uint32_t> {
  static Result<void> read(Source& s, std::uint32_t& out) { return detail::store(read_u32(s), out); }
};
template <>
struct ReadAs<std::int64_t> {
  static Result<void> read(Source& s, std::int64_t& out) { return detail::store(read_i64(s), out); }
};
template <>
struct ReadAs<std::uint64_t> {
  static Result<void> read(Source& s, std::uint64_t& out) { return detail::store(read_u64(s), out); }
};
template <>
struct ReadAs<double> {
  static Result<void> read(Source& s, double& out) { return detail::store(read_f64(s), out); }
};
template <>
struct ReadAs<float> {
  static Result<void> read(Source& s, float& out) { return detail::store(read_f32(s), out); }
};
template <>
struct ReadAs<Value> {
  static Result<void> read(Source& s, Value& out) { return read_any(s, out); }
};

template <class T>
struct ReadAs<std::vector<T>> {
  static Result<void> read(Source& s, std::vector<T>& out) {
    if (auto begun = s.begin_array("a sequence"); !begun) return begun;
    out.clear();
    for (;;) {
      auto more = s.next_element();
      if (!more) return std::unexpected(std::move(more.error()));
      if (!*more) break;
      out.emplace_back();
      if (auto element = ReadAs<T>::read(s, out.back()); !element) return element;
    }
    return s.end(Source::Form::Array);
  }
};

// null gives none; anything else must be a T.
template <class T>
struct ReadAs<std::optional<T>> {
  static Result<void> read(Source& s, std::optional<T>& out) {
    auto null = s.take_null();
    if (!null) return std::unexpected(std::move(null.error()));
    if (*null) {
      out.reset();
      return {};
    }
    out.emplace();
    return ReadAs<T>::read(s, *out);
  }
};

// ---- Records ---------------------------------------------------------------

// What a field does when its key is absent (or, in array form, when the array
// ends before it).
enum class Presence {
  Required,  // absent: "missing field `k`"; array form: needs a value
  Default,   // absent, or past the end of a shorter array: keeps its default; null refused
  Optional,  // a std::optional member: absent or null gives none; array form: needs a value
};

struct FieldShape {
  std::string key;
  Presence presence;
};

// The part of a record's description that does not depend on its type.
class RecordShape {
 public:
  RecordShape(std::string_view name, std::vector<FieldShape> fields);

  // "struct ChatMessage", named in "invalid type" faults.
  const std::string& expected() const { return expected_; }
  // "struct ChatMessage with 2 elements", named when the array form is short.
  const std::string& array_text() const { return array_text_; }
  const std::vector<FieldShape>& fields() const { return fields_; }
  // The field with this key, or -1.
  int find(std::string_view key) const;

 private:
  std::string expected_;
  std::string array_text_;
  std::vector<FieldShape> fields_;
};

// Reads the value of field `index` into the record being read.
class FieldReader {
 public:
  template <class F>
  explicit FieldReader(F& f) : object_(&f), call_([](void* o, std::size_t i) { return (*static_cast<F*>(o))(i); }) {}
  Result<void> operator()(std::size_t index) const { return call_(object_, index); }

 private:
  void* object_;
  Result<void> (*call_)(void*, std::size_t);
};

// Reads one record in either form, calling `read_field` for each field whose
// value is there to read.
Result<void> read_record(Source& source, const RecordShape& shape, FieldReader read_field);

template <class R>
struct Field {
  FieldShape shape;
  std::function<Result<void>(Source&, R&)> read;
};

template <class R, class T>
Field<R> required(std::string_view key, T R::*member) {
  return {{std::string(key), Presence::Required},
          [member](Source& s, R& record) { return ReadAs<T>::read(s, record.*member); }};
}

// The member's value as the record is constructed stands when the key is absent.
template <class R, class T>
Field<R> defaulted(std::string_view key, T R::*member) {
  return {{std::string(key), Presence::Default},
          [member](Source& s, R& record) { return ReadAs<T>::read(s, record.*member); }};
}

template <class R, class T>
Field<R> optional(std::string_view key, std::optional<T> R::*member) {
  return {{std::string(key), Presence::Optional},
          [member](Source& s, R& record) { return ReadAs<std::optional<T>>::read(s, record.*member); }};
}

// The field table of record type R (at most 64 fields).
template <class R>
class Record {
 public:
  Record(std::string_view name, std::vector<Field<R>> fields)
      : fields_(std::move(fields)), shape_(name, shapes(fields_)) {}

  Result<void> read(Source& source, R& out) const {
    auto read_field = [&](std::size_t index) { return fields_[index].read(source, out); };
    return read_record(source, shape_, FieldReader(read_field));
  }

  const RecordShape& shape() const { return shape_; }

 private:
  static std::vector<FieldShape> shapes(const std::vector<Field<R>>& fields) {
    std::vector<FieldShape> out;
    out.reserve(fields.size());
    for (const auto& field : fields) out.push_back(field.shape);
    return out;
  }

  std::vector<Field<R>> fields_;
  RecordShape shape_;
};

// A record type: one for which `json_record(std::type_identity<R>)` is found.
template <class R>
concept JsonRecord = requires {
  {json_record(std::type_identity<R>{})};
};

template <JsonRecord R>
struct ReadAs<R> {
  static Result<void> read(Source& s, R& out) { return json_record(std::type_identity<R>{}).read(s, out); }
};

// ---- Entry points ----------------------------------------------------------

// Exactly one value of type T, with nothing but white space around it.
template <class T>
Result<T> from_text(std::string_view text) {
  TextSource source(text);
  T out{};
  if (auto read = ReadAs<T>::read(source, out); !read) return std::unexpected(std::move(read.error()));
  if (auto finished = source.finish(); !finished) return std::unexpected(std::move(finished.error()));
  return out;
}

template <class T>
Result<T> from_value(const Value& value) {
  ValueSource source(value);
  T out{};
  if (auto read = ReadAs<T>::read(source, out); !read) return std::unexpected(std::move(read.error()));
  return out;
}

}  // namespace json
