// The byte-level JSON scanner under every reader of JSON text: white space,
// literals, numbers, strings, free values and skipped values, with the fault
// texts and positions the rest of the system quotes. `parse()` and the text
// source of the record readers both stand on it, so a fault reads the same
// whichever of them noticed it.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "json/reader.h"
#include "json/value.h"

namespace json::detail {

using Status = std::expected<void, Error>;

// Containers opened while reading values (not while skipping them) may nest
// this deep; one more is "recursion limit exceeded".
inline constexpr int kDepthLimit = kNestingLimit;

// Fault texts, each written once.
inline constexpr std::string_view kEofValue = "EOF while parsing a value";
inline constexpr std::string_view kEofString = "EOF while parsing a string";
inline constexpr std::string_view kEofObject = "EOF while parsing an object";
inline constexpr std::string_view kEofList = "EOF while parsing a list";
inline constexpr std::string_view kExpectedValue = "expected value";
inline constexpr std::string_view kExpectedIdent = "expected ident";
inline constexpr std::string_view kExpectedColon = "expected `:`";
inline constexpr std::string_view kExpectedListCommaOrEnd = "expected `,` or `]`";
inline constexpr std::string_view kExpectedObjectCommaOrEnd = "expected `,` or `}`";
inline constexpr std::string_view kKeyMustBeString = "key must be a string";
inline constexpr std::string_view kTrailingComma = "trailing comma";
inline constexpr std::string_view kTrailingCharacters = "trailing characters";
inline constexpr std::string_view kInvalidEscape = "invalid escape";
inline constexpr std::string_view kInvalidNumber = "invalid number";
inline constexpr std::string_view kNumberOutOfRange = "number out of range";
inline constexpr std::string_view kControlCharacter =
    "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr std::string_view kInvalidCodePoint = "invalid unicode code point";
inline constexpr std::string_view kLoneSurrogate = "lone leading surrogate in hex escape";
inline constexpr std::string_view kUnexpectedEndOfHexEscape = "unexpected end of hex escape";
inline constexpr std::string_view kRecursionLimit = "recursion limit exceeded";
inline constexpr std::string_view kTooManyValues = "too many values";
inline constexpr std::string_view kTooLarge = "too large once read";

// What a value holds in memory beyond its text, as the budget of bytes
// counts it: every value its `Value`; a member of an object its map node and
// its key; a key or a string its own heap block when it is too long to be
// kept inside its `std::string` (with the allocator's rounding and header).
inline constexpr std::size_t kMemberNodeBytes = 72;  // a node of 120 bytes, less its Value
constexpr std::size_t text_heap_bytes(std::size_t size) { return size < 16 ? 0 : (size + 1 + 8 + 15) / 16 * 16; }

// What kind of value a byte starts: the one place that knows which bytes
// open which kind. `End` stands for the end of the text (-1).
enum class ValueStart { End, Null, True, False, Number, String, Array, Object, None };

constexpr ValueStart value_start(int c) {
  switch (c) {
    case -1:
      return ValueStart::End;
    case 'n':
      return ValueStart::Null;
    case 't':
      return ValueStart::True;
    case 'f':
      return ValueStart::False;
    case '"':
      return ValueStart::String;
    case '[':
      return ValueStart::Array;
    case '{':
      return ValueStart::Object;
    default:
      return c == '-' || (c >= '0' && c <= '9') ? ValueStart::Number : ValueStart::None;
  }
}

constexpr bool is_scalar(ValueStart start) {
  return start != ValueStart::End && start != ValueStart::Array && start != ValueStart::Object &&
         start != ValueStart::None;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}
  // `parse_value` builds at most `max_values` values; one more is
  // "too many values". What they hold (counted as above) stays within
  // `max_bytes`; past it, "too large once read". Skipped values cost nothing
  // and do not count.
  Parser(std::string_view text, std::size_t max_values, std::size_t max_bytes = static_cast<std::size_t>(-1))
      : text_(text), values_left_(max_values), bytes_left_(max_bytes) {}

  // A fault where the reader stands: after the last byte it consumed.
  Error error(std::string_view fault) const { return error_at(index_, fault); }
  // A fault at the next byte, which counts as read (the byte that showed it).
  Error peek_error(std::string_view fault) const;
  Error error_at(std::size_t index, std::string_view fault) const;

  // The next byte without consuming it, or -1 at the end of the text.
  int peek() const { return index_ < text_.size() ? static_cast<unsigned char>(text_[index_]) : -1; }
  void eat() { ++index_; }
  // Skips blank, tab, line feed and carriage return; answers peek().
  int skip_white_space();

  // One whole value of any kind into `out`: free objects sorted, a repeated
  // key keeping its last value. Containers count towards the depth limit.
  Status parse_value(Value& out);
  // Skips one value of any kind and any depth without building it.
  Status skip_value();
  // The rest of a string whose opening quote was consumed, decoded into `out`
  // (appended) and checked as UTF-8.
  Status parse_string(std::string& out) { return scan_string(&out); }
  // The rest of a literal whose first letter was consumed ("ull" of null).
  Status parse_literal(std::string_view rest);
  // A number starting at the next byte ('-' or a digit) into `out`.
  Status parse_number(Value& out) { return scan_number(&out); }

  // Opens a container at the next byte ('[' or '{', not yet consumed).
  Status enter();
  void leave() { --depth_; }

  // Nothing but white space may follow the value.
  Status finish();

 private:
  Status scan_string(std::string* out);  // out == nullptr: skip
  // Where the string whose text goes on at `from` ends as written: its
  // closing quote, or the end of the text.
  std::size_t raw_string_end(std::size_t from) const;
  Status scan_escape(std::string* out);
  Status scan_number(Value* out);  // out == nullptr: skip
  // A null, boolean, number or string starting at the next byte, of the kind
  // `start` (a scalar kind) names.
  Status scan_scalar(ValueStart start, Value* out);  // out == nullptr: skip
  std::expected<unsigned, Error> hex_escape();
  Status parse_array(Value& out);
  Status parse_object(Value& out);
  // Takes `bytes` from the budget; "too large once read" where the reader
  // stands when it is spent.
  Status charge(std::size_t bytes);

  std::string_view text_;
  std::size_t index_ = 0;
  int depth_ = 0;
  std::size_t values_left_ = static_cast<std::size_t>(-1);
  std::size_t bytes_left_ = static_cast<std::size_t>(-1);
};

}  // namespace json::detail
