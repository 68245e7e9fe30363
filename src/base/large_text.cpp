#include "base/large_text.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace ov {
namespace {

// The pages taken in by one call: 2 MiB, few calls and no long stall.
constexpr std::uintptr_t kStep = std::uintptr_t{2} << 20;

}  // namespace

void reserve_large_text(std::string& text, std::size_t bytes) { text.reserve(bytes); }

RoomAhead::RoomAhead(const std::string& text)
    : room_begin_(const_cast<char*>(text.data())), room_size_(text.capacity()) {
  // A room smaller than one step ahead is taken in soon enough by its writer.
  if (room_size_ > kAhead) thread_ = std::thread([this] { take_in(); });
}

void RoomAhead::stop() {
  stopping_.store(true);
  if (thread_.joinable()) thread_.join();
}

void RoomAhead::take_in() {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGE_SIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(room_begin_);
  const std::uintptr_t end = (begin + room_size_) & ~(page - 1);
  // From the first whole page of the room, a step at a time.
  std::uintptr_t taken = (begin + page - 1) & ~(page - 1);
  while (!stopping_.load(std::memory_order_relaxed) && taken < end) {
    // Whole pages only: a step must begin at a page's start.
    const std::uintptr_t wanted =
        std::min(end, (begin + reached_.load(std::memory_order_relaxed) + kAhead) & ~(page - 1));
    if (taken >= wanted) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    const std::uintptr_t step_end = std::min(wanted, (taken + kStep) & ~(kStep - 1));
    // The kernel takes the pages in as a write would, without writing; one
    // that cannot (before Linux 5.14) refuses, and the writer takes them.
    if (::madvise(reinterpret_cast<void*>(taken), step_end - taken, MADV_POPULATE_WRITE) != 0) return;
    taken = step_end;
  }
}

}  // namespace ov
