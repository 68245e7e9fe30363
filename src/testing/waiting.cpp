#include "testing/waiting.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// Between two reads of a polled state: short, so a state is seen soon after it
// arrives, and long enough not to take the processor from what is awaited.
constexpr std::chrono::milliseconds kPollInterval{10};

// Reaps the child if it has ended: true then, with its wait status, and true
// also when there is no such child to wait for.
bool reap_if_ended(pid_t pid, std::optional<int>& status) {
  int raw = 0;
  const pid_t reaped = waitpid(pid, &raw, WNOHANG);
  if (reaped == pid) status = raw;
  return reaped == pid || reaped < 0;
}

}  // namespace

bool poll_until(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::string waited_for(std::string_view what, std::chrono::milliseconds limit) {
  const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(limit).count();
  return "waited " + ::testing::PrintToString(seconds) + " s for " + std::string(what);
}

::testing::AssertionResult eventually(std::string_view what, const std::function<bool()>& ready,
                                      std::chrono::milliseconds limit) {
  if (poll_until(ready, limit)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << waited_for(what, limit);
}

std::optional<int> wait_for_child(pid_t pid, std::chrono::milliseconds limit) {
  // A process descriptor becomes readable when the process ends: no polling.
  std::optional<int> status;
  // (Called through syscall: this C library's header declares it without C linkage.)
  const int descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (descriptor < 0) {
    poll_until([&] { return reap_if_ended(pid, status); }, limit);
    return status;
  }
  const auto deadline = Clock::now() + limit;
  pollfd ending{descriptor, POLLIN, 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    const int ready = poll(&ending, 1, static_cast<int>(left.count()));
    if (ready > 0 || (ready < 0 && errno != EINTR)) break;
  }
  close(descriptor);
  reap_if_ended(pid, status);
  return status;
}

}  // namespace testing_support
