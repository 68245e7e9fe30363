/*
 * Merges separately read slices of notes into one numbered store and narrows a trigram query to
 * the places worth testing. Each slice keeps its own posting lists, offset by the place its first
 * note received, while folder numbers are mapped into one shared table. Later writes leave those
 * lists alone and go into a sorted list of changed places, which the lookup unites with what the
 * lists answer.
 */
#include "search/indexed_vault.h"

#include <algorithm>
#include <iterator>

namespace search {

std::uint32_t FolderTable::place(const std::optional<std::string>& folder_id) {
  if (!folder_id) return 0;
  // For a known id emplace drops the new number and keeps the old, so numbers handed out stay
  // valid.
  const auto [at, added] = places_.emplace(*folder_id, static_cast<std::uint32_t>(ids_.size() + 1));
  if (added) ids_.push_back(*folder_id);
  return at->second;
}


void VaultSlice::add(IndexedNote note, std::span<const Trigram> trigrams) {
  // Read before the push, the size is the note's own index within the slice.
  builder_.add(static_cast<std::uint32_t>(notes_.size()), trigrams);
  notes_.push_back(std::move(note));
}

void VaultSlice::finish() {
  notes_.shrink_to_fit();
  postings_ = builder_.finish(static_cast<std::uint32_t>(notes_.size()));
}

IndexedVault::IndexedVault(std::vector<VaultSlice> slices) {
  std::size_t count = 0;
  for (const VaultSlice& slice : slices) count += slice.notes_.size();
  notes_.reserve(count);
  place_of_.reserve(count);
  for (VaultSlice& slice : slices) {
    // Taken before the slice's notes are appended: after slices of 3 and 2 notes, a third starts
    // at 5.
    slices_.push_back(Slice{static_cast<std::uint32_t>(notes_.size()), std::move(slice.postings_)});
    for (IndexedNote& note : slice.notes_) {
      // Folder numbers are local to a slice, so the id itself carries the folder over.
      note.set_folder(folders_.place(note.folder() == 0 ? std::nullopt
                                                        : std::optional<std::string>(*slice.folders_.id(note.folder()))));
      place_of_.emplace(note.rowid(), static_cast<std::uint32_t>(notes_.size()));
      last_rowid_ = note.rowid();
      notes_.push_back(std::move(note));
    }
    std::vector<IndexedNote>().swap(slice.notes_);
  }
}

void IndexedVault::put(IndexedNote note) {
  const std::int64_t rowid = note.rowid();
  std::uint32_t place = 0;
  if (const auto held = place_of_.find(rowid); held != place_of_.end()) {
    place = held->second;
    notes_[place] = std::move(note);
  } else {
    place = static_cast<std::uint32_t>(notes_.size());
    notes_.push_back(std::move(note));
    place_of_.emplace(rowid, place);
    // Rowid 15 arriving after 20 gets a later place, so results need sorting from then on.
    if (last_rowid_ && rowid < *last_rowid_) in_rowid_order_ = false;
    last_rowid_ = std::max(rowid, last_rowid_.value_or(rowid));
  }
  const auto at = std::ranges::lower_bound(changed_, place);
  if (at == changed_.end() || *at != place) changed_.insert(at, place);
}

void IndexedVault::remove(std::int64_t rowid) {
  const auto held = place_of_.find(rowid);
  if (held == place_of_.end()) return;
  // Emptied, not erased: erasing would shift the later places that the lists and maps refer to.
  notes_[held->second] = IndexedNote();
  place_of_.erase(held);
}

std::vector<std::uint32_t> IndexedVault::candidates(std::span<const Trigram> trigrams) const {
  std::vector<std::uint32_t> places;
  const auto add_range = [&](std::uint32_t from, std::size_t to) {
    for (std::uint32_t p = from; p < to; ++p) places.push_back(p);
  };
  if (trigrams.empty()) {
    places.reserve(notes_.size());
    add_range(0, notes_.size());
  } else {
    std::vector<std::uint32_t> listed;
    for (const Slice& slice : slices_) {
      const auto held = slice.postings.notes_holding(trigrams);
      // No answer, unlike an empty one, rules nothing out.
      if (!held) {
        for (std::uint32_t p = 0; p < slice.postings.note_count(); ++p) listed.push_back(slice.first_place + p);
        continue;
      }
      for (const std::uint32_t p : *held) listed.push_back(slice.first_place + p);
    }
    places.reserve(listed.size() + changed_.size());
    // Needs both inputs ascending; a place in both comes out once.
    std::ranges::set_union(listed, changed_, std::back_inserter(places));
  }
  if (!in_rowid_order_) {
    std::ranges::stable_sort(places, {}, [&](std::uint32_t p) { return notes_[p].rowid(); });
  }
  return places;
}

}  // namespace search
