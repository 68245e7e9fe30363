// The places of a search word in a row of the text index, found from the
// places of its trigrams, each distinct trigram read once.
//
// A word of three characters or more is looked up by its distinct trigrams,
// each a phrase of the match on its own, and its places are where its
// trigrams follow one another in its order: a walk over the trigrams' places
// merged in column order, matched against the word's sequence of trigrams as
// a text is matched against a pattern (each place read once, whatever the
// word's length or how often one of its trigrams repeats). A word of many
// kinds of trigrams is looked up by its first part that has few (its places
// hold every place of the word, and then some), so that no word makes a
// match of more than a fixed number of phrases. A word of two characters is
// any of the trigrams that begin with it.
//
// The walks are bounded too: one that would read more than a fixed number of
// places in a row stops and says so, and its caller then answers what holds
// for any note (the search then reads the note itself).
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// How one word is looked up: the phrases it adds to the match, in order.
struct WordLookup {
  enum class Kind {
    Phrase,    // the word itself, one phrase of its trigrams, none repeated
    Sequence,  // its distinct trigrams, in `pattern`'s order
    AnyOf,     // a place of any of its phrases is a place of the word
  };
  Kind kind = Kind::Sequence;
  std::vector<std::string> phrases;  // each one trigram, but for a Phrase
  // Sequence: for each trigram of the text looked up, its phrase's place in
  // `phrases`; Phrase: one entry per trigram of the word.
  std::vector<std::size_t> pattern;
  // The characters of the text looked up (the word, or its first part).
  std::size_t chars = 0;
  // Whether the text looked up is the word itself, so that its places are
  // exactly the word's.
  bool whole = true;
};

// At most this many distinct trigrams are looked up for one word.
inline constexpr std::size_t kMostTrigramsOfAWord = 32;
// A walk reads at most this many places of a row.
inline constexpr std::size_t kMostPlacesWalked = 1 << 16;

// The lookup of a word of three characters or more: the word as a phrase
// when its trigrams are at most `kMostTrigramsOfAWord` and none repeats (the
// table then matches it exactly, each trigram's places read once); else its
// distinct trigrams, or those of its first part with at most
// `kMostTrigramsOfAWord` distinct ones.
WordLookup sequence_lookup(std::string_view word);

// What the functions on a match's rows are told of its words, as text: per
// word, its kind, its length in characters and its phrases' numbers in the
// match ("S" with the pattern's phrases, "A" with any-of phrases, "X" for a
// phrase to exclude).
struct WordLayout {
  enum class Kind { Sequence, AnyOf, Excluded };
  Kind kind = Kind::AnyOf;
  std::size_t chars = 0;
  std::vector<int> phrases;  // Sequence: one per trigram of the pattern
};
// `lookup` whose phrases begin at `first_phrase` in the match.
WordLayout layout_of(const WordLookup& lookup, int first_phrase);
std::string encode_layouts(const std::vector<WordLayout>& words);
std::vector<WordLayout> decode_layouts(std::string_view text);

// A layout ready for walks: the sequence's distinct phrases and its pattern
// as their positions, with its table of partial matches.
class WordWalker {
 public:
  explicit WordWalker(const WordLayout& word);

  const WordLayout& layout() const { return layout_; }

  enum class Walked { Ended, Stopped, TooLong, Failed };
  // Calls `place(column, offset)` with each place of the word in the row, in
  // column order, then by offset, until it answers true (Stopped). With
  // `overlapping` false, a place within an earlier one is passed over, as the
  // scoring counts from the left without overlaps. Failed: SQLite's code of
  // the failed read in `*rc`.
  template <typename Place>
  Walked walk(const Fts5ExtensionApi* api, Fts5Context* fts, bool overlapping, int* rc, Place&& place);

  // For a word of any of its phrases: calls `place` with each place of one
  // phrase after another, each in column order; an answer of true ends that
  // phrase's places (the next phrase's follow). Stopped never.
  template <typename Place>
  Walked each_phrase_place(const Fts5ExtensionApi* api, Fts5Context* fts, int* rc, Place&& place);

 private:
  struct Head {
    int column = 0;
    int offset = 0;
    std::size_t symbol = 0;
    Fts5PhraseIter iter{};
  };
  bool start(const Fts5ExtensionApi* api, Fts5Context* fts, int* rc);
  // The next place of any phrase, in order; false when none is left.
  bool next(const Fts5ExtensionApi* api, Fts5Context* fts, Head& out);
  static bool later(const Head& a, const Head& b) {
    return a.column != b.column ? a.column > b.column : a.offset > b.offset;
  }

  WordLayout layout_;
  std::vector<int> distinct_;         // phrase numbers
  std::vector<std::size_t> symbols_;  // the pattern, as places in `distinct_`
  std::vector<std::size_t> partial_;  // longest proper border of each prefix
  std::vector<Head> heads_;           // a heap, earliest place on top
};

template <typename Place>
WordWalker::Walked WordWalker::walk(const Fts5ExtensionApi* api, Fts5Context* fts, bool overlapping, int* rc,
                                    Place&& place) {
  if (!start(api, fts, rc)) return Walked::Failed;
  const bool sequence = layout_.kind == WordLayout::Kind::Sequence;
  const std::size_t length = sequence ? symbols_.size() : 1;
  const int chars = static_cast<int>(layout_.chars);
  std::size_t matched = 0;
  int last_column = -1, last_offset = 0;
  int free_column = -1, free_from = 0;  // places before this lie within the last one passed
  Head h;
  for (std::size_t read = 0; next(api, fts, h); ++read) {
    if (read == kMostPlacesWalked) return Walked::TooLong;
    if (h.column != last_column || h.offset != last_offset + 1) matched = 0;
    last_column = h.column;
    last_offset = h.offset;
    if (!overlapping && h.column == free_column && h.offset < free_from) {
      matched = 0;
      continue;
    }
    if (sequence) {
      while (matched > 0 && symbols_[matched] != h.symbol) matched = partial_[matched - 1];
      if (symbols_[matched] == h.symbol) ++matched;
    } else {
      matched = 1;
    }
    if (matched < length) continue;
    const int at = h.offset - static_cast<int>(length) + 1;
    if (place(h.column, at)) return Walked::Stopped;
    if (overlapping) {
      matched = sequence ? partial_[length - 1] : 0;
    } else {
      matched = 0;
      free_column = h.column;
      free_from = at + chars;
    }
  }
  return Walked::Ended;
}

template <typename Place>
WordWalker::Walked WordWalker::each_phrase_place(const Fts5ExtensionApi* api, Fts5Context* fts, int* rc,
                                                 Place&& place) {
  *rc = SQLITE_OK;
  const int phrases = api->xPhraseCount(fts);
  std::size_t read = 0;
  for (const int phrase : distinct_) {
    if (phrase >= phrases) continue;
    Fts5PhraseIter iter{};
    int column = 0, offset = 0;
    if (const int code = api->xPhraseFirst(fts, phrase, &iter, &column, &offset); code != SQLITE_OK) {
      *rc = code;
      return Walked::Failed;
    }
    for (; column >= 0; api->xPhraseNext(fts, &iter, &column, &offset)) {
      if (++read > kMostPlacesWalked) return Walked::TooLong;
      if (place(column, offset)) break;
    }
  }
  return Walked::Ended;
}

}  // namespace search
