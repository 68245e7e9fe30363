// A note's body as the scoring reads it: the lower-cased texts of its
// matching blocks joined by line feeds, or its own lower-cased `content`. The
// texts are kept apart, so a search over texts held in memory need not copy
// them into one.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace search {

class NoteBody {
 public:
  explicit NoteBody(std::span<const std::string_view> texts) : texts_(texts) {}

  // Whether the joined text holds `word`.
  bool contains(std::string_view word) const;
  // The occurrences of `word` in the joined text, from the left without
  // overlaps, counted up to `cap`.
  int occurrences(std::string_view word, int cap) const;
  // Appends the joined text to `out`.
  void append_to(std::string& out) const;

 private:
  // A word with no line feed lies within one text wherever it occurs; any
  // other is looked up in the joined text.
  bool within_one_text(std::string_view word) const;
  std::string joined() const;

  std::span<const std::string_view> texts_;
};

}  // namespace search
