#include "base/large_text.h"

#include <sys/mman.h>

#include <cstdint>

namespace ov {

void reserve_large_text(std::string& text, std::size_t bytes) {
  text.reserve(bytes);
  // Huge pages cover only whole 2 MiB steps of the address space, so the
  // advice covers the aligned part inside the room.
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
  const std::uintptr_t end = begin + text.capacity();
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = end & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace ov
