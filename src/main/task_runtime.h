// The asynchronous runtime: one task pool for the task commands and one
// blocking pool for their blocking jobs (key derivation, downloads, speech),
// both created on first use and kept until the program ends. Neither has a
// cap or a queue that a job waits in behind running ones: a task that waits on
// the network for minutes holds one thread of its own, so a sign-in or any
// other task started meanwhile starts at once. A blocking job
// that throws or is cancelled is reported with the texts "task {} panicked
// with message {}", "task {} panicked" and "task {} was cancelled".
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <expected>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/outcome.h"
#include "net/wait_watch.h"

namespace app {

// Threads made on demand: a job that finds no idle thread gets a new one, so
// jobs never wait for each other; an idle thread waits a while for more work
// and then ends. Jobs start in submission order.
class ThreadPool {
 public:
  ThreadPool() = default;
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // Queues `job`; `cancel` runs instead when the pool ends before the job started.
  void submit(std::function<void()> job, std::function<void()> cancel = {});

 private:
  struct Job {
    std::function<void()> run;
    std::function<void()> cancel;
  };
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable all_done_;
  std::deque<Job> queue_;
  std::size_t threads_ = 0;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

ThreadPool& task_pool();
ThreadPool& blocking_pool();

// The runtime's description of a job that did not complete.
std::string panic_description(std::uint64_t job, std::exception_ptr fault);
std::string cancel_description(std::uint64_t job);
std::uint64_t next_job_number();

// Runs `job` on the blocking pool and waits for its end. Its value comes back
// as it is; a job that threw or was cancelled gives the join-failure text
// `join_failure` followed by the runtime's description. The job's waits on
// other servers count for the call that runs it, whose watch outlives it.
template <class F>
auto run_blocking(std::string_view join_failure, F&& job) -> ov::Outcome<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  const std::uint64_t number = next_job_number();
  auto promise = std::make_shared<std::promise<ov::Outcome<R>>>();
  auto future = promise->get_future();
  const std::string prefix(join_failure);
  blocking_pool().submit(
      [promise, prefix, number, watch = net::current_wait_watch(), job = std::forward<F>(job)]() mutable {
        const net::WatchedWaits watched(watch);
        try {
          promise->set_value(job());
        } catch (...) {
          promise->set_value(std::unexpected(prefix + panic_description(number, std::current_exception())));
        }
      },
      [promise, prefix, number] { promise->set_value(std::unexpected(prefix + cancel_description(number))); });
  return future.get();
}

}  // namespace app
