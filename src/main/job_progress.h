// How far the long jobs have come while they run: each job posts its latest
// progress under its name, and the page asks for it (`get_job_progress`)
// while it waits for the job's own answer. What a job posts is gone when it
// ends, with its result or its failure.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The jobs that report their progress.
inline constexpr std::string_view kPiperInstallJob = "piper_install";
inline constexpr std::string_view kReindexJob = "reindex_semantic";

struct JobProgress {
  std::string job;
  // What it is doing now: "engine", "voice" or "voice_config" (a download),
  // or "embedding".
  std::string step;
  std::uint64_t done = 0;               // bytes received, or notes handled
  std::optional<std::uint64_t> total;   // of so many, when known
  std::optional<std::uint64_t> chunks;  // the passages embedded so far, for the reindex
};

void write_json(std::string& out, const JobProgress& progress);

class ProgressBoard {
 public:
  // A new run of `job`; what an older run of it posts from now on is dropped.
  std::uint64_t begin(std::string_view job);
  void post(std::uint64_t run, JobProgress progress);
  // Clears the job, unless a newer run of it began meanwhile.
  void end(std::uint64_t run, std::string_view job);
  // The latest progress of the job while a run of it lasts.
  std::optional<JobProgress> read(std::string_view job) const;

 private:
  struct Entry {
    std::uint64_t run = 0;
    std::optional<JobProgress> progress;
  };
  mutable std::mutex mutex_;
  std::uint64_t last_run_ = 0;
  std::map<std::string, Entry, std::less<>> jobs_;
};

// One run of a job on the board, from its start to its end (the scope's).
class ProgressScope {
 public:
  ProgressScope(ProgressBoard& board, std::string_view job);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  // Posts the step's count under the job's name.
  void post(std::string_view step, std::uint64_t done, std::optional<std::uint64_t> total,
            std::optional<std::uint64_t> chunks = std::nullopt);

 private:
  ProgressBoard& board_;
  std::string job_;
  std::uint64_t run_;
};

}  // namespace app
