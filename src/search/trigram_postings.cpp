/*
 * Builds compact lists of the notes holding each byte trigram and intersects them to answer a
 * search. A TrigramCollector gathers one note's distinct trigrams and is cleared before the next;
 * the Builder takes them in ascending note order, and finish packs its lists into a
 * TrigramPostings. notes_holding starts from the shortest list of a word's trigrams and strikes
 * out notes by the others. Its answer names candidates, since the trigrams may lie apart in a
 * note.
 */
#include "search/trigram_postings.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace search {
namespace {

constexpr std::size_t kTrigramCount = std::size_t{1} << 24;
constexpr std::size_t kPageBits = 8;  // a page holds the trigrams sharing their first two bytes
constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;

// The trigram at `at`, or none when one of its bytes is a line feed.
bool trigram_at(std::string_view text, std::size_t at, Trigram& trigram) {
  // Read as unsigned, since a byte of 0x80 or more could otherwise be sign-extended over its
  // neighbours. "abc" gives 0x616263. `at + 2` must lie within the text.
  const auto a = static_cast<unsigned char>(text[at]);
  const auto b = static_cast<unsigned char>(text[at + 1]);
  const auto c = static_cast<unsigned char>(text[at + 2]);
  if (a == '\n' || b == '\n' || c == '\n') return false;
  trigram = (Trigram{a} << 16) | (Trigram{b} << 8) | c;
  return true;
}

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
void append_gap(std::vector<std::uint8_t>& out, std::uint32_t gap) {
  while (gap >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(gap | 0x80));
    gap >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(gap));
}

// Moves `at` past the gap it reads. It checks for no end, so `at` must stand at the start of a
// complete gap.
std::uint32_t read_gap(const std::uint8_t*& at) {
  std::uint32_t gap = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = *at++;
    gap |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
    if (byte < 0x80) return gap;
  }
}

std::size_t words_for(std::uint32_t note_count) { return (std::size_t{note_count} + 63) / 64; }

bool has_bit(const std::uint64_t* bits, std::uint32_t note) { return (bits[note / 64] >> (note % 64)) & 1; }

// Calls `f` with each note of a list kept as gaps, ascending.
template <class F>
void for_each_gap_note(const std::uint8_t* at, const std::uint8_t* end, F&& f) {
  // The first gap is the note number itself: 5, 4, 291 stand for the notes 5, 9 and 300.
  std::uint32_t note = 0;
  for (bool first = true; at < end; first = false) {
    const std::uint32_t gap = read_gap(at);
    note = first ? gap : note + gap;
    f(note);
  }
}

template <class F>
void for_each_bit_note(const std::uint64_t* bits, std::size_t words, F&& f) {
  for (std::size_t w = 0; w < words; ++w) {
    for (std::uint64_t word = bits[w]; word != 0; word &= word - 1) {
      f(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
    }
  }
}

}  // namespace

std::vector<Trigram> word_trigrams(std::string_view word) {
  std::vector<Trigram> trigrams;
  for (std::size_t at = 0; at + 3 <= word.size(); ++at) {
    Trigram trigram = 0;
    if (trigram_at(word, at, trigram)) trigrams.push_back(trigram);
  }
  std::ranges::sort(trigrams);
  trigrams.erase(std::ranges::unique(trigrams).begin(), trigrams.end());
  return trigrams;
}

constexpr std::size_t kFirstCollectorSlots = std::size_t{1} << 13;
constexpr std::uint32_t kRounds = 255;

TrigramCollector::TrigramCollector() : slots_(kFirstCollectorSlots) {}

void TrigramCollector::add(std::string_view text) {
  const std::uint32_t round = round_ << 24;
  for (std::size_t at = 0; at + 3 <= text.size(); ++at) {
    Trigram trigram = 0;
    if (!trigram_at(text, at, trigram)) continue;
    const std::uint32_t mark = round | trigram;
    const std::size_t mask = slots_.size() - 1;
    // Linear probing from a hashed start. The slot count stays a power of two, so `& mask` wraps
    // around the table.
    for (std::size_t slot = (trigram * std::size_t{0x9E3779B1}) >> 11 & mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == mark) break;
      // A slot marked in an earlier round counts as free, and so does a 0, because round_ is never
      // 0.
      if (slots_[slot] >> 24 != round_) {
        slots_[slot] = mark;
        list_.push_back(trigram);
        // Keeping at least half the slots free means a probe always ends. With 8192 slots, the
        // 4097th trigram doubles the table.
        if (list_.size() > slots_.size() / 2) grow();
        break;
      }
    }
  }
}

