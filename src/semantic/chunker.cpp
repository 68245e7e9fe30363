/*
 * Cuts text into pieces measured in characters, not bytes. split_into_chunks unifies line endings,
 * then paragraphs yields trimmed views split at blank lines, and a loop joins neighbouring
 * paragraphs in one buffer until the next would pass the limit. A paragraph longer than the limit
 * first flushes that buffer and then goes to pack_words, so the chunks keep the order of the text.
 * The views point into the unified string, which has to outlive the loop.
 */
#include "semantic/chunker.h"

#include <algorithm>

#include "text/lines.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace semantic {
namespace {

std::vector<std::string_view> paragraphs(std::string_view text) {
  std::vector<std::string_view> out;
  while (true) {
    const std::size_t cut = text.find("\n\n");
    const std::string_view piece = text::trim(text.substr(0, cut));
    if (!piece.empty()) out.push_back(piece);
    if (cut == std::string_view::npos) break;
    // Two line feeds are dropped per cut: "a\n\n\n\nb" gives "a", then an empty piece that is
    // skipped, then "b".
    text.remove_prefix(cut + 2);
  }
  return out;
}

// A paragraph longer than the limit, packed word by word.
void pack_words(std::string_view paragraph, std::size_t limit, std::vector<std::string>& out) {
  std::string piece;
  std::size_t piece_chars = 0;
  const auto emit_piece = [&] {
    if (!piece.empty()) out.push_back(std::move(piece));
    // A moved-from string has unspecified content, so it is cleared before it is filled again.
    piece.clear();
    piece_chars = 0;
  };
  for (std::string_view word : text::split_white_space(paragraph)) {
    const std::size_t word_chars = text::count_scalars(word);
    if (word_chars > limit) {
      emit_piece();
      // The last part is not joined with the next word: with a limit of 900, 950 letters and "cd"
      // give 900, 50 and 2 characters.
      while (!word.empty()) {
        const std::string_view part = text::take_scalars(word, limit);
        out.emplace_back(part);
        word.remove_prefix(part.size());
      }
    } else if (!piece.empty() && piece_chars + 1 + word_chars > limit) {
      // The 1 in the test stands for the joining blank: at limit 80, two words of 40 need 81 and
      // are parted.
      emit_piece();
      piece = word;
      piece_chars = word_chars;
    } else {
      if (!piece.empty()) {
        piece.push_back(' ');
        ++piece_chars;
      }
      piece.append(word);
      piece_chars += word_chars;
    }
  }
  emit_piece();
}

}  // namespace

std::vector<std::string> split_into_chunks(std::string_view text, std::size_t limit) {
  // The floor also keeps the limit above 0, which the part loop in pack_words needs to make
  // progress.
  limit = std::max<std::size_t>(limit, 80);
  const std::string unified = ::text::with_line_feeds(text);
  std::vector<std::string> out;
  std::string current;
  std::size_t current_chars = 0;
  const auto emit_current = [&] {
    if (!current.empty()) out.push_back(std::move(current));
    current.clear();
    current_chars = 0;
  };
  for (const std::string_view paragraph : paragraphs(unified)) {
    const std::size_t chars = text::count_scalars(paragraph);
    if (chars <= limit) {
      // The 2 is the blank line between paragraphs: 449 + 449 + 2 = 900 fits, 500 + 400 + 2 = 902
      // does not.
      if (!current.empty() && current_chars + chars + 2 > limit) {
        emit_current();
      } else if (!current.empty()) {
        current.append("\n\n");
        current_chars += 2;
      }
      current.append(paragraph);
      current_chars += chars;
    } else {
      emit_current();
      pack_words(paragraph, limit, out);
    }
  }
  emit_current();
  return out;
}

std::vector<std::string> build_embed_inputs(std::string_view title, const std::vector<std::string>& chunks) {
  std::vector<std::string> inputs;
  inputs.reserve(chunks.size());
  // The title comes on top of the chunk, so an input can be longer than the limit the text was cut
  // to.
  for (const std::string& chunk : chunks) inputs.push_back(std::string(title) + "\n\n" + chunk);
  return inputs;
}

}  // namespace semantic
