/*
 * Keeps the per-name counts of failed sign-ins in a vector, searched from the front. A caller
 * first takes an Attempt from reserve_attempt, does its slow check outside the mutex, then hands
 * the same Attempt to settle. Meanwhile the entry may have moved or gone, so settle finds it again
 * by name, and the Attempt carries what is needed to undo its own lock.
 */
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
  // A negative count would become a huge unsigned time, past the end of any lock.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

std::vector<SignInThrottle::Entry>::iterator SignInThrottle::find(std::string_view username) {
  return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.username == username; });
}

void SignInThrottle::make_room(std::uint64_t now) {
  if (entries_.size() < MAX_ENTRIES) return;
  auto idle = [&](const Entry& entry) { return entry.in_flight == 0 && now >= entry.locked_until; };
  // First the names that hold nothing: no lock in force, nothing counted since.
  std::erase_if(entries_, [&](const Entry& entry) { return idle(entry) && entry.failures == 0; });
  if (entries_.size() < MAX_ENTRIES) return;
  // Then the oldest name neither locked nor being checked; at worst the oldest.
  auto oldest = std::find_if(entries_.begin(), entries_.end(), idle);
  entries_.erase(oldest != entries_.end() ? oldest : entries_.begin());
}

std::expected<SignInThrottle::Attempt, std::uint64_t> SignInThrottle::reserve_attempt(std::string_view username) {
  std::lock_guard guard(mutex_);
  const std::uint64_t now = clock_();
  auto entry = find(username);
  if (entry != entries_.end() && now < entry->locked_until) {
    return std::unexpected((entry->locked_until - now) / 1000 + 1);
  }
  if (entry == entries_.end()) {
    make_room(now);
    entries_.push_back(Entry{std::string(username)});
    // push_back may move the vector, so the iterator found above can no longer be used.
    entry = std::prev(entries_.end());
  }
  Attempt attempt{std::string(username)};
  entry->in_flight += 1;
  entry->failures += 1;
  // With MAX_FAILURES at 4 the fifth count locks. The attempt that sets the lock is still let
  // through to its check.
  if (entry->failures > MAX_FAILURES) {
    entry->failures = 0;
    attempt.lock_before = entry->locked_until;
    attempt.lock_set = now + LOCK_MILLISECONDS;
    entry->locked_until = attempt.lock_set;
  }
  return attempt;
}

void SignInThrottle::settle(const Attempt& attempt, Outcome outcome) {
  std::lock_guard guard(mutex_);
  const std::uint64_t now = clock_();
  auto entry = find(attempt.username);
  if (entry == entries_.end()) return;  // made room for other names meanwhile
  // Can be 0 already if the entry was dropped to make room and added afresh meanwhile; being
  // unsigned, it would wrap.
  if (entry->in_flight > 0) entry->in_flight -= 1;
  if (outcome == Outcome::Wrong) return;
  if (outcome == Outcome::Right && entry->in_flight == 0) {
    entries_.erase(entry);
    return;
  }
  // Taken back: the count it added, or the lock it set while that lock stands.
  if (attempt.lock_set == 0) {
    // The count may be 0 because a later attempt set a lock and started it again.
    if (entry->failures > 0) entry->failures -= 1;
  } else if (entry->locked_until == attempt.lock_set && now < attempt.lock_set) {
    entry->locked_until = attempt.lock_before;
    // Back to four, so the next attempt is again the fifth and locks.
    entry->failures = MAX_FAILURES;
  }
  if (entry->failures == 0 && now >= entry->locked_until && entry->in_flight == 0) entries_.erase(entry);
}

std::optional<std::uint64_t> SignInThrottle::locked_seconds(std::string_view username) {
  std::lock_guard guard(mutex_);
  const std::uint64_t now = clock_();
  auto entry = find(username);
  if (entry != entries_.end() && now < entry->locked_until) return (entry->locked_until - now) / 1000 + 1;
  return std::nullopt;
}

std::size_t SignInThrottle::size() {
  std::lock_guard guard(mutex_);
  return entries_.size();
}

}  // namespace profiles
