// The notes the search index holds, each at a place (a number), with the
// trigram lists of their texts as the last full reading found them. The
// vault is read in slices (ranges of rowids, read side by side), each with its
// own lists. A note written since is held again at its place (or a new one)
// and marked changed: changed notes are tried by every search, whatever their
// trigrams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "search/indexed_note.h"
#include "search/trigram_postings.h"

namespace search {

// The numbers of folder ids: 1 + a place in the table, 0 for no folder.
class FolderTable {
 public:
  std::uint32_t place(const std::optional<std::string>& folder_id);
  // The folder id of a place; null for 0.
  const std::string* id(std::uint32_t place) const { return place == 0 ? nullptr : &ids_[place - 1]; }

 private:
  std::vector<std::string> ids_;
  std::unordered_map<std::string, std::uint32_t> places_;
};

// A range of notes as it is read: the notes in ascending rowid order, with
// their own folder table and trigram lists.
class VaultSlice {
 public:
  std::uint32_t folder_place(const std::optional<std::string>& folder_id) { return folders_.place(folder_id); }
  // `trigrams`: those of the note's searched texts, each once.
  void add(IndexedNote note, std::span<const Trigram> trigrams);
  // Makes the trigram lists; nothing is added after.
  void finish();

 private:
  friend class IndexedVault;
  std::vector<IndexedNote> notes_;
  FolderTable folders_;
  TrigramPostings::Builder builder_;
  TrigramPostings postings_;
};

class IndexedVault {
 public:
  IndexedVault() = default;
  // The slices in ascending rowid order.
  explicit IndexedVault(std::vector<VaultSlice> slices);

  std::uint32_t folder_place(const std::optional<std::string>& folder_id) { return folders_.place(folder_id); }
  const std::string* folder_id(std::uint32_t place) const { return folders_.id(place); }

  // Holds `note` (its folder placed by `folder_place`) at the place of its
  // rowid, or a new place for a new rowid, marked changed.
  void put(IndexedNote note);
  void remove(std::int64_t rowid);

  // The places of the notes that may hold every trigram (all notes for none),
  // in rowid order; some may be empty.
  std::vector<std::uint32_t> candidates(std::span<const Trigram> trigrams) const;
  const IndexedNote& note(std::uint32_t place) const { return notes_[place]; }

  std::size_t note_count() const { return place_of_.size(); }
  std::size_t changed_count() const { return changed_.size(); }

 private:
  struct Slice {
    std::uint32_t first_place = 0;
    TrigramPostings postings;  // of the places from `first_place` on
  };

  std::vector<IndexedNote> notes_;  // by place
  std::unordered_map<std::int64_t, std::uint32_t> place_of_;
  FolderTable folders_;
  std::vector<Slice> slices_;
  std::vector<std::uint32_t> changed_;  // ascending
  std::optional<std::int64_t> last_rowid_;
  bool in_rowid_order_ = true;  // places ascend with rowids
};

}  // namespace search
