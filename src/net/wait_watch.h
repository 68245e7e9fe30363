// Who is asked, on the thread that is about to wait on another server,
// whether it may: the call that thread runs. A shell that holds a connection
// for every call bounds how many calls wait on other servers at once; it
// counts a call when the call starts to wait, so a call that answers without
// going out (an empty index, a refused argument) is never turned away.
#pragma once

#include <string_view>

namespace net {

// What a refused wait fails with. The call never shows it: the watch that
// refused has answered the call already.
inline constexpr std::string_view kWaitRefused = "the call may not wait on another server now";

class WaitWatch {
 public:
  virtual ~WaitWatch() = default;
  // Before an exchange connects. False refuses it: the exchange fails at
  // once, and the watch has answered the call itself.
  virtual bool may_wait() = 0;
};

// Makes `watch` the watch of this thread while it lives (none: no watch),
// and puts back the one before.
class WatchedWaits {
 public:
  explicit WatchedWaits(WaitWatch* watch);
  ~WatchedWaits();
  WatchedWaits(const WatchedWaits&) = delete;
  WatchedWaits& operator=(const WatchedWaits&) = delete;

 private:
  WaitWatch* before_;
};

// The watch of this thread, or none.
WaitWatch* current_wait_watch();

// Whether this thread may wait on another server now: true without a watch.
bool may_wait_now();

}  // namespace net
