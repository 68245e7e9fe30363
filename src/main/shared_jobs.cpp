#include "main/shared_jobs.h"

#include <exception>

namespace app {

ov::Outcome<std::string> SharedJobs::run_or_join(std::string_view lane, std::string_view key, const Work& work) {
  std::promise<ov::Outcome<std::string>> promise;
  Lane* own_lane = nullptr;
  {
    std::unique_lock lock(mutex_);
    if (const auto it = running_.find(key); it != running_.end()) {
      const std::shared_future<ov::Outcome<std::string>> running = it->second;
      lock.unlock();
      return running.get();
    }
    running_.emplace(std::string(key), promise.get_future().share());
    own_lane = &lanes_.try_emplace(std::string(lane)).first->second;
  }
  // The run leaves the table before it answers, so a start after the answer
  // begins a fresh run.
  const auto finish = [this, key] {
    std::lock_guard lock(mutex_);
    running_.erase(running_.find(key));
  };
  try {
    // The lane's turn: another work of the lane that runs ends first.
    std::lock_guard turn(own_lane->turn);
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
