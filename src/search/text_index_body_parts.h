// Where the texts of a note's body lie in the text index's body column, so
// that the index's places alone tell which of the note's blocks the search's
// LIKE statement picks, and so whether a word to exclude lies in the body as
// the search forms it: the matching blocks, or the content when none match.
//
// The body column holds the note's content and then each block in rowid
// order, each lower-cased, between line feeds; the index gives each place of
// a phrase as the number of characters before it in the column. The parts
// record, in those characters, where the content and each block begin and
// end, and the runs of characters that lower-casing changed other than by
// folding A to Z (an "É" that became "é", an "İ" that became "i̇"). The
// store's LIKE ignores case for the ASCII letters alone, and a search word
// is lower-cased all through, so a block holds the word by LIKE exactly when
// its lower-cased text holds it at a place where no character changed that
// way.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// Writes the parts while the body column is put together.
class BodyPartsWriter {
 public:
  // Records the text placed `start` characters into the column: `raw` as
  // stored, `lowered` its lower-casing as the column holds it. Answers its
  // length in the column's characters.
  std::size_t add(std::string_view raw, std::string_view lowered, std::size_t start);
  // The parts as the index stores them; none when a text could not be
  // mapped character by character (not UTF-8, holding a NUL, or lower-cased
  // in some other way), and the search then cannot tell.
  std::optional<std::string> encoded() const;

 private:
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
  };
  std::vector<Span> parts_;
  std::vector<Span> changed_;
  bool mapped_ = true;
};

// Answers `search_text_body_holds(search_text, layout, parts)` for a row of a
// match: 1 when a place of an excluded phrase lies in one of the blocks that
// a place of a required word picks, or, when no block is picked, in the
// content; else 0 (also when `parts` is null, and when the row holds more
// places than a walk reads). `layout` names the match's words as
// `encode_layouts` writes them (text_index_word_places.h): the required
// words with their lengths in characters, and the phrases to exclude.
void answer_body_holds(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int arguments,
                       sqlite3_value** values);

}  // namespace search