void TrigramCollector::grow() {
  slots_.assign(slots_.size() * 2, 0);
  const std::size_t mask = slots_.size() - 1;
  for (const Trigram trigram : list_) {
    std::size_t slot = (trigram * std::size_t{0x9E3779B1}) >> 11 & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = (round_ << 24) | trigram;
  }
}

void TrigramCollector::clear() {
  list_.clear();
  // A round has 8 bits in a slot, so at 256 the table is zeroed and counting restarts at 1;
  // otherwise old marks of round 1 would pass for trigrams already seen.
  if (++round_ > kRounds) {
    std::ranges::fill(slots_, 0);
    round_ = 1;
  }
}

// One trigram's notes while the lists are built: gaps until a bitmap of the
// notes so far would be smaller.
struct TrigramPostings::Builder::List {
  std::vector<std::uint8_t> gaps;
  std::vector<std::uint64_t> bits;
  std::uint32_t last = 0;
  std::uint32_t count = 0;
  bool bitmap = false;

  void add(std::uint32_t note) {
    if (bitmap) {
      if (bits.size() <= note / 64) bits.resize(note / 64 + 1);
      bits[note / 64] |= std::uint64_t{1} << (note % 64);
    } else {
      append_gap(gaps, count == 0 ? note : note - last);
      // The margin of 16 bytes keeps short lists as gaps: for the notes 0, 1, 2 and on, the 25th
      // gap byte exceeds 8 + 16 and switches the form.
      if (gaps.size() > 8 * words_for(note + 1) + 16) to_bitmap(note + 1);
    }
    last = note;
    ++count;
  }

  void to_bitmap(std::uint32_t note_count) {
    bits.assign(words_for(note_count), 0);
    for_each_gap_note(gaps.data(), gaps.data() + gaps.size(),
                      [&](std::uint32_t n) { bits[n / 64] |= std::uint64_t{1} << (n % 64); });
    std::vector<std::uint8_t>().swap(gaps);
    bitmap = true;
  }

  void to_gaps() {
    std::vector<std::uint8_t> encoded;
    bool first = true;
    std::uint32_t previous = 0;
    for_each_bit_note(bits.data(), bits.size(), [&](std::uint32_t n) {
      append_gap(encoded, first ? n : n - previous);
      first = false;
      previous = n;
    });
    gaps = std::move(encoded);
    std::vector<std::uint64_t>().swap(bits);
    bitmap = false;
  }
};

TrigramPostings::Builder::Builder() = default;
TrigramPostings::Builder::~Builder() = default;
TrigramPostings::Builder::Builder(Builder&&) noexcept = default;
TrigramPostings::Builder& TrigramPostings::Builder::operator=(Builder&&) noexcept = default;

TrigramPostings::Builder::List& TrigramPostings::Builder::list_of(Trigram trigram) {
  if (pages_.empty()) pages_.resize(kTrigramCount >> kPageBits);
  auto& page = pages_[trigram >> kPageBits];
  // A new page is zeroed, and 0 means no list yet, which is why places are stored plus one.
  if (!page) page = std::make_unique<std::uint32_t[]>(kPageSize);
  std::uint32_t& place = page[trigram & (kPageSize - 1)];
  if (place == 0) {
    lists_.emplace_back();
    place = static_cast<std::uint32_t>(lists_.size());
  }
  return lists_[place - 1];
}

// A trigram given twice would count the note twice, and a note lower than the last would make the
// gap wrap around.
void TrigramPostings::Builder::add(std::uint32_t note, std::span<const Trigram> trigrams) {
  for (const Trigram trigram : trigrams) list_of(trigram).add(note);
}

