#include "main/shared_jobs.h"

#include <exception>

#include "net/wait_watch.h"

namespace app {

ov::Outcome<std::string> SharedJobs::run_or_join(std::string_view lane, std::string_view key, const Work& work) {
  std::promise<ov::Outcome<std::string>> promise;
  std::unique_lock<std::mutex> turn;
  {
    std::unique_lock lock(mutex_);
    if (const auto it = running_.find(key); it != running_.end()) {
      const std::shared_future<ov::Outcome<std::string>> running = it->second;
      lock.unlock();
      // A caller that joins waits as long as the run, on its downloads or the
      // model server: it starts to wait on another server now.
      if (!net::may_wait_now()) return std::unexpected(std::string(net::kWaitRefused));
      return running.get();
    }
    // Waiting for the turn is waiting on the run before it, as joining is;
    // a refused start leaves nothing behind for others to join.
    turn = std::unique_lock(lanes_.try_emplace(std::string(lane)).first->second.turn, std::try_to_lock);
    if (!turn.owns_lock() && !net::may_wait_now()) return std::unexpected(std::string(net::kWaitRefused));
    running_.emplace(std::string(key), promise.get_future().share());
  }
  // The run leaves the table before it answers, so a start after the answer
  // begins a fresh run.
  const auto finish = [this, key] {
    std::lock_guard lock(mutex_);
    running_.erase(running_.find(key));
  };
  try {
    // The lane's turn: another work of the lane that runs ends first.
    if (!turn.owns_lock()) turn.lock();
    ov::Outcome<std::string> answer = work();
    finish();
    promise.set_value(answer);
    return answer;
  } catch (...) {
    finish();
    promise.set_exception(std::current_exception());
    throw;
  }
}

}  // namespace app
