/*
 * Answers substring questions about several texts as if line feeds joined them, searching text by
 * text and building the joined copy only when a match could depend on the joins.
 */
#include "search/note_body.h"

#include "search/text_find.h"

namespace search {
namespace {

int occurrences_in(std::string_view text, std::string_view word, int cap) {
  int count = 0;
  // Resuming behind the whole match keeps overlaps out: "aa" counts twice in "aaaaa".
  for (std::size_t at = find_text(text, word); at != std::string_view::npos && count < cap;
       at = find_text(text, word, at + word.size())) {
    ++count;
  }
  return count;
}

}  // namespace

bool NoteBody::within_one_text(std::string_view word) const {
  // A single text is its own join, so any word can be searched there directly.
  return texts_.size() == 1 || (!word.empty() && word.find('\n') == std::string_view::npos);
}

std::string NoteBody::joined() const {
  std::string out;
  append_to(out);
  return out;
}

bool NoteBody::contains(std::string_view word) const {
  if (!within_one_text(word)) return holds_text(joined(), word);
  for (const std::string_view text : texts_) {
    if (holds_text(text, word)) return true;
  }
  return false;
}

int NoteBody::occurrences(std::string_view word, int cap) const {
  if (!within_one_text(word)) return occurrences_in(joined(), word, cap);
  int count = 0;
  for (const std::string_view text : texts_) {
    if (count >= cap) break;
    // Passes on what is left of the cap: with 4 of 5 found, this text adds at most 1.
    count += occurrences_in(text, word, cap - count);
  }
  return count;
}

void NoteBody::append_to(std::string& out) const {
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if (i > 0) out.push_back('\n');
    out += texts_[i];
  }
}

}  // namespace search
