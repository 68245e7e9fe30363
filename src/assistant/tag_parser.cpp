/*
 * Splits a reply at commas and line feeds and strips each piece in a fixed order: marks,
 * numbering, then wrapping characters at both ends. What is left is lower-cased and kept unless it
 * is empty, too long or already in the list.
 */
#include "assistant/tag_parser.h"

#include <algorithm>

#include "text/case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace assistant {
namespace {

constexpr std::size_t kMaxTags = 8;
constexpr std::size_t kMaxTagChars = 32;

template <class Pred>
std::string_view drop_leading(std::string_view s, Pred in_set) {
  while (!s.empty() && in_set(s.front())) s.remove_prefix(1);
  return s;
}

template <class Pred>
std::string_view drop_trailing(std::string_view s, Pred in_set) {
  while (!s.empty() && in_set(s.back())) s.remove_suffix(1);
  return s;
}

bool is_mark(char c) { return c == ' ' || c == '#' || c == '*' || c == '-'; }
bool is_numbering(char c) { return (c >= '0' && c <= '9') || c == '.' || c == ')'; }
bool is_wrapping(char c) { return c == ' ' || c == '"' || c == '\'' || c == '.'; }

}  // namespace

std::vector<std::string> parse_suggested_tags(std::string_view reply) {
  std::vector<std::string> tags;
  std::size_t start = 0;
  // `<=` lets the empty piece after a final comma through; `start` then becomes size + 1 and ends
  // the loop. An empty reply takes one such turn.
  while (start <= reply.size() && tags.size() < kMaxTags) {
    const std::size_t end = std::min(reply.find_first_of(",\n", start), reply.size());
    std::string_view piece = text::trim(reply.substr(start, end - start));
    start = end + 1;
    piece = drop_leading(piece, is_mark);
    piece = drop_leading(piece, is_numbering);
    piece = drop_trailing(drop_leading(piece, is_wrapping), is_wrapping);
    if (piece.empty()) continue;
    std::string tag = text::to_lower(piece);
    if (text::count_scalars(tag) > kMaxTagChars) continue;
    // Compared in lower case, so "Garden" and "garden" count as one.
    if (std::ranges::find(tags, tag) != tags.end()) continue;
    tags.push_back(std::move(tag));
  }
  return tags;
}

}  // namespace assistant
