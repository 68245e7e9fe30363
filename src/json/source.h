// Where the record readers take their values from. A record is read by the
// same code from JSON text (stored JSON columns, model-server replies: faults
// carry line and column) and from an already parsed `Value` (command
// arguments: faults carry no position). Each source answers the same few
// questions; the readers in record_reader.h ask them.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/parser.h"
#include "json/reader.h"
#include "json/value.h"

namespace json {

template <class T>
using Result = std::expected<T, Error>;

class Source {
 public:
  // The two forms of a record: an object of keys, or an array of the field
  // values in field order.
  enum class Form { Object, Array };

  virtual ~Source() = default;

  // Each read takes the next value. `expected` names what the caller wants;
  // a value of another kind is the fault "invalid type: <found>, expected
  // <expected>".
  virtual Result<void> read_string(std::string& out, std::string_view expected) = 0;
  virtual Result<bool> read_bool(std::string_view expected) = 0;
  // A number as the reader found it: UInt, Int or Float.
  virtual Result<Value> read_number(std::string_view expected) = 0;
  // Any value, null included; free objects sorted by key.
  virtual Result<void> read_any(Value& out) = 0;
  // Takes a null and answers true, or answers false and leaves the value.
  virtual Result<bool> take_null() = 0;

  // Opens an array.
  virtual Result<void> begin_array(std::string_view expected) = 0;
  // Opens a record in either form.
  virtual Result<Form> begin_record(std::string_view expected) = 0;
  // Inside an array: whether another value follows.
  virtual Result<bool> next_element() = 0;
  // Inside an object: the next key, none at the end. The view stays valid
  // until the next call.
  virtual Result<std::optional<std::string_view>> next_key() = 0;
  // After a key: moves to its value.
  virtual Result<void> expect_colon() = 0;
  // After a key and its colon: passes over a value nobody reads.
  virtual Result<void> skip_value() = 0;
  // Closes the array or the object that is open. A record in array form that
  // has values left over fails here.
  virtual Result<void> end(Form form) = 0;

  // A fault the caller noticed in the value just read, where the reader stands.
  virtual Error fault(std::string text) = 0;
  // A fault of the record that is open (a missing or repeated field, too few
  // values): the reader first moves to the record's end as far as it can.
  virtual Error record_fault(Form form, std::string text) = 0;
};

// Values from JSON text.
class TextSource final : public Source {
 public:
  explicit TextSource(std::string_view text) : parser_(text) {}

  // After the value: nothing but white space may follow.
  Result<void> finish() { return parser_.finish(); }

  Result<void> read_string(std::string& out, std::string_view expected) override;
  Result<bool> read_bool(std::string_view expected) override;
  Result<Value> read_number(std::string_view expected) override;
  Result<void> read_any(Value& out) override;
  Result<bool> take_null() override;
  Result<void> begin_array(std::string_view expected) override;
  Result<Form> begin_record(std::string_view expected) override;
  Result<bool> next_element() override;
  Result<std::optional<std::string_view>> next_key() override;
  Result<void> expect_colon() override;
  Result<void> skip_value() override;
  Result<void> end(Form form) override;
  Error fault(std::string text) override;
  Error record_fault(Form form, std::string text) override;

 private:
  // The fault for a value of the wrong kind at the next byte: a scalar is read
  // to be described (its own syntax fault wins), a container is not entered.
  Error wrong_type(std::string_view expected);
  Result<void> open();

  detail::Parser parser_;
  std::string key_;
  std::vector<char> first_;  // per open container: nothing read from it yet
};

// Values from a parsed `Value`. Its objects cannot repeat a key; their
// members come in key order.
class ValueSource final : public Source {
 public:
  explicit ValueSource(const Value& root) : next_(&root) {}

  Result<void> read_string(std::string& out, std::string_view expected) override;
  Result<bool> read_bool(std::string_view expected) override;
  Result<Value> read_number(std::string_view expected) override;
  Result<void> read_any(Value& out) override;
  Result<bool> take_null() override;
  Result<void> begin_array(std::string_view expected) override;
  Result<Form> begin_record(std::string_view expected) override;
  Result<bool> next_element() override;
  Result<std::optional<std::string_view>> next_key() override;
  Result<void> expect_colon() override;
  Result<void> skip_value() override;
  Result<void> end(Form form) override;
  Error fault(std::string text) override;
  Error record_fault(Form form, std::string text) override;

 private:
  struct Frame {
    const Value* container;
    std::size_t index = 0;          // array: the next element
    Object::const_iterator member;  // object: the next member
  };

  std::vector<Frame> frames_;
  const Value* next_;  // the value the next read takes
};

}  // namespace json
