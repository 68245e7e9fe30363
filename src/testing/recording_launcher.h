// Test helper: a small shell script put in place of xdg-open through the
// launcher's test variable. Each start leaves one record beside the script:
// its arguments, where its open descriptors point and its blocked and
// ignored signals.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace testing_support {

struct LaunchRecord {
  pid_t pid = -1;
  std::vector<std::string> arguments;                      // argv[1..]
  std::map<int, std::string> descriptors;                  // fd -> readlink target
  std::map<std::string, unsigned long long> signal_masks;  // "SigBlk", "SigIgn"
};

class RecordingLauncher {
 public:
  // Writes the script; `install` also sets the launcher variable in this
  // process (and restores it on destruction).
  explicit RecordingLauncher(bool install = true);
  ~RecordingLauncher();
  RecordingLauncher(const RecordingLauncher&) = delete;
  RecordingLauncher& operator=(const RecordingLauncher&) = delete;

  const std::filesystem::path& script() const { return script_; }
  const std::filesystem::path& folder() const { return dir_.path(); }

  // The finished records, in the order they were written, once at least
  // `count` exist; past the deadline the test fails, naming the wait, and the
  // records there are come back.
  std::vector<LaunchRecord> wait_for(std::size_t count, std::chrono::milliseconds limit = kDeadline) const;
  std::vector<LaunchRecord> records() const;
  // Waits until no start of the script is still running: every start made
  // before the call has left its record then (for tests that show a start
  // did not happen). Past the deadline the test fails, naming the wait.
  void wait_until_idle(std::chrono::milliseconds limit = kDeadline) const;

 private:
  TempDir dir_;
  std::filesystem::path script_;
  bool installed_ = false;
  bool had_previous_ = false;
  std::string previous_;
};

}  // namespace testing_support
