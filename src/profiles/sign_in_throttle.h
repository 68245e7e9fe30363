// The wrong-password throttle: one in-memory table for the whole process,
// behind its own lock, keyed by the normalised user name. The fifth wrong
// attempt in a row locks the name for 60 seconds. The lock is held only while
// the table is read or changed, never across a database call or a key
// derivation.
//
// An attempt is reserved before its password is checked and counts as wrong
// from that moment, so that however many attempts at one name run at once,
// no more than five in a row are ever checked before the name locks; once the
// check is done the attempt is settled as wrong, as not to be counted (a
// damaged record, a storage failure) or as right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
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
  // The most names the table holds; names are at most 32 characters long
  // (sign-in refuses longer ones before they reach the table), so it stays small.
  static constexpr std::size_t MAX_ENTRIES = 4096;

  // One reserved attempt, to be settled exactly once.
  struct Attempt {
    std::string username;
    // The lock this attempt set by being the fifth in a row (0: none), and
    // the lock end the name had before.
    std::uint64_t lock_set = 0;
    std::uint64_t lock_before = 0;
  };
  enum class Outcome { Wrong, NotCounted, Right };

  // The system wall clock (a reading before 1970 counts as 0).
  SignInThrottle();
  explicit SignInThrottle(Clock clock);
  SignInThrottle(const SignInThrottle&) = delete;
  SignInThrottle& operator=(const SignInThrottle&) = delete;

  // The table of the running program; empty at start.
  static SignInThrottle& process();

  // While the name is locked: the whole seconds to tell the user,
  // (locked_until - now) div 1000 + 1, and nothing is counted. Otherwise the
  // attempt, already counted as wrong (the fifth in a row locks the name and
  // counts again from 0).
  std::expected<Attempt, std::uint64_t> reserve_attempt(std::string_view username);
  // Wrong: the attempt stays counted. Not counted: it is taken back, with the
  // lock it set. Right: the name's entry goes, unless other attempts at it
  // are still being checked; then only this attempt is taken back and theirs
  // stand.
  void settle(const Attempt& attempt, Outcome outcome);

  // For tests: while the name is locked, the seconds as above. None otherwise; nothing changes.
  std::optional<std::uint64_t> locked_seconds(std::string_view username);
  // How many names the table holds.
  std::size_t size();

  static std::uint64_t wall_clock_milliseconds();

 private:
  struct Entry {
    std::string username;
    std::uint32_t failures = 0;
    std::uint64_t locked_until = 0;
    std::uint32_t in_flight = 0;  // reserved attempts not settled yet
  };

  // The name's entry, or entries_.end(). Lock held.
  std::vector<Entry>::iterator find(std::string_view username);
  // Keeps the table under MAX_ENTRIES before a name is added. Lock held.
  void make_room(std::uint64_t now);

  Clock clock_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // at most one per name, in order of arrival
};

}  // namespace profiles
