// A small "{}" formatter (the compiler's standard library has no <format>):
// each "{}" takes the next argument; "{{" and "}}" stand for braces. Arguments
// may be texts, characters, integers and booleans.
#pragma once

#include <charconv>
#include <concepts>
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
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
void append_arg(std::string& out, T value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Appends the text up to the next "{}" and returns the rest after it.
inline std::string_view copy_until_placeholder(std::string& out, std::string_view pattern) {
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      out.push_back('{');
      i += 2;
    } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out.push_back('}');
      i += 2;
    } else if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      return pattern.substr(i + 2);
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return {};
}

}  // namespace format_detail

template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
  std::string out;
  out.reserve(pattern.size() + 16 * sizeof...(Args));
  ((pattern = format_detail::copy_until_placeholder(out, pattern), format_detail::append_arg(out, args)), ...);
  format_detail::copy_until_placeholder(out, pattern);
  return out;
}

}  // namespace ov
