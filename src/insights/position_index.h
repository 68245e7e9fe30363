// Positions by text: an open-addressing table of (hash, view, position) over
// texts the caller keeps unchanged while the table is in use. Unlike a map of
// nodes it is one flat array, so looking up a vault's ids and titles stays in
// the caches.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace insights {

class PositionIndex {
 public:
  // Enters `position` for `key` unless the key is held already; the position
  // held before, or none when this one was entered.
  std::optional<std::uint32_t> insert(std::string_view key, std::uint32_t position);
  std::optional<std::uint32_t> find(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key).has_value(); }
  void clear() {
    slots_.clear();
    used_ = 0;
  }
  bool empty() const { return used_ == 0; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::string_view key;
    std::uint32_t position = 0;
    bool used = false;
  };
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::size_t used_ = 0;
};

}  // namespace insights
