#include "main/task_runtime.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "base/format.h"
#include "json/writer.h"

namespace app {
namespace {

constexpr auto kIdleLinger = std::chrono::seconds(10);

}  // namespace

ThreadPool::~ThreadPool() {
  std::deque<Job> left;
  {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    left.swap(queue_);
    wake_.notify_all();
    all_done_.wait(lock, [&] { return threads_ == 0; });
  }
  for (auto& job : left) {
    if (job.cancel) job.cancel();
  }
}

void ThreadPool::submit(std::function<void()> job, std::function<void()> cancel) {
  std::unique_lock lock(mutex_);
  queue_.push_back(Job{std::move(job), std::move(cancel)});
  if (queue_.size() <= idle_) {
    wake_.notify_one();
    return;
  }
  try {
    std::thread([this] { work(); }).detach();
    ++threads_;
  } catch (const std::system_error&) {
    // The system made no thread: a running one takes the job when it is
    // free; with none running, nothing ever would, so the job is cancelled.
    if (threads_ > 0) return;
    Job refused = std::move(queue_.back());
    queue_.pop_back();
    lock.unlock();
    if (refused.cancel) refused.cancel();
  }
}

void ThreadPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    const bool woke = wake_.wait_for(lock, kIdleLinger, [&] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (stopping_ || !woke) break;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    // A job must not let a fault escape; the wrappers catch theirs, and
    // this keeps the pool alive should one not.
    try {
      job.run();
    } catch (...) {
    }
    lock.lock();
  }
  --threads_;
  all_done_.notify_all();
}

ThreadPool& task_pool() {
  static ThreadPool* pool = new ThreadPool;
  return *pool;
}

ThreadPool& blocking_pool() {
  static ThreadPool* pool = new ThreadPool;
  return *pool;
}

std::uint64_t next_job_number() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

std::string panic_description(std::uint64_t job, std::exception_ptr fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    std::string quoted;
    json::write_string(quoted, e.what());
    return ov::format("task {} panicked with message {}", job, quoted);
  } catch (...) {
  }
  return ov::format("task {} panicked", job);
}

std::string cancel_description(std::uint64_t job) { return ov::format("task {} was cancelled", job); }

}  // namespace app
