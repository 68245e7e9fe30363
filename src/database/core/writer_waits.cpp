#include "database/core/writer_waits.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>

namespace db {
namespace {

using Clock = std::chrono::steady_clock;

// When a statement last waited, and when that wait began, in the clock's
// ticks; one word each, so neither side ever blocks on the other. The two
// are read apart: at worst a reader pairs one wait's end with the next
// one's start, and sees it a little shorter.
std::atomic<Clock::rep> last_wait{std::numeric_limits<Clock::rep>::min()};
std::atomic<Clock::rep> wait_began{std::numeric_limits<Clock::rep>::min()};

}  // namespace

void note_writer_waiting(Clock::time_point waiting_since) {
  wait_began.store(waiting_since.time_since_epoch().count(), std::memory_order_relaxed);
  last_wait.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

bool writer_waited_since(Clock::time_point since) {
  return last_wait.load(std::memory_order_relaxed) >= since.time_since_epoch().count();
}

Clock::duration writer_waiting_for(Clock::time_point since) {
  if (!writer_waited_since(since)) return Clock::duration::zero();
  const Clock::duration waited =
      Clock::now() - Clock::time_point(Clock::duration(wait_began.load(std::memory_order_relaxed)));
  return std::max(waited, Clock::duration::zero());
}

}  // namespace db
