/*
 * Implements a hash table with linear probing, in which the hash's low bits choose the starting
 * slot and its high 32 bits are a tag that rules out most other keys before any key bytes are
 * compared. Insertion and lookup share one probe, which relies on the table never being full.
 */
#include "insights/position_index.h"

#include <functional>

namespace insights {

// Needs a non-empty table with a free slot, or the probe would have no end. Callers ensure this by
// growing first or by checking `used_`.
std::size_t PositionIndex::slot_of(std::string_view key, std::uint64_t hash) const {
  const auto tag = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash & mask;
  for (; slots_[slot].size != 0; slot = (slot + 1) & mask) {
    const Slot& s = slots_[slot];
    if (s.tag == tag && s.size - 1 == key.size() && std::string_view(keys_).substr(s.offset, key.size()) == key) break;
  }
  return slot;
}

std::optional<std::uint32_t> PositionIndex::insert(std::string_view key, std::uint32_t position) {
  // Growing comes before the slot is looked up, as it would invalidate the reference. With 16
  // slots, eight keys fit and the ninth insertion doubles the table, since 2 * 9 exceeds 16.
  if (2 * (used_ + 1) > slots_.size()) grow();
  const std::uint64_t hash = hash_of(key);
  Slot& slot = slots_[slot_of(key, hash)];
  if (slot.size != 0) return slot.position;
  slot = {static_cast<std::uint32_t>(hash >> 32), position, static_cast<std::uint32_t>(keys_.size()),
          static_cast<std::uint32_t>(key.size() + 1)};
  keys_.append(key);
  ++used_;
  return std::nullopt;
}

std::uint64_t PositionIndex::hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

void PositionIndex::prefetch(std::uint64_t hash) const {
  if (used_ != 0) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
}

std::optional<std::uint32_t> PositionIndex::find(std::string_view key) const { return find(key, hash_of(key)); }

std::optional<std::uint32_t> PositionIndex::find(std::string_view key, std::uint64_t hash) const {
  if (used_ == 0) return std::nullopt;
  const Slot& slot = slots_[slot_of(key, hash)];
  if (slot.size == 0) return std::nullopt;
  return slot.position;
}

// For 100 keys the size doubles from 16 to 256, the first power of two not below 200. Slots are
// replaced only while no key is held, so entries are not lost.
void PositionIndex::reserve(std::size_t count, std::size_t key_bytes) {
  keys_.reserve(key_bytes);
  std::size_t size = 16;
  while (size < 2 * count) size *= 2;
  if (size > slots_.size() && used_ == 0) slots_.assign(size, Slot{});
}

void PositionIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
  const std::size_t mask = slots_.size() - 1;
  // The keys are distinct, so any free slot on the probe path will do without comparing. Offsets
  // stay valid because `keys_` is not touched.
  for (const Slot& s : old) {
    if (s.size == 0) continue;
    // The slot's index came from the hash's low bits; the key gives them again.
    const std::uint64_t hash = hash_of(std::string_view(keys_).substr(s.offset, s.size - 1));
    std::size_t slot = hash & mask;
    while (slots_[slot].size != 0) slot = (slot + 1) & mask;
    slots_[slot] = s;
  }
}

}  // namespace insights
