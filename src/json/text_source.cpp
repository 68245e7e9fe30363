/*
 * Reads values from JSON text for the record readers: a typed read skips white space, looks at the
 * next byte, and either hands the value to the parser or builds a fault. Containers are walked in
 * steps: an opener pushes a flag onto `first_`, next_element or next_key uses it to tell whether a
 * comma is due, and end pops it. In an object, each key is followed by expect_colon and then a
 * read or skip of the value.
 */
#include "json/describe.h"
#include "json/source.h"

namespace json {

using namespace detail;

Error TextSource::wrong_type(std::string_view expected) {
  Value found;
  const ValueStart start = value_start(parser_.peek());
  if (is_scalar(start)) {
    // A scalar is read whole, so the fault stands after it.
    if (auto read = parser_.parse_value(found); !read) return std::move(read.error());
  } else if (start == ValueStart::Array) {
    // An empty container gives the fault its kind; the real one stays unconsumed.
    found = Array();
  } else if (start == ValueStart::Object) {
    found = Object();
  } else {
    return parser_.peek_error(kExpectedValue);
  }
  return parser_.error(invalid_type(found, expected));
}

Result<void> TextSource::read_string(std::string& out, std::string_view expected) {
  const int c = parser_.skip_white_space();
  if (c < 0) return std::unexpected(parser_.peek_error(kEofValue));
  if (c != '"') return std::unexpected(wrong_type(expected));
  parser_.eat();
  out.clear();
  return parser_.parse_string(out);
}

Result<bool> TextSource::read_bool(std::string_view expected) {
  const int c = parser_.skip_white_space();
  if (c < 0) return std::unexpected(parser_.peek_error(kEofValue));
  if (c != 't' && c != 'f') return std::unexpected(wrong_type(expected));
  parser_.eat();
  // The first letter is already eaten, so only the rest of the word is matched.
  if (auto literal = parser_.parse_literal(c == 't' ? "rue" : "alse"); !literal) {
    return std::unexpected(std::move(literal.error()));
  }
  return c == 't';
}

Result<Value> TextSource::read_number(std::string_view expected) {
  const int c = parser_.skip_white_space();
  if (c < 0) return std::unexpected(parser_.peek_error(kEofValue));
  if (c != '-' && (c < '0' || c > '9')) return std::unexpected(wrong_type(expected));
  Value number;
  if (auto read = parser_.parse_number(number); !read) return std::unexpected(std::move(read.error()));
  return number;
}

Result<void> TextSource::read_any(Value& out) { return parser_.parse_value(out); }

Result<bool> TextSource::take_null() {
  // A leading `n` commits to null, so `nx` is a fault, not false. At the end of the text the
  // answer is false, which leaves the EOF fault to the next read.
  if (parser_.skip_white_space() != 'n') return false;
  parser_.eat();
  if (auto literal = parser_.parse_literal("ull"); !literal) return std::unexpected(std::move(literal.error()));
  return true;
}

Result<void> TextSource::open() {
  // The flag is pushed only once enter succeeds, so a refused container leaves `first_` as it was.
  if (auto entered = parser_.enter(); !entered) return entered;
  parser_.eat();
  first_.push_back(1);
  return {};
}

Result<void> TextSource::begin_array(std::string_view expected) {
  const int c = parser_.skip_white_space();
  if (c < 0) return std::unexpected(parser_.peek_error(kEofValue));
  if (c != '[') return std::unexpected(wrong_type(expected));
  return open();
}

Result<Source::Form> TextSource::begin_record(std::string_view expected) {
  const int c = parser_.skip_white_space();
  if (c < 0) return std::unexpected(parser_.peek_error(kEofValue));
  if (c != '[' && c != '{') return std::unexpected(wrong_type(expected));
  if (auto opened = open(); !opened) return std::unexpected(std::move(opened.error()));
  return c == '[' ? Form::Array : Form::Object;
}

Result<bool> TextSource::next_element() {
  int c = parser_.skip_white_space();
  if (c < 0) return std::unexpected(parser_.peek_error(kEofList));
  // The bracket stays for end to consume. For `[1,2]` the first call clears the flag at `1`, the
  // second eats the comma and stops at `2`, the third answers false at `]`.
  if (c == ']') return false;
  if (first_.back() != 0) {
    first_.back() = 0;
    return true;
  }
  if (c != ',') return std::unexpected(parser_.peek_error(kExpectedListCommaOrEnd));
  parser_.eat();
  c = parser_.skip_white_space();
  if (c == ']') return std::unexpected(parser_.peek_error(kTrailingComma));
  if (c < 0) return std::unexpected(parser_.peek_error(kEofValue));
  return true;
}

Result<std::optional<std::string_view>> TextSource::next_key() {
  int c = parser_.skip_white_space();
  if (c == '}') return std::nullopt;
  if (c < 0) return std::unexpected(parser_.peek_error(kEofObject));
  if (first_.back() != 0) {
    first_.back() = 0;
  } else {
    if (c != ',') return std::unexpected(parser_.peek_error(kExpectedObjectCommaOrEnd));
    parser_.eat();
    c = parser_.skip_white_space();
    if (c == '}') return std::unexpected(parser_.peek_error(kTrailingComma));
    if (c < 0) return std::unexpected(parser_.peek_error(kEofValue));
  }
  if (c != '"') return std::unexpected(parser_.peek_error(kKeyMustBeString));
  parser_.eat();
  key_.clear();
  if (auto key = parser_.parse_string(key_); !key) return std::unexpected(std::move(key.error()));
  // Keys of nested objects share this buffer, so a caller must be done with the view before it
  // reads an object as the value.
  return std::string_view(key_);
}

Result<void> TextSource::expect_colon() {
  const int c = parser_.skip_white_space();
  if (c != ':') return std::unexpected(parser_.peek_error(c < 0 ? kEofObject : kExpectedColon));
  parser_.eat();
  return {};
}

Result<void> TextSource::skip_value() { return parser_.skip_value(); }

Result<void> TextSource::end(Form form) {
  // The container is popped before its closing byte is checked, so enter and leave, push and pop
  // stay paired even when this fails.
  parser_.leave();
  first_.pop_back();
  int c = parser_.skip_white_space();
  if (form == Form::Object) {
    if (c == '}') {
      parser_.eat();
      return {};
    }
    if (c == ',') return std::unexpected(parser_.peek_error(kTrailingComma));
    return std::unexpected(parser_.peek_error(c < 0 ? kEofObject : kTrailingCharacters));
  }
  if (c == ']') {
    parser_.eat();
    return {};
  }
  if (c < 0) return std::unexpected(parser_.peek_error(kEofList));
  // More values than the record has fields.
  if (c == ',') {
    // With `[1,2,3]` read as two fields, the comma is eaten and the fault stands at `3`; `[1,2,]`
    // is reported as a trailing comma instead.
    parser_.eat();
    if (parser_.skip_white_space() == ']') return std::unexpected(parser_.peek_error(kTrailingComma));
  }
  return std::unexpected(parser_.peek_error(kTrailingCharacters));
}

Error TextSource::fault(std::string text) { return parser_.error(text); }

// A fault from end is dropped in favour of `text`. The container is popped here, so the caller
// must not call end for it again.
Error TextSource::record_fault(Form form, std::string text) {
  // The reader closes the record first, so the fault stands at its closing
  // brace or bracket when the record is whole.
  (void)end(form);
  return parser_.error(text);
}

}  // namespace json
