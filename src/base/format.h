// A small "{}" formatter (the compiler's standard library has no <format>):
// each "{}" takes the next argument; "{{" and "}}" stand for braces. Arguments
// may be texts, characters, integers and booleans. As with std::format, the
// pattern is checked when the program is compiled: a pattern whose count of
// "{}" differs from the count of arguments does not compile.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace ov {
namespace format_detail {

inline void append_arg(std::string& out, std::string_view s) { out.append(s); }
inline void append_arg(std::string& out, const std::string& s) { out.append(s); }
inline void append_arg(std::string& out, const char* s) { out.append(s); }
inline void append_arg(std::string& out, char c) { out.push_back(c); }
inline void append_arg(std::string& out, bool b) { out.append(b ? "true" : "false"); }
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) void append_arg(std::string& out, T value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Where the first "{}" of `pattern` starts, "{{" and "}}" read as escaped
// braces; npos when there is none. The one reading of a pattern: the
// compile-time count of placeholders and the copying both use it.
constexpr std::size_t find_placeholder(std::string_view pattern) {
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    const bool has_next = i + 1 < pattern.size();
    if (has_next && (c == '{' || c == '}') && pattern[i + 1] == c) {
      i += 2;
    } else if (has_next && c == '{' && pattern[i + 1] == '}') {
      return i;
    } else {
      ++i;
    }
  }
  return std::string_view::npos;
}

constexpr std::size_t count_placeholders(std::string_view pattern) {
  std::size_t count = 0;
  for (std::size_t at = find_placeholder(pattern); at != std::string_view::npos; at = find_placeholder(pattern)) {
    ++count;
    pattern.remove_prefix(at + 2);
  }
  return count;
}

// Appends `text`, which holds no placeholder, with its escaped braces as
// single braces.
inline void append_literal(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    out.push_back(c);
    i += (c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c ? 2 : 1;
  }
}

// Appends the text up to the next "{}" and returns the rest after it.
inline std::string_view copy_until_placeholder(std::string& out, std::string_view pattern) {
  const std::size_t at = find_placeholder(pattern);
  append_literal(out, pattern.substr(0, at));
  return at == std::string_view::npos ? std::string_view() : pattern.substr(at + 2);
}

// Not constexpr on purpose: reaching it while a pattern is checked at
// compile time is the error the compiler shows.
void the_pattern_has_not_one_placeholder_per_argument();

// A pattern checked when the program is compiled: it holds exactly one "{}"
// for each argument, so no argument is dropped and no text after a missing
// argument is lost.
template <class... Args>
struct CheckedPattern {
  template <class Text>
  requires std::convertible_to<const Text&, std::string_view>
  consteval CheckedPattern(const Text& text) : text(text) {
    if (count_placeholders(this->text) != sizeof...(Args)) the_pattern_has_not_one_placeholder_per_argument();
  }
  std::string_view text;
};

}  // namespace format_detail

// The pattern of a call with these arguments (the arguments alone decide the
// types; the pattern is checked against them).
template <class... Args>
using FormatPattern = format_detail::CheckedPattern<std::type_identity_t<Args>...>;

template <class... Args>
std::string format(FormatPattern<Args...> checked, const Args&... args) {
  std::string_view pattern = checked.text;
  std::string out;
  out.reserve(pattern.size() + 16 * sizeof...(Args));
  ((pattern = format_detail::copy_until_placeholder(out, pattern), format_detail::append_arg(out, args)), ...);
  format_detail::copy_until_placeholder(out, pattern);
  return out;
}

}  // namespace ov
