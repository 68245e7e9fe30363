// One engine run at a time in this process: holding the lock is the right to
// run the engine and to use the one output file. It guards no data, so a
// holder that ends by a fault leaves it free for the next caller.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>

namespace speech {

class SpeechSynthesisLock {
 public:
  // Waits as long as another synthesis holds it.
  std::unique_lock<std::mutex> hold();
  // How many callers are waiting for it now.
  std::size_t waiting() const { return waiting_.load(); }

  static SpeechSynthesisLock& process();

 private:
  std::mutex mutex_;
  std::atomic<std::size_t> waiting_{0};
};

}  // namespace speech