TrigramPostings TrigramPostings::Builder::finish(std::uint32_t note_count) {
  TrigramPostings postings;
  postings.note_count_ = note_count;
  const std::size_t words = words_for(note_count);
  // Each list in the smaller of its two forms, then all of them packed.
  std::size_t gap_bytes = 0;
  std::size_t bit_words = 0;
  // The division comes first: with 10 notes the bound is 6, so 7 notes make a trigram common. With
  // fewer than 4 notes the bound is 0 and every list is common.
  const auto common = [&](const List& list) { return list.count > note_count / 4 * 3; };
  for (List& list : lists_) {
    if (common(list)) continue;
    if (list.bitmap) {
      // Pads the bitmap to the full note count, so that has_bit can later test any note below it.
      list.bits.resize(words);
      // A list is at least a byte a note as gaps: only a short one may be smaller so.
      if (list.count < 8 * words) {
        // A list dense at its start may end up cheaper as gaps: notes 0 to 24 became a bitmap, but
        // among 64000 notes that takes 8000 bytes against 25. Working on a copy keeps the bitmap
        // if the gaps do not win.
        List shorter = list;
        shorter.to_gaps();
        if (shorter.gaps.size() < 8 * words) list = std::move(shorter);
      }
    }
    if (list.bitmap) {
      bit_words += words;
    } else {
      gap_bytes += list.gaps.size();
    }
  }
  postings.entries_.reserve(lists_.size());
  postings.gaps_.reserve(gap_bytes);
  postings.bits_.reserve(bit_words);
  // Pages and the places in them run in trigram order, so entries_ comes out sorted, as the binary
  // search in find needs.
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    if (!pages_[p]) continue;
    for (std::size_t i = 0; i < kPageSize; ++i) {
      const std::uint32_t place = pages_[p][i];
      if (place == 0) continue;
      List& list = lists_[place - 1];
      Entry entry{static_cast<Trigram>((p << kPageBits) | i),
                  common(list) ? Form::Common : list.bitmap ? Form::Bitmap : Form::Gaps, list.count, 0, 0};
      // Positions are 32 bits: lists past that (gigabytes of them) are not kept.
      constexpr std::size_t kMostUnits = std::numeric_limits<std::uint32_t>::max();
      if (entry.form == Form::Bitmap && postings.bits_.size() + list.bits.size() <= kMostUnits) {
        entry.begin = static_cast<std::uint32_t>(postings.bits_.size());
        postings.bits_.insert(postings.bits_.end(), list.bits.begin(), list.bits.end());
        entry.end = static_cast<std::uint32_t>(postings.bits_.size());
      } else if (entry.form == Form::Gaps && postings.gaps_.size() + list.gaps.size() <= kMostUnits) {
        entry.begin = static_cast<std::uint32_t>(postings.gaps_.size());
        postings.gaps_.insert(postings.gaps_.end(), list.gaps.begin(), list.gaps.end());
        entry.end = static_cast<std::uint32_t>(postings.gaps_.size());
      } else {
        // Also reached by a list that no longer fits: marked Common, it merely stops narrowing
        // searches, and no note is lost from an answer.
        entry.form = Form::Common;
      }
      postings.entries_.push_back(entry);
      list = List{};
    }
  }
  std::vector<std::unique_ptr<std::uint32_t[]>>().swap(pages_);
  std::vector<List>().swap(lists_);
  return postings;
}

const TrigramPostings::Entry* TrigramPostings::find(Trigram trigram) const {
  // The projection is a lambda because `trigram` is a bit-field, of which no member pointer can be
  // formed.
  const auto at = std::ranges::lower_bound(entries_, trigram, {}, [](const Entry& e) { return Trigram{e.trigram}; });
  return at != entries_.end() && at->trigram == trigram ? &*at : nullptr;
}

std::optional<std::vector<std::uint32_t>> TrigramPostings::notes_holding(std::span<const Trigram> trigrams) const {
  std::vector<const Entry*> lists;
  for (const Trigram trigram : trigrams) {
    const Entry* entry = find(trigram);
    // Without an entry no note holds this trigram, so the answer is an empty list, unlike the
    // nullopt below, which rules out no note.
    if (!entry) return std::vector<std::uint32_t>{};
    if (entry->form != Form::Common) lists.push_back(entry);
  }
  if (lists.empty()) return std::nullopt;
  // The shortest list first; each further one only removes notes.
  std::ranges::sort(lists, {}, &Entry::count);
  std::vector<std::uint32_t> notes;
  const Entry& first = *lists.front();
  notes.reserve(first.count);
  const auto keep = [&](std::uint32_t n) { notes.push_back(n); };
  if (first.form == Form::Bitmap) {
    for_each_bit_note(bits_.data() + first.begin, first.end - first.begin, keep);
  } else {
    for_each_gap_note(gaps_.data() + first.begin, gaps_.data() + first.end, keep);
  }
  for (std::size_t k = 1; k < lists.size() && !notes.empty(); ++k) {
    const Entry& list = *lists[k];
    if (list.form == Form::Bitmap) {
      std::erase_if(notes, [&](std::uint32_t n) { return !has_bit(bits_.data() + list.begin, n); });
      continue;
    }
    // Both ascending: walk them side by side.
    std::size_t kept = 0;
    // From notes 2, 5, 9 and a list 5, 9, 12, the 2 is skipped and 5 and 9 move to the front.
    // `kept` never passes `next`, so no note is overwritten before it is compared.
    std::size_t next = 0;
    for_each_gap_note(gaps_.data() + list.begin, gaps_.data() + list.end, [&](std::uint32_t n) {
      while (next < notes.size() && notes[next] < n) ++next;
      if (next < notes.size() && notes[next] == n) notes[kept++] = notes[next++];
    });
    notes.resize(kept);
  }
  return notes;
}

}  // namespace search
