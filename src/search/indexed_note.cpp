/*
 * Packs a note's lower-cased texts into one buffer and answers questions about them by offset.
 * `make` appends the texts in a fixed order, noting each end, and copies text and offsets into a
 * single allocation. The accessors find a text from two neighbouring marks, so the order of
 * appending and the index arithmetic must change together. `block_like_holds` also uses the
 * changed ranges stored behind the block ends.
 */
#include "search/indexed_note.h"

#include <string.h>

#include <algorithm>
#include <limits>

#include "text/lower_case.h"
#include "search/property_text.h"
#include "text/case.h"

namespace search {
namespace {

// Without the cast, a signed char of 0x80 or above would be negative and pass as ASCII.
bool is_ascii(std::string_view s) {
  return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

db::StorageResult<IndexedNote> IndexedNote::make(std::int64_t rowid, const db::Document& note,
                                                 std::string_view properties_text,
                                                 std::span<const std::string> blocks, std::uint32_t folder) {
  IndexedNote indexed;
  indexed.rowid_ = rowid;
  indexed.folder_ = folder;
  indexed.live_ = true;
  indexed.favorite_ = note.is_favorite;
  indexed.daily_ = note.is_daily;

  std::size_t size = note.updated_at.size() + note.title.size() + note.content.size() + properties_text.size();
  for (const std::string& tag : note.tags) size += tag.size();
  for (const std::string& block : blocks) size += block.size();
  // Lower-casing grows a text by a little at most; the property text is small.
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max() / 4;
  // Offsets are kept in 32 bits, so the size is bounded before any is taken, with half as much
  // again plus 4096 bytes allowed for growth.
  if (size + size / 2 + 4096 > kMost || note.tags.size() > kMost || blocks.size() > kMost) {
    return db::storage_failure("The note is too large for the search index");
  }
  indexed.tag_count_ = static_cast<std::uint32_t>(note.tags.size());
  indexed.block_count_ = static_cast<std::uint32_t>(blocks.size());

  std::string text;
  text.reserve(size + 64);
  std::vector<std::uint32_t> marks;
  std::vector<std::uint32_t> changed;
  marks.reserve(indexed.fields() + blocks.size());
  const auto end_field = [&] { marks.push_back(static_cast<std::uint32_t>(text.size())); };
  text += note.updated_at;
  end_field();
  text += text::lower_case(note.title);
  end_field();
  for (const std::string& tag : note.tags) {
    text += text::lower_case(tag);
    end_field();
  }
  text += lowered_property_text(note.properties);
  end_field();
  // An empty object adds no text but still gets its mark, or the content and blocks would shift by
  // one.
  if (note.properties != json::Value(json::Object{})) text += properties_text;
  end_field();
  text += text::lower_case(note.content);
  end_field();
  for (const std::string& content : blocks) {
    const std::size_t begin = text.size();
    if (is_ascii(content)) {
      text += text::ascii_lower(content);
    } else {
      // A to Z are folded first, so only changes beyond ASCII are marked; LIKE folds those letters
      // too.
      text::MarkedLowering lowered = text::to_lower_marking_changes(text::ascii_lower(content));
      text += lowered.text;
      for (const text::ByteRange& range : lowered.changed) {
        changed.push_back(static_cast<std::uint32_t>(begin + range.begin));
        changed.push_back(static_cast<std::uint32_t>(begin + range.end));
      }
    }
    indexed.has_nul_ = indexed.has_nul_ || content.find('\0') != std::string::npos;
    end_field();
  }
  marks.insert(marks.end(), changed.begin(), changed.end());

  indexed.text_size_ = static_cast<std::uint32_t>(text.size());
  indexed.mark_count_ = static_cast<std::uint32_t>(marks.size());
  // Rounds up to a multiple of four: 10 bytes of text put the marks at 12.
  const std::size_t marks_at = (text.size() + 3) / 4 * 4;
  indexed.data_ = std::make_unique_for_overwrite<char[]>(marks_at + 4 * marks.size());
  memcpy(indexed.data_.get(), text.data(), text.size());
  memcpy(indexed.data_.get() + marks_at, marks.data(), 4 * marks.size());
  return indexed;
}

std::uint32_t IndexedNote::mark(std::size_t i) const {
  std::uint32_t value = 0;
  memcpy(&value, data_.get() + (std::size_t{text_size_} + 3) / 4 * 4 + 4 * i, 4);
  return value;
}

std::string_view IndexedNote::field(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : mark(i - 1);
  return text().substr(begin, mark(i) - begin);
}

// A block begins where its predecessor ends, the first at the end of the content. With two tags,
// `fields()` is 7: marks 0 to 6 end the fields, and block 0 runs from mark 6 to mark 7.
std::size_t IndexedNote::block_begin(std::size_t i) const { return mark(fields() - 1 + i); }

std::string_view IndexedNote::block(std::size_t i) const {
  const std::size_t begin = block_begin(i);
  return text().substr(begin, mark(fields() + i) - begin);
}

bool IndexedNote::block_like_holds(std::size_t i, std::string_view word) const {
  if (word.empty()) return true;
  const std::size_t begin = block_begin(i);
  std::size_t like_end = mark(fields() + i);
  // The flag covers the whole note, so notes without a NUL skip this scan.
  if (has_nul_) {
    if (const void* nul = memchr(data_.get() + begin, '\0', like_end - begin)) {
      like_end = static_cast<std::size_t>(static_cast<const char*>(nul) - data_.get());
    }
  }
  const std::size_t changed_first = fields() + block_count_;
  const std::size_t changed_count = (mark_count_ - changed_first) / 2;
  const char* data = data_.get();
  for (std::size_t from = begin; from + word.size() <= like_end;) {
    const void* found = memmem(data + from, like_end - from, word.data(), word.size());
    if (!found) return false;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
    // The first changed range that ends after `at`: the occurrence counts
    // unless that range begins inside it.
    std::size_t low = 0;
    std::size_t high = changed_count;
    // Bisection works because the ranges were appended in text order, block after block.
    while (low < high) {
      const std::size_t mid = (low + high) / 2;
      if (mark(changed_first + 2 * mid + 1) <= at) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    if (low == changed_count || mark(changed_first + 2 * low) >= at + word.size()) return true;
    // Moves on by one byte, not by the word's length, since the next occurrence may overlap the
    // refused one.
    from = at + 1;
  }
  return false;
}

// Texts are added one by one because they touch in the buffer: title "ab" before tag "cd" would
// read as "abc".
void IndexedNote::add_searched_texts(TrigramCollector& collector) const {
  collector.add(title());
  for (std::size_t i = 0; i < tag_count_; ++i) collector.add(tag(i));
  collector.add(property_text());
  collector.add(content());
  for (std::size_t i = 0; i < block_count_; ++i) collector.add(block(i));
}

}  // namespace search
