/*
 * Keeps the latest progress of each running job in a map guarded by one mutex. A run gets its
 * number from begin, and post and end act only while the job's entry still holds that number.
 * ProgressScope ties both calls to an object's lifetime, so leaving the scope early also clears
 * the job.
 */
#include "main/job_progress.h"

#include "json/writer.h"

namespace app {

void write_json(std::string& out, const JobProgress& progress) {
  json::ObjectWriter(out)
      .field("job", progress.job)
      .field("step", progress.step)
      .field("done", progress.done)
      .field("total", progress.total)
      .field("chunks", progress.chunks)
      .end();
}

std::uint64_t ProgressBoard::begin(std::string_view job) {
  std::lock_guard lock(mutex_);
  const std::uint64_t run = ++last_run_;
  auto it = jobs_.find(job);
  if (it == jobs_.end()) it = jobs_.emplace(std::string(job), Entry{}).first;
  it->second = Entry{run, std::nullopt};
  return run;
}

void ProgressBoard::post(std::uint64_t run, JobProgress progress) {
  std::lock_guard lock(mutex_);
  const auto it = jobs_.find(progress.job);
  // If run 1 is followed by a begin that stores run 2, a post with 1 stops here. A post after the
  // end finds no entry and must not create one.
  if (it == jobs_.end() || it->second.run != run) return;
  it->second.progress = std::move(progress);
}

void ProgressBoard::end(std::uint64_t run, std::string_view job) {
  std::lock_guard lock(mutex_);
  const auto it = jobs_.find(job);
  if (it != jobs_.end() && it->second.run == run) jobs_.erase(it);
}

std::optional<JobProgress> ProgressBoard::read(std::string_view job) const {
  std::lock_guard lock(mutex_);
  const auto it = jobs_.find(job);
  if (it == jobs_.end()) return std::nullopt;
  // Still nullopt when the run has begun but posted nothing.
  return it->second.progress;
}

ProgressScope::ProgressScope(ProgressBoard& board, std::string_view job)
    : board_(board), job_(job), run_(board.begin(job)) {}

// The board is held by reference, so it must outlive the scope.
ProgressScope::~ProgressScope() { board_.end(run_, job_); }

void ProgressScope::post(std::string_view step, std::uint64_t done, std::optional<std::uint64_t> total,
                         std::optional<std::uint64_t> chunks) {
  board_.post(run_, JobProgress{job_, std::string(step), done, total, chunks});
}

}  // namespace app
