// Which notes hold each trigram (three bytes in a row) of their lower-cased
// texts, so that a search word costs a lookup of its trigrams rather than a
// scan of every text. Notes are numbers; the notes of a trigram are kept
// ascending, as the gaps between them in variable-length bytes, or as a
// bitmap where that is smaller. A trigram held by more than three quarters
// of the notes keeps no list: it would narrow a search little and cost the
// most.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace search {

using Trigram = std::uint32_t;

// The trigrams of a search word that every note holding the word holds too:
// all of them but those with a line feed, which may span two of a body's
// blocks. Each once; none for a word shorter than three bytes.
std::vector<Trigram> word_trigrams(std::string_view word);

// Gathers the distinct trigrams of one note's texts (line feeds left out, as
// above).
class TrigramCollector {
 public:
  TrigramCollector();
  void add(std::string_view text);
  std::span<const Trigram> trigrams() const { return list_; }
  void clear();

 private:
  void grow();

  // The trigrams seen, hashed into a table small enough to stay in the
  // processor's nearest cache: each slot holds a trigram in its low 24 bits
  // and, above them, the round it was seen in (so that clearing is a new
  // round); 0 is a slot never used.
  std::vector<std::uint32_t> slots_;
  std::uint32_t round_ = 1;
  std::vector<Trigram> list_;
};

class TrigramPostings {
 public:
  class Builder {
   public:
    Builder();
    ~Builder();
    Builder(Builder&&) noexcept;
    Builder& operator=(Builder&&) noexcept;
    // `note` is greater than every note added before; `trigrams` holds each
    // trigram once.
    void add(std::uint32_t note, std::span<const Trigram> trigrams);
    // The lists of notes below `note_count`; the builder is left empty.
    TrigramPostings finish(std::uint32_t note_count);

   private:
    struct List;
    List& list_of(Trigram trigram);
    // Trigram -> 1 + its list's place in `lists_`, by the first two bytes,
    // then the third: text uses few of the possible pairs.
    std::vector<std::unique_ptr<std::uint32_t[]>> pages_;
    std::vector<List> lists_;
  };

  // The notes, ascending, whose texts may hold every one of `trigrams`: all
  // that hold those trigrams with a list. None when no trigram has one: any
  // note may.
  std::optional<std::vector<std::uint32_t>> notes_holding(std::span<const Trigram> trigrams) const;
  // The notes covered: those below this number.
  std::uint32_t note_count() const { return note_count_; }

 private:
  enum class Form : std::uint8_t { Gaps, Bitmap, Common };
  struct Entry {
    Trigram trigram : 24 = 0;
    Form form : 8 = Form::Gaps;
    std::uint32_t count = 0;
    std::uint32_t begin = 0;  // in `gaps_` or `bits_`
    std::uint32_t end = 0;
  };
  const Entry* find(Trigram trigram) const;

  std::vector<Entry> entries_;  // by trigram
  std::vector<std::uint8_t> gaps_;
  std::vector<std::uint64_t> bits_;
  std::uint32_t note_count_ = 0;
};

}  // namespace search
