// The wrong-password throttle: one in-memory table for the whole process,
// behind its own lock, keyed by the normalised user name. The fifth wrong
// attempt in a row locks the name for 60 seconds. The lock is held only while
// the table is read or changed, never across a database call or a key
// derivation.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profiles {

class SignInThrottle {
 public:
  // Milliseconds since 1970-01-01 00:00 UTC.
  using Clock = std::function<std::uint64_t()>;

  static constexpr std::uint32_t MAX_FAILURES = 4;
  static constexpr std::uint64_t LOCK_MILLISECONDS = 60000;

  // The system wall clock (a reading before 1970 counts as 0).
  SignInThrottle();
  explicit SignInThrottle(Clock clock);
  SignInThrottle(const SignInThrottle&) = delete;
  SignInThrottle& operator=(const SignInThrottle&) = delete;

  // The table of the running program; empty at start.
  static SignInThrottle& process();

  // While the name is locked: the whole seconds to tell the user,
  // (locked_until - now) div 1000 + 1. None otherwise; nothing changes.
  std::optional<std::uint64_t> locked_seconds(std::string_view username);
  // One more wrong attempt; the fifth in a row locks the name and counts
  // again from 0.
  void note_failed_sign_in(std::string_view username);
  // Forgets the name's entry (a successful sign-in).
  void clear_failed_sign_ins(std::string_view username);

  static std::uint64_t wall_clock_milliseconds();

 private:
  struct Entry {
    std::string username;
    std::uint32_t failures = 0;
    std::uint64_t locked_until = 0;
  };

  Clock clock_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // at most one per name, in order of arrival
};

}  // namespace profiles
