// Long jobs that run once at a time: a start of a job while a run of it lasts
// joins that run, waits for its end and answers what it answers, so a screen
// left and opened again never starts the same download or reindex twice, and
// the one run's progress stays on the board for every caller. A start joins
// only a run of the same work: jobs of one kind that do other work (a reindex
// for another embedding model) share a lane, where each waits for the one
// before it to end and then runs for what it was asked.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "base/outcome.h"

namespace app {

class SharedJobs {
 public:
  using Work = std::function<ov::Outcome<std::string>()>;

  // Runs `work` under `key`, or, while a run under `key` lasts or waits for
  // its turn, waits for it and answers its answer. Works of one `lane` run one
  // at a time. What `work` throws reaches every caller.
  ov::Outcome<std::string> run_or_join(std::string_view lane, std::string_view key, const Work& work);
  // A job alone in its lane.
  ov::Outcome<std::string> run_or_join(std::string_view key, const Work& work) { return run_or_join(key, key, work); }

 private:
  // One lane's turn: held by the work that runs in it.
  struct Lane {
    std::mutex turn;
  };

  std::mutex mutex_;
  std::map<std::string, std::shared_future<ov::Outcome<std::string>>, std::less<>> running_;
  std::map<std::string, Lane, std::less<>> lanes_;  // under `mutex_`; a lane stays once made
};

}  // namespace app
