#include "database/core/writer_waits.h"

#include <atomic>
#include <cstdint>
#include <limits>

namespace db {
namespace {

using Clock = std::chrono::steady_clock;

// When a statement last waited, in the clock's ticks; one word, so neither
// side ever blocks on the other.
std::atomic<Clock::rep> last_wait{std::numeric_limits<Clock::rep>::min()};

}  // namespace

void note_writer_waiting() { last_wait.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed); }

bool writer_waited_since(Clock::time_point since) {
  return last_wait.load(std::memory_order_relaxed) >= since.time_since_epoch().count();
}

}  // namespace db
