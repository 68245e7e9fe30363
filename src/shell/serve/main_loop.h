// The main loop of the headless shell: one thread runs every queued job in
// arrival order, so commands run one at a time as in the desktop shell.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace shell {

class MainLoop {
 public:
  // Queues `job`; any thread may post.
  void post(std::function<void()> job);
  // Runs jobs on the calling thread until `quit`.
  void run();
  void quit();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool quitting_ = false;
};

}  // namespace shell
