#include "insights/position_index.h"

#include <functional>

namespace insights {

std::optional<std::uint32_t> PositionIndex::insert(std::string_view key, std::uint32_t position) {
  if (2 * (used_ + 1) > slots_.size()) grow();
  const std::uint64_t hash = std::hash<std::string_view>{}(key);
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash & mask;
  for (; slots_[slot].used; slot = (slot + 1) & mask) {
    if (slots_[slot].hash == hash && slots_[slot].key == key) return slots_[slot].position;
  }
  slots_[slot] = {hash, key, position, true};
  ++used_;
  return std::nullopt;
}

std::optional<std::uint32_t> PositionIndex::find(std::string_view key) const {
  if (used_ == 0) return std::nullopt;
  const std::uint64_t hash = std::hash<std::string_view>{}(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask; slots_[slot].used; slot = (slot + 1) & mask) {
    if (slots_[slot].hash == hash && slots_[slot].key == key) return slots_[slot].position;
  }
  return std::nullopt;
}

void PositionIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (!s.used) continue;
    std::size_t slot = s.hash & mask;
    while (slots_[slot].used) slot = (slot + 1) & mask;
    slots_[slot] = s;
  }
}

}  // namespace insights
