#include "profiles/sign_in_throttle.h"

#include <algorithm>
#include <chrono>

namespace profiles {

SignInThrottle::SignInThrottle() : SignInThrottle(&SignInThrottle::wall_clock_milliseconds) {}

SignInThrottle::SignInThrottle(Clock clock) : clock_(std::move(clock)) {}

SignInThrottle& SignInThrottle::process() {
  static SignInThrottle table;
  return table;
}

std::uint64_t SignInThrottle::wall_clock_milliseconds() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

std::optional<std::uint64_t> SignInThrottle::locked_seconds(std::string_view username) {
  std::lock_guard guard(mutex_);
  const std::uint64_t now = clock_();
  for (const Entry& entry : entries_) {
    if (entry.username == username) {
      if (now < entry.locked_until) return (entry.locked_until - now) / 1000 + 1;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void SignInThrottle::note_failed_sign_in(std::string_view username) {
  std::lock_guard guard(mutex_);
  const std::uint64_t lock_end = clock_() + LOCK_MILLISECONDS;
  for (Entry& entry : entries_) {
    if (entry.username == username) {
      entry.failures += 1;
      if (entry.failures > MAX_FAILURES) {
        entry.failures = 0;
        entry.locked_until = lock_end;
      }
      return;
    }
  }
  entries_.push_back(Entry{std::string(username), 1, 0});
}

void SignInThrottle::clear_failed_sign_ins(std::string_view username) {
  std::lock_guard guard(mutex_);
  std::erase_if(entries_, [&](const Entry& entry) { return entry.username == username; });
}

}  // namespace profiles
