#include "json/parser.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "json/string_bytes.h"
#include "text/hex.h"
#include "text/utf8.h"

namespace json::detail {
namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Bytes that end a run of plain string bytes, as a table for the byte loop.
constexpr std::array<bool, 256> make_string_stops() {
  std::array<bool, 256> stops{};
  for (int c = 0; c < 256; ++c) stops[c] = needs_escape(static_cast<unsigned char>(c));
  return stops;
}
constexpr std::array<bool, 256> kStringStops = make_string_stops();

// Length of the well-formed UTF-8 sequence that starts with the non-ASCII byte
// p[0] (at most `avail` bytes readable), or 0 when it is ill-formed: overlong
// forms, encoded surrogates and values above U+10FFFF are refused.
std::size_t utf8_sequence(const unsigned char* p, std::size_t avail) {
  const unsigned c = p[0];
  auto continuation = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return k < avail && p[k] >= lo && p[k] <= hi;
  };
  if (c >= 0xC2 && c <= 0xDF) return continuation(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
    const unsigned hi = c == 0xED ? 0x9F : 0xBF;
    return continuation(1, lo, hi) && continuation(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
    const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
    return continuation(1, lo, hi) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

Error Parser::error_at(std::size_t index, std::string_view fault) const {
  // Line: 1 + the line feeds before the point; column: bytes since the last one.
  std::size_t line = 1;
  std::size_t line_start = 0;
  const char* data = text_.data();
  for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', data + index - p))) != nullptr; ++p) {
    ++line;
    line_start = static_cast<std::size_t>(p - data) + 1;
  }
  return Error{std::string(fault), line, index - line_start};
}

Error Parser::peek_error(std::string_view fault) const {
  return error_at(index_ < text_.size() ? index_ + 1 : text_.size(), fault);
}

int Parser::skip_white_space() {
  while (index_ < text_.size()) {
    const char c = text_[index_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return static_cast<unsigned char>(c);
    ++index_;
  }
  return -1;
}

Status Parser::parse_literal(std::string_view rest) {
  for (char expected : rest) {
    if (index_ == text_.size()) return std::unexpected(error(kEofValue));
    if (text_[index_++] != expected) return std::unexpected(error(kExpectedIdent));
  }
  return {};
}

Status Parser::enter() {
  if (depth_ == kDepthLimit) return std::unexpected(peek_error(kRecursionLimit));
  ++depth_;
  return {};
}

Status Parser::finish() {
  if (skip_white_space() >= 0) return std::unexpected(peek_error(kTrailingCharacters));
  return {};
}

Status Parser::scan_scalar(ValueStart start, Value* out) {
  switch (start) {
    case ValueStart::Null:
      eat();
      if (out) *out = Value();
      return parse_literal("ull");
    case ValueStart::True:
      eat();
      if (out) *out = Value(true);
      return parse_literal("rue");
    case ValueStart::False:
      eat();
      if (out) *out = Value(false);
      return parse_literal("alse");
    case ValueStart::Number:
      return scan_number(out);
    case ValueStart::String:
      eat();
      if (!out) return scan_string(nullptr);
      *out = Value(std::string());
      return scan_string(&out->as_string());
    default:
      return std::unexpected(peek_error(kExpectedValue));
  }
}

Status Parser::charge(std::size_t bytes) {
  if (bytes > bytes_left_) return std::unexpected(error(kTooLarge));
  bytes_left_ -= bytes;
  return {};
}

Status Parser::parse_value(Value& out) {
  const ValueStart start = value_start(skip_white_space());
  if (start != ValueStart::End && start != ValueStart::None) {
    if (values_left_ == 0) return std::unexpected(peek_error(kTooManyValues));
    --values_left_;
    if (sizeof(Value) > bytes_left_) return std::unexpected(peek_error(kTooLarge));
    bytes_left_ -= sizeof(Value);
  }
  switch (start) {
    case ValueStart::End:
      return std::unexpected(peek_error(kEofValue));
    case ValueStart::Array:
      return parse_array(out);
    case ValueStart::Object:
      return parse_object(out);
    case ValueStart::None:
      return std::unexpected(peek_error(kExpectedValue));
    case ValueStart::String:
      if (auto scanned = scan_scalar(start, &out); !scanned) return scanned;
      return charge(text_heap_bytes(out.as_string().size()));
    default:
      return scan_scalar(start, &out);
  }
}

Status Parser::parse_array(Value& out) {
  if (auto entered = enter(); !entered) return entered;
  eat();
  out = Value(Array());
  Array& array = out.as_array();
  for (bool first = true;; first = false) {
    int c = skip_white_space();
    if (c < 0) return std::unexpected(peek_error(kEofList));
    if (c == ']') break;
    if (!first) {
      if (c != ',') return std::unexpected(peek_error(kExpectedListCommaOrEnd));
      eat();
      c = skip_white_space();
      if (c == ']') return std::unexpected(peek_error(kTrailingComma));
      if (c < 0) return std::unexpected(peek_error(kEofValue));
    }
    array.emplace_back();
    if (auto element = parse_value(array.back()); !element) return element;
  }
  leave();
  eat();
  return {};
}

Status Parser::parse_object(Value& out) {
  if (auto entered = enter(); !entered) return entered;
  eat();
  out = Value(Object());
  Object& object = out.as_object();
  std::string key;
  for (bool first = true;; first = false) {
    int c = skip_white_space();
    if (c == '}') break;
    if (c < 0) return std::unexpected(peek_error(kEofObject));
    if (!first) {
      if (c != ',') return std::unexpected(peek_error(kExpectedObjectCommaOrEnd));
      eat();
      c = skip_white_space();
      if (c == '}') return std::unexpected(peek_error(kTrailingComma));
      if (c < 0) return std::unexpected(peek_error(kEofValue));
    }
    if (c != '"') return std::unexpected(peek_error(kKeyMustBeString));
    eat();
    key.clear();
    if (auto k = scan_string(&key); !k) return k;
    if (auto room = charge(kMemberNodeBytes + text_heap_bytes(key.size())); !room) return room;
    c = skip_white_space();
    if (c != ':') return std::unexpected(peek_error(c < 0 ? kEofObject : kExpectedColon));
    eat();
    // Text we wrote ourselves arrives sorted, so the end is the usual place.
    const std::size_t before = object.size();
    auto slot = object.try_emplace(object.end(), std::move(key));
    if (object.size() == before) slot->second = Value();  // a repeated key: the last value wins
    key = std::string();
    if (auto value = parse_value(slot->second); !value) return value;
  }
  leave();
  eat();
  return {};
}

// Skipping keeps its own stack of open containers instead of recursing, so a
// value skipped by a record reader may nest to any depth.
Status Parser::skip_value() {
  std::string open;    // the containers around the current one
  char enclosing = 0;  // the current container, while it is not on `open`
  for (;;) {
    char frame = 0;  // a container opened just now
    const int c = skip_white_space();
    switch (const ValueStart start = value_start(c)) {
      case ValueStart::End:
        return std::unexpected(peek_error(kEofValue));
      case ValueStart::Array:
      case ValueStart::Object:
        if (enclosing != 0) open.push_back(enclosing);
        enclosing = 0;
        eat();
        frame = static_cast<char>(c);
        break;
      case ValueStart::None:
        return std::unexpected(peek_error(kExpectedValue));
      default:
        if (auto s = scan_scalar(start, nullptr); !s) return s;
        break;
    }

    bool accept_comma = false;
    if (frame == 0) {
      if (enclosing != 0) {
        frame = enclosing;
        enclosing = 0;
      } else if (!open.empty()) {
        frame = open.back();
        open.pop_back();
      } else {
        return {};
      }
      accept_comma = true;
    }

    for (;;) {
      const int c = skip_white_space();
      if (c == ',' && accept_comma) {
        eat();
        break;
      }
      if ((c == ']' && frame == '[') || (c == '}' && frame == '{')) {
        eat();
        if (open.empty()) return {};
        frame = open.back();
        open.pop_back();
        accept_comma = true;
        continue;
      }
      if (c < 0) return std::unexpected(peek_error(frame == '[' ? kEofList : kEofObject));
      if (accept_comma) {
        return std::unexpected(peek_error(frame == '[' ? kExpectedListCommaOrEnd : kExpectedObjectCommaOrEnd));
      }
      break;
    }

    if (frame == '{') {
      int c = skip_white_space();
      if (c != '"') return std::unexpected(peek_error(c < 0 ? kEofObject : kKeyMustBeString));
      eat();
      if (auto s = scan_string(nullptr); !s) return s;
      c = skip_white_space();
      if (c != ':') return std::unexpected(peek_error(c < 0 ? kEofObject : kExpectedColon));
      eat();
    }
    enclosing = frame;
  }
}

std::size_t Parser::raw_string_end(std::size_t from) const {
  const std::size_t size = text_.size();
  std::size_t i = from;
  while (i < size) {
    if (text_[i] == '"') return i;
    i += text_[i] == '\\' ? 2 : 1;
  }
  return size;
}

// Strings are read in runs: the bytes up to the next quotation mark, backslash
// or control character are copied in one piece. While decoding, non-ASCII
// bytes are checked as UTF-8 on the way; an ill-formed sequence is reported
// once the string has been read to its end, after any other fault inside it.
Status Parser::scan_string(std::string* out) {
  const bool decoding = out != nullptr;
  const char* data = text_.data();
  const std::size_t size = text_.size();
  const std::size_t start = index_;
  bool ill_formed = false;
  for (;;) {
    const std::size_t run = index_;
    std::size_t i = index_;
    for (;;) {
      while (i + 8 <= size) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        if (word_needs_a_look(w)) break;
        i += 8;
      }
      if (i >= size) break;
      const auto c = static_cast<unsigned char>(data[i]);
      if (c >= 0x80) {
        if (decoding && !ill_formed) {
          const std::size_t length = utf8_sequence(reinterpret_cast<const unsigned char*>(data + i), size - i);
          if (length == 0) {
            ill_formed = true;
            ++i;
          } else {
            i += length;
          }
        } else {
          ++i;
        }
        continue;
      }
      if (kStringStops[c]) break;
      ++i;
    }
    if (decoding) out->append(data + run, i - run);
    index_ = i;
    if (index_ == size) return std::unexpected(error(kEofString));
    const char c = data[index_];
    if (c == '"') {
      ++index_;
      if (ill_formed) return std::unexpected(error(kInvalidCodePoint));
      return {};
    }
    if (c == '\\') {
      // A string with escapes grows piece by piece: room for all that is left
      // of it as written (never less than it decodes to) is made once, so a
      // long text of many lines is not copied into larger room again and again.
      if (decoding && run == start) out->reserve(out->size() + (raw_string_end(index_) - index_));
      ++index_;
      if (auto escape = scan_escape(out); !escape) return escape;
      continue;
    }
    // A control character. Decoding counts it as read; skipping stops before it.
    if (decoding) ++index_;
    return std::unexpected(error(kControlCharacter));
  }
}

std::expected<unsigned, Error> Parser::hex_escape() {
  if (text_.size() - index_ < 4) {
    index_ = text_.size();
    return std::unexpected(error(kEofString));
  }
  unsigned value = 0;
  bool valid = true;
  for (int k = 0; k < 4; ++k) {
    const int digit = text::hex_digit_value(text_[index_ + k]);
    valid = valid && digit >= 0;
    value = (value << 4) | static_cast<unsigned>(digit & 0xF);
  }
  index_ += 4;
  if (!valid) return std::unexpected(error(kInvalidEscape));
  return value;
}

// After the backslash. Skipping checks only the form of the escape; decoding
// also pairs UTF-16 surrogates and refuses a lone one.
Status Parser::scan_escape(std::string* out) {
  if (index_ == text_.size()) return std::unexpected(error(kEofString));
  char simple = 0;
  switch (text_[index_++]) {
    case '"':
      simple = '"';
      break;
    case '\\':
      simple = '\\';
      break;
    case '/':
      simple = '/';
      break;
    case 'b':
      simple = '\b';
      break;
    case 'f':
      simple = '\f';
      break;
    case 'n':
      simple = '\n';
      break;
    case 'r':
      simple = '\r';
      break;
    case 't':
      simple = '\t';
      break;
    case 'u':
      break;
    default:
      return std::unexpected(error(kInvalidEscape));
  }
  if (simple != 0) {
    if (out != nullptr) out->push_back(simple);
    return {};
  }
  auto first = hex_escape();
  if (!first) return std::unexpected(first.error());
  if (out == nullptr) return {};
  const unsigned lead = *first;
  if (lead >= 0xDC00 && lead <= 0xDFFF) return std::unexpected(error(kLoneSurrogate));
  if (lead < 0xD800 || lead > 0xDBFF) {
    text::append_utf8(*out, static_cast<char32_t>(lead));
    return {};
  }
  // A leading surrogate: "\u" and a trailing surrogate must follow.
  for (char expected : {'\\', 'u'}) {
    if (index_ == text_.size()) return std::unexpected(error(kEofString));
    if (text_[index_++] != expected) return std::unexpected(error(kUnexpectedEndOfHexEscape));
  }
  auto second = hex_escape();
  if (!second) return std::unexpected(second.error());
  const unsigned trail = *second;
  if (trail < 0xDC00 || trail > 0xDFFF) return std::unexpected(error(kLoneSurrogate));
  text::append_utf8(*out, static_cast<char32_t>(0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00)));
  return {};
}

// A number: whole numbers without fraction or exponent from -2^63 to
// 2^64 - 1 keep their integer kind (non-negative as UInt, negative as Int;
// "-0" is the integer 0); every other number is a double rounded correctly,
// and a whole number beyond that range also keeps its digits. A magnitude
// beyond the double range is "number out of range"; one below it reads as
// zero. Skipping checks the form only.
Status Parser::scan_number(Value* out) {
  const bool skipping = out == nullptr;
  const std::string_view eof_fault = skipping ? kInvalidNumber : kEofValue;
  const std::size_t start = index_;
  const bool negative = peek() == '-';
  if (negative) eat();

  int c = peek();
  if (c < 0) return std::unexpected(error(eof_fault));
  eat();
  std::uint64_t whole = 0;
  bool fits = true;
  bool nonzero = false;        // some digit of the mantissa is not 0
  std::int64_t magnitude = 0;  // decimal position of the first significant digit
  if (c == '0') {
    if (is_digit(peek())) return std::unexpected(peek_error(kInvalidNumber));
  } else if (c >= '1' && c <= '9') {
    whole = static_cast<std::uint64_t>(c - '0');
    nonzero = true;
    magnitude = 1;
    while (is_digit(c = peek())) {
      eat();
      ++magnitude;
      const auto digit = static_cast<std::uint64_t>(c - '0');
      if (fits && whole > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) fits = false;
      if (fits) whole = whole * 10 + digit;
    }
  } else {
    return std::unexpected(error(kInvalidNumber));
  }

  bool integer = true;
  if (peek() == '.') {
    eat();
    integer = false;
    const std::size_t fraction_start = index_;
    while (is_digit(c = peek())) {
      eat();
      if (!nonzero && c != '0') {
        nonzero = true;
        magnitude = -static_cast<std::int64_t>(index_ - 1 - fraction_start);
      }
    }
    if (index_ == fraction_start) {
      return std::unexpected(peek_error(peek() < 0 ? eof_fault : kInvalidNumber));
    }
  }

  std::int64_t exponent = 0;
  if (peek() == 'e' || peek() == 'E') {
    eat();
    integer = false;
    bool exponent_negative = false;
    if (peek() == '+') {
      eat();
    } else if (peek() == '-') {
      eat();
      exponent_negative = true;
    }
    c = peek();
    if (c < 0) return std::unexpected(error(eof_fault));
    eat();
    if (!is_digit(c)) return std::unexpected(error(kInvalidNumber));
    exponent = c - '0';
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    while (is_digit(c = peek())) {
      eat();
      if (skipping) continue;
      const int digit = c - '0';
      if (exponent > kMax / 10 || (exponent == kMax / 10 && digit > kMax % 10)) {
        // An exponent beyond 32 bits: an infinite magnitude is refused at
        // this digit; a vanishing one (or a zero mantissa) reads as zero.
        if (nonzero && !exponent_negative) return std::unexpected(error(kNumberOutOfRange));
        while (is_digit(peek())) eat();
        *out = Value(negative ? -0.0 : 0.0);
        return {};
      }
      exponent = exponent * 10 + digit;
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (skipping) return {};

  if (integer && fits) {
    if (!negative || whole == 0) {
      *out = Value(whole);
      return {};
    }
    if (whole <= (std::uint64_t{1} << 63)) {
      *out = Value(static_cast<std::int64_t>(~whole + 1));
      return {};
    }
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + index_, value);
  if (ec == std::errc::result_out_of_range) {
    if (magnitude + exponent > 0) return std::unexpected(error(kNumberOutOfRange));
    value = negative ? -0.0 : 0.0;
  } else if (ec != std::errc() || end != text_.data() + index_) {
    return std::unexpected(error(kInvalidNumber));  // not reached: the form was checked above
  }
  if (integer) {
    *out = Value(LongInteger{value, std::string(text_.substr(start, index_ - start))});
    return {};
  }
  *out = Value(value);
  return {};
}

}  // namespace json::detail
