// Long jobs that run once at a time: a start of a job while a run of it lasts
// joins that run, waits for its end and answers what it answers, so a screen
// left and opened again never starts the same download or reindex twice, and
// the one run's progress stays on the board for every caller.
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

  // Runs `work` under `key`, or, while a run under `key` lasts, waits for it
  // and answers its answer. What `work` throws reaches every caller.
  ov::Outcome<std::string> run_or_join(std::string_view key, const Work& work);

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_future<ov::Outcome<std::string>>, std::less<>> running_;
};

}  // namespace app
