// Test helpers for waiting on what another process or thread brings about:
// one generous deadline for every such wait, a read repeated until it shows
// the awaited state, and the end of a child process. A test never pauses for
// a fixed time; a state that never comes still fails it, naming the state.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// How long a test waits for anything another process or thread does. A slow,
// shared machine is not a fault, so it is generous.
inline constexpr std::chrono::seconds kDeadline{60};

// Calls `ready` again and again, with a short pause between calls, until it
// answers true or `limit` has passed; whether it did.
bool poll_until(const std::function<bool()>& ready, std::chrono::milliseconds limit = kDeadline);

// What a failed wait says: "waited N s for <what>".
std::string waited_for(std::string_view what, std::chrono::milliseconds limit = kDeadline);

// Success once `ready` answers true; past the deadline a failure naming what
// was waited for.
::testing::AssertionResult eventually(std::string_view what, const std::function<bool()>& ready,
                                      std::chrono::milliseconds limit = kDeadline);

// Success once `read()` equals `expected`; past the deadline a failure naming
// what was waited for, the expected value and the last value read.
template <typename Read, typename T>
::testing::AssertionResult eventually_equals(std::string_view what, Read read, const T& expected,
                                             std::chrono::milliseconds limit = kDeadline) {
  std::optional<decltype(read())> last;
  if (poll_until(
          [&] {
            last = read();
            return *last == expected;
          },
          limit)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << waited_for(what, limit) << ": expected " << ::testing::PrintToString(expected)
                                       << ", last seen "
                                       << (last ? ::testing::PrintToString(*last) : std::string("nothing"));
}

// Waits for the child `pid` to end, at most `limit`, and reaps it: its wait
// status. None when it is still running then (it is not reaped).
std::optional<int> wait_for_child(pid_t pid, std::chrono::milliseconds limit = kDeadline);

}  // namespace testing_support
