#include "search/like_patterns.h"

namespace search {

std::string escape_like(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '%' || c == '_') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> like_patterns_for_terms(const std::vector<std::string>& words) {
  std::vector<std::string> patterns;
  patterns.reserve(words.size());
  for (const std::string& word : words) patterns.push_back("%" + escape_like(word) + "%");
  return patterns;
}

}  // namespace search
