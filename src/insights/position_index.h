// Positions by text: an open-addressing table of small slots over its own
// copy of the keys, laid end to end. A slot holds part of its key's hash,
// the position and where the key lies, so a lookup reads one slot and one
// run of key bytes, both in compact arrays: looking up a vault's ids and
// titles stays in the caches, where a map of nodes or a table of views into
// the caller's strings would reach all over the heap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace insights {

class PositionIndex {
 public:
  // Enters `position` for `key` unless the key is held already; the position
  // held before, or none when this one was entered.
  std::optional<std::uint32_t> insert(std::string_view key, std::uint32_t position);
  std::optional<std::uint32_t> find(std::string_view key) const;
  // A lookup in two halves, for many keys at once: the hash of each key, with
  // which the memory where its lookup begins is asked for early, so that the
  // lookups wait on memory together rather than one after the other.
  static std::uint64_t hash_of(std::string_view key);
  void prefetch(std::uint64_t hash) const;
  std::optional<std::uint32_t> find(std::string_view key, std::uint64_t hash) const;
  bool contains(std::string_view key) const { return find(key).has_value(); }
  // Room for `count` keys of `key_bytes` in all without growing.
  void reserve(std::size_t count, std::size_t key_bytes);
  void clear() {
    slots_.clear();
    keys_.clear();
    used_ = 0;
  }
  bool empty() const { return used_ == 0; }

 private:
  struct Slot {
    std::uint32_t tag = 0;  // the hash's high half
    std::uint32_t position = 0;
    std::uint32_t offset = 0;  // of the key in `keys_`
    std::uint32_t size = 0;    // the key's size plus one; none for a free slot
  };
  // The slot that holds `key`, or the free slot where it would go.
  std::size_t slot_of(std::string_view key, std::uint64_t hash) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::string keys_;
  std::size_t used_ = 0;
};

}  // namespace insights
