/*
 * Turns a search word into phrases for an FTS5 match, then finds the word's places in a matching
 * row. sequence_lookup cuts the word into trigrams, layout_of numbers them within the match, and
 * encode_layouts and decode_layouts carry the numbers as text. A WordWalker built from a layout
 * merges its phrases' places into one ordered stream; start must run before next, since it fills
 * the heap that next drains.
 */
#include "search/text_index_word_places.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "text/utf8.h"

namespace search {

// The trigrams of "banana" are ban, ana, nan, ana: three phrases and the pattern 0 1 2 1, so it
// stays a Sequence. In "notes" none of the three repeats, so the word becomes one Phrase.
WordLookup sequence_lookup(std::string_view word) {
  std::vector<std::size_t> starts;  // of each character, and the end
  for (std::size_t i = 0; i < word.size();) {
    starts.push_back(i);
    text::next_scalar(word, i);
  }
  starts.push_back(word.size());
  const std::size_t chars = starts.size() - 1;
  WordLookup lookup;
  lookup.kind = WordLookup::Kind::Sequence;
  std::unordered_map<std::string_view, std::size_t> seen;
  std::size_t trigrams = 0;
  for (; trigrams + 3 <= chars; ++trigrams) {
    const std::string_view trigram = word.substr(starts[trigrams], starts[trigrams + 3] - starts[trigrams]);
    auto found = seen.find(trigram);
    if (found == seen.end()) {
      // Only a new trigram past the limit ends the loop; repeats of known ones go on lengthening
      // the pattern.
      if (seen.size() == kMostTrigramsOfAWord) break;
      found = seen.emplace(trigram, lookup.phrases.size()).first;
      lookup.phrases.emplace_back(trigram);
    }
    lookup.pattern.push_back(found->second);
  }
  // A run of n trigrams covers n + 2 characters, so for a word of three or more this falls short
  // of `chars` only when the loop broke off early.
  lookup.chars = trigrams + 2;
  lookup.whole = lookup.chars == chars;
  if (lookup.whole && lookup.phrases.size() == lookup.pattern.size()) {
    lookup.kind = WordLookup::Kind::Phrase;
    lookup.phrases = {std::string(word)};
  }
  return lookup;
}

// With `first_phrase` 4, "banana" gets the phrases 4 5 6 5. A Phrase becomes AnyOf with a single
// number, since a place of that phrase is already a place of the word.
WordLayout layout_of(const WordLookup& lookup, int first_phrase) {
  WordLayout layout;
  layout.chars = lookup.chars;
  if (lookup.kind == WordLookup::Kind::Sequence) {
    layout.kind = WordLayout::Kind::Sequence;
    for (const std::size_t p : lookup.pattern) layout.phrases.push_back(first_phrase + static_cast<int>(p));
  } else {
    layout.kind = WordLayout::Kind::AnyOf;
    for (std::size_t p = 0; p < lookup.phrases.size(); ++p)
      layout.phrases.push_back(first_phrase + static_cast<int>(p));
  }
  return layout;
}

// "banana" from phrase 4 on is written "S 6 4 5 6 5"; a semicolon parts it from the next word.
std::string encode_layouts(const std::vector<WordLayout>& words) {
  std::string out;
  for (const WordLayout& w : words) {
    if (!out.empty()) out.push_back(';');
    out.push_back(w.kind == WordLayout::Kind::Sequence ? 'S' : w.kind == WordLayout::Kind::AnyOf ? 'A' : 'X');
    out += " " + std::to_string(w.chars);
    for (const int p : w.phrases) out += " " + std::to_string(p);
  }
  return out;
}

std::vector<WordLayout> decode_layouts(std::string_view text) {
  std::vector<WordLayout> words;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(';'), text.size());
    std::string_view word = text.substr(0, end);
    text = end < text.size() ? text.substr(end + 1) : std::string_view();
    if (word.empty()) continue;
    WordLayout w;
    w.kind = word[0] == 'S'   ? WordLayout::Kind::Sequence
             : word[0] == 'X' ? WordLayout::Kind::Excluded
                              : WordLayout::Kind::AnyOf;
    word.remove_prefix(1);
    bool first = true;
    while (!word.empty()) {
      while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
      if (word.empty()) break;
      long value = 0;
      const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
      // A malformed or negative number ends this word; the numbers read before it are kept.
      if (ec != std::errc() || value < 0) break;
      word.remove_prefix(static_cast<std::size_t>(ptr - word.data()));
      if (first) {
        w.chars = static_cast<std::size_t>(value);
        first = false;
      } else {
        w.phrases.push_back(static_cast<int>(value));
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

WordWalker::WordWalker(const WordLayout& word) : layout_(word) {
  if (layout_.kind != WordLayout::Kind::Sequence) {
    distinct_ = layout_.phrases;
    return;
  }
  // The phrases 4 5 4 5, as "ababab" may have, give distinct_ 4 5, symbols_ 0 1 0 1 and partial_ 0
  // 0 1 2.
  for (const int p : layout_.phrases) {
    auto at = std::ranges::find(distinct_, p);
    if (at == distinct_.end()) at = distinct_.insert(distinct_.end(), p);
    symbols_.push_back(static_cast<std::size_t>(at - distinct_.begin()));
  }
  // The table of partial matches of the pattern: for each prefix, the
  // length of its longest proper prefix that is also its suffix.
  partial_.assign(symbols_.size(), 0);
  for (std::size_t i = 1, k = 0; i < symbols_.size(); ++i) {
    while (k > 0 && symbols_[i] != symbols_[k]) k = partial_[k - 1];
    if (symbols_[i] == symbols_[k]) ++k;
    partial_[i] = k;
  }
}

bool WordWalker::start(const Fts5ExtensionApi* api, Fts5Context* fts, int* rc) {
  *rc = SQLITE_OK;
  heads_.clear();
  if (layout_.kind == WordLayout::Kind::Sequence && symbols_.empty()) return true;
  const int phrases = api->xPhraseCount(fts);
  for (std::size_t s = 0; s < distinct_.size(); ++s) {
    if (distinct_[s] >= phrases) continue;  // named in the layout, not in the match: no place
    Head h;
    h.symbol = s;
    if (const int code = api->xPhraseFirst(fts, distinct_[s], &h.iter, &h.column, &h.offset); code != SQLITE_OK) {
      *rc = code;
      return false;
    }
    if (h.column >= 0) heads_.push_back(h);
  }
  // Standard heaps keep the greatest element in front, so comparing by `later` puts the earliest
  // place there.
  std::ranges::make_heap(heads_, later);
  return true;
}

bool WordWalker::next(const Fts5ExtensionApi* api, Fts5Context* fts, Head& out) {
  if (heads_.empty()) return false;
  // One phrase left (a word of one trigram, or the last of several): its
  // places in their own order, with no heap to keep.
  if (heads_.size() == 1) {
    Head& h = heads_.front();
    out.column = h.column;
    out.offset = h.offset;
    out.symbol = h.symbol;
    api->xPhraseNext(fts, &h.iter, &h.column, &h.offset);
    if (h.column < 0) heads_.clear();
    return true;
  }
  // The earliest head moves to the back, is copied out and advanced there, and then rejoins the
  // heap or is dropped when its phrase has no more places.
  std::ranges::pop_heap(heads_, later);
  Head& h = heads_.back();
  out.column = h.column;
  out.offset = h.offset;
  out.symbol = h.symbol;
  api->xPhraseNext(fts, &h.iter, &h.column, &h.offset);
  if (h.column >= 0) {
    std::ranges::push_heap(heads_, later);
  } else {
    heads_.pop_back();
  }
  return true;
}

}  // namespace search
