// One live note as the search index holds it: the texts the search reads,
// lower-cased, back to back in one buffer with where each ends, so that a
// note costs little more than its text.
//
// A block is held once, fully lower-cased, as the scoring reads it. The
// store's LIKE, which picks the blocks that make a body, folds A to Z only:
// the two forms differ just where lower-casing changed a letter beyond ASCII.
// Those ranges are kept, and a word is in the LIKE form exactly where it
// occurs in the lower-cased text clear of them (a lower-cased word holds no
// letter that lower-casing changes, and every other character stays as it
// was).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/note_records.h"
#include "database/core/storage_error.h"
#include "search/trigram_postings.h"

namespace search {

class IndexedNote {
 public:
  IndexedNote() = default;  // no note

  // `properties_text`: the stored text of the properties column (read only
  // when the properties are not an empty object); `blocks`: the contents of
  // the note's blocks in rowid order; `folder`: 1 + the note's folder in a
  // folder table of the caller's, 0 for none. Fails only for a note too large
  // to be held (more than 4 GiB of text).
  static db::StorageResult<IndexedNote> make(std::int64_t rowid, const db::Document& note,
                                             std::string_view properties_text,
                                             std::span<const std::string> blocks, std::uint32_t folder);

  bool live() const { return live_; }
  std::int64_t rowid() const { return rowid_; }
  std::uint32_t folder() const { return folder_; }
  void set_folder(std::uint32_t folder) { folder_ = folder; }
  bool is_favorite() const { return favorite_; }
  bool is_daily() const { return daily_; }
  std::string_view updated_at() const { return field(kUpdatedAt); }
  std::string_view title() const { return field(kTitle); }
  std::size_t tag_count() const { return tag_count_; }
  std::string_view tag(std::size_t i) const { return field(kFirstTag + i); }
  std::string_view property_text() const { return field(kFirstTag + tag_count_); }
  // The stored text of the properties; empty for an empty object.
  std::string_view properties() const { return field(kFirstTag + tag_count_ + 1); }
  std::string_view content() const { return field(kFirstTag + tag_count_ + 2); }
  std::size_t block_count() const { return block_count_; }
  std::string_view block(std::size_t i) const;
  // Whether the block's text as the store's LIKE compares it (A to Z folded,
  // up to its first NUL) holds `word`, a lower-cased word.
  bool block_like_holds(std::size_t i, std::string_view word) const;

  // Every text a search word may be found in: title, tags, property text,
  // content and blocks.
  void add_searched_texts(TrigramCollector& collector) const;

 private:
  // `data_` holds the text, the fields back to back, then (from a 4-byte
  // boundary) the marks: where each field ends, where each block ends, then
  // the changed ranges (begin, end).
  static constexpr std::size_t kUpdatedAt = 0;
  static constexpr std::size_t kTitle = 1;
  static constexpr std::size_t kFirstTag = 2;
  std::size_t fields() const { return kFirstTag + tag_count_ + 3; }
  std::uint32_t mark(std::size_t i) const;
  std::string_view text() const { return std::string_view(data_.get(), text_size_); }
  std::string_view field(std::size_t i) const;
  std::size_t block_begin(std::size_t i) const;

  std::int64_t rowid_ = 0;
  std::unique_ptr<char[]> data_;
  std::uint32_t text_size_ = 0;
  std::uint32_t mark_count_ = 0;
  std::uint32_t folder_ = 0;
  std::uint32_t tag_count_ = 0;
  std::uint32_t block_count_ = 0;
  bool live_ = false;
  bool favorite_ = false;
  bool daily_ = false;
  bool has_nul_ = false;  // in a block: its LIKE form ends there
};

}  // namespace search
