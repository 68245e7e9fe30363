/*
 * Walks an already parsed Value tree for a reader that pulls one value at a time. The read methods
 * check the value at next_ without moving on; next_element and next_key point next_ at the next
 * child of the container on top of frames_. A successful begin pushes a frame that end must pop.
 * Both members point into the tree, so it has to outlive the walk.
 */
#include <string>

#include "json/describe.h"
#include "json/source.h"

namespace json {

Result<void> ValueSource::read_string(std::string& out, std::string_view expected) {
  const Value& found = *next_;
  if (!found.is_string()) return std::unexpected(fault(invalid_type(found, expected)));
  out = found.as_string();
  return {};
}

Result<bool> ValueSource::read_bool(std::string_view expected) {
  const Value& found = *next_;
  if (!found.is_bool()) return std::unexpected(fault(invalid_type(found, expected)));
  return found.as_bool();
}

Result<Value> ValueSource::read_number(std::string_view expected) {
  const Value& found = *next_;
  if (!found.is_number()) return std::unexpected(fault(invalid_type(found, expected)));
  return found;
}

Result<void> ValueSource::read_any(Value& out) {
  out = *next_;
  return {};
}

Result<bool> ValueSource::take_null() { return next_->is_null(); }

Result<void> ValueSource::begin_array(std::string_view expected) {
  const Value& found = *next_;
  if (!found.is_array()) return std::unexpected(fault(invalid_type(found, expected)));
  frames_.push_back(Frame{&found});
  return {};
}

Result<Source::Form> ValueSource::begin_record(std::string_view expected) {
  const Value& found = *next_;
  if (found.is_object()) {
    frames_.push_back(Frame{&found, 0, found.as_object().begin()});
    return Form::Object;
  }
  if (found.is_array()) {
    frames_.push_back(Frame{&found});
    return Form::Array;
  }
  return std::unexpected(fault(invalid_type(found, expected)));
}

Result<bool> ValueSource::next_element() {
  Frame& frame = frames_.back();
  const Array& array = frame.container->as_array();
  if (frame.index == array.size()) return false;
  next_ = &array[frame.index++];
  return true;
}

Result<std::optional<std::string_view>> ValueSource::next_key() {
  Frame& frame = frames_.back();
  if (frame.member == frame.container->as_object().end()) return std::nullopt;
  const auto& [key, value] = *frame.member++;
  next_ = &value;
  return std::string_view(key);
}

// There is no colon to pass: next_key has already pointed next_ at the member's value.
Result<void> ValueSource::expect_colon() { return {}; }

// An unwanted value needs no work, since the following next_key or next_element overwrites next_.
Result<void> ValueSource::skip_value() { return {}; }

Result<void> ValueSource::end(Form form) {
  const Frame frame = frames_.back();
  frames_.pop_back();
  if (form == Form::Array) {
    // The frame's index counts the elements handed out. With two taken from an array of three, 2 <
    // 3 gives "invalid length 3".
    const std::size_t size = frame.container->as_array().size();
    // More values than the record has fields. Text says "trailing
    // characters" at the value left over; a parsed value names its length.
    if (frame.index < size) {
      return std::unexpected(fault("invalid length " + std::to_string(size) + ", expected fewer elements in array"));
    }
  }
  return {};
}

// A parsed value keeps no source position, so line and column are 0.
Error ValueSource::fault(std::string text) { return Error{std::move(text), 0, 0}; }

Error ValueSource::record_fault(Form, std::string text) { return Error{std::move(text), 0, 0}; }

}  // namespace json
