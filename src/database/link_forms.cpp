#include "database/link_forms.h"

namespace db {
namespace {

// The first occurrence of `c` at or after `from`, remembered across calls with
// growing `from`, so a text full of openers is still read in linear time.
class NextOf {
 public:
  NextOf(std::string_view text, char c) : text_(text), c_(c) {}
  std::size_t at_or_after(std::size_t from) {
    if (!known_ || (found_ != std::string_view::npos && found_ < from)) {
      found_ = text_.find(c_, from);
      known_ = true;
    }
    return found_;
  }

 private:
  std::string_view text_;
  char c_;
  std::size_t found_ = std::string_view::npos;
  bool known_ = false;
};

}  // namespace

std::vector<LinkMatch> scan_wiki_links(std::string_view text) {
  std::vector<LinkMatch> matches;
  NextOf close(text, ']');
  std::size_t i = 0;
  while (i + 1 < text.size()) {
    if (text[i] != '[' || text[i + 1] != '[') {
      ++i;
      continue;
    }
    // The name runs to the first "]"; it must be non-empty and followed by "]]".
    const std::size_t name_begin = i + 2;
    const std::size_t j = close.at_or_after(name_begin);
    if (j == std::string_view::npos) break;  // no "]" left: no later match either
    if (j > name_begin && j + 1 < text.size() && text[j + 1] == ']') {
      matches.push_back({i, j + 2, text.substr(name_begin, j - name_begin)});
      i = j + 2;
    } else {
      ++i;
    }
  }
  return matches;
}

std::vector<LinkMatch> scan_mentions(std::string_view text) {
  constexpr std::string_view kDoc = "](doc:";
  std::vector<LinkMatch> matches;
  NextOf close_bracket(text, ']');
  NextOf close_paren(text, ')');
  std::size_t i = 0;
  while (i + 1 < text.size()) {
    if (text[i] != '@' || text[i + 1] != '[') {
      ++i;
      continue;
    }
    const std::size_t label_begin = i + 2;
    const std::size_t j = close_bracket.at_or_after(label_begin);
    if (j == std::string_view::npos) break;
    if (j > label_begin && text.substr(j, kDoc.size()) == kDoc) {
      const std::size_t id_begin = j + kDoc.size();
      const std::size_t k = close_paren.at_or_after(id_begin);
      if (k != std::string_view::npos && k > id_begin) {
        matches.push_back({i, k + 1, text.substr(id_begin, k - id_begin)});
        i = k + 1;
        continue;
      }
    }
    ++i;
  }
  return matches;
}

}  // namespace db
