/*
 * A mutex-guarded queue whose runner sleeps until a job or a quit arrives.
 */
#include "shell/serve/main_loop.h"

namespace shell {

void MainLoop::post(std::function<void()> job) {
  std::lock_guard guard(mutex_);
  queue_.push_back(std::move(job));
  wake_.notify_one();
}

void MainLoop::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return quitting_ || !queue_.empty(); });
    // Quitting wins over waiting jobs: those still queued are not run.
    if (quitting_) return;
    auto job = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked so that the job itself may post or quit.
    lock.unlock();
    job();
    lock.lock();
  }
}

void MainLoop::quit() {
  std::lock_guard guard(mutex_);
  quitting_ = true;
  wake_.notify_all();
}

}  // namespace shell
