// White space by the Unicode White_Space property, over UTF-8 text.
#include "text/whitespace.h"

#include "text/utf8.h"

namespace text {

bool is_white_space(char32_t c) {
  switch (c) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2000:
    case 0x2001:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2007:
    case 0x2008:
    case 0x2009:
    case 0x200A:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return false;
  }
}

std::string_view trim_start(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t next = i;
    if (!is_white_space(next_scalar(s, next))) break;
    i = next;
  }
  return s.substr(i);
}

std::string_view trim_end(std::string_view s) {
  // Walk back one character at a time: its first byte is the last byte that is
  // not a continuation byte. White space is at most three bytes long, and a
  // character only counts when its decoding ends exactly where the text does.
  std::size_t end = s.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && end - start < 3 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) {
      --start;
    }
    std::size_t next = start;
    const char32_t c = next_scalar(s.substr(0, end), next);
    if (next != end || !is_white_space(c)) break;
    end = start;
  }
  return s.substr(0, end);
}

std::string_view trim(std::string_view s) { return trim_end(trim_start(s)); }

bool is_blank(std::string_view s) { return trim_start(s).empty(); }

std::vector<std::string_view> split_white_space(std::string_view s) {
  std::vector<std::string_view> pieces;
  std::size_t piece_start = 0;
  bool in_piece = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t at = i;
    const bool white = is_white_space(next_scalar(s, i));
    if (white && in_piece) {
      pieces.push_back(s.substr(piece_start, at - piece_start));
      in_piece = false;
    } else if (!white && !in_piece) {
      piece_start = at;
      in_piece = true;
    }
  }
  if (in_piece) pieces.push_back(s.substr(piece_start));
  return pieces;
}

std::string collapse_white_space(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const std::string_view piece : split_white_space(s)) {
    if (!out.empty()) out.push_back(' ');
    out.append(piece);
  }
  return out;
}

}  // namespace text
