#include "testing/recording_launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <fstream>

#include "shell/launcher/launcher.h"

namespace testing_support {
namespace {

// Records are NUL-separated fields, so any argument survives. The record is
// written under a temporary name and renamed when whole. The descriptor list
// is taken first, before the script opens anything itself.
constexpr const char* kScript = R"(#!/bin/sh
fds=''
for fd in /proc/$$/fd/*; do
  fds="$fds${fd##*/}=$(readlink "$fd") "
done
signals=$(grep -E '^Sig(Blk|Ign):' /proc/$$/status | tr -d ' \t' | tr '\n' ' ')
dir=$(dirname "$0")
tmp="$dir/.launch-$$"
{
  printf 'pid\000%s\000' "$$"
  for a in "$@"; do printf 'arg\000%s\000' "$a"; done
  for f in $fds; do printf 'fd\000%s\000' "$f"; done
  for s in $signals; do printf 'signals\000%s\000' "$s"; done
} > "$tmp"
mv "$tmp" "$dir/launch-$(date +%s%N)-$$"
)";

LaunchRecord parse_record(const std::string& bytes) {
  LaunchRecord record;
  std::vector<std::string> fields;
  std::string field;
  for (char c : bytes) {
    if (c == '\0') {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(c);
    }
  }
  for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
    const std::string& kind = fields[i];
    const std::string& value = fields[i + 1];
    if (kind == "pid") {
      record.pid = std::stoi(value);
    } else if (kind == "arg") {
      record.arguments.push_back(value);
    } else if (kind == "signals") {
      const auto colon = value.find(':');
      record.signal_masks[value.substr(0, colon)] = std::stoull(value.substr(colon + 1), nullptr, 16);
    } else if (kind == "fd") {
      const auto eq = value.find('=');
      int fd = -1;
      std::from_chars(value.data(), value.data() + eq, fd);
      record.descriptors[fd] = value.substr(eq + 1);
    }
  }
  return record;
}

}  // namespace

RecordingLauncher::RecordingLauncher(bool install) {
  script_ = dir_.path() / "recording-launcher";
  std::ofstream(script_) << kScript;
  chmod(script_.c_str(), 0755);
  if (install) {
    if (const char* previous = getenv(shell::kTestLauncherVariable)) {
      had_previous_ = true;
      previous_ = previous;
    }
    setenv(shell::kTestLauncherVariable, script_.c_str(), 1);
    installed_ = true;
  }
}

RecordingLauncher::~RecordingLauncher() {
  if (!installed_) return;
  if (had_previous_) {
    setenv(shell::kTestLauncherVariable, previous_.c_str(), 1);
  } else {
    unsetenv(shell::kTestLauncherVariable);
  }
}

std::vector<LaunchRecord> RecordingLauncher::records() const {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    if (entry.path().filename().string().starts_with("launch-")) files.push_back(entry.path());
  }
  // Names carry the nanosecond clock of their writing: sorting them gives
  // the order in which the launches finished.
  std::sort(files.begin(), files.end());
  std::vector<LaunchRecord> out;
  for (const auto& file : files) out.push_back(parse_record(read_file(file)));
  return out;
}

std::vector<LaunchRecord> RecordingLauncher::wait_for(std::size_t count, std::chrono::milliseconds limit) const {
  std::vector<LaunchRecord> found;
  if (!poll_until([&] { return (found = records()).size() >= count; }, limit)) {
    ADD_FAILURE() << waited_for(std::to_string(count) + " launcher record(s)", limit) << "; found " << found.size();
  }
  return found;
}

void RecordingLauncher::wait_until_idle(std::chrono::milliseconds limit) const {
  // A start runs as "/bin/sh <script> <arguments>": its command line names
  // the script. posix_spawn returns only once the script has been started,
  // so a start made before this call is seen here until it has finished.
  const auto running = [&] {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
      const std::string command_line = read_file(entry.path() / "cmdline");
      if (command_line.find(std::string(1, '\0') + script_.string() + '\0') != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(eventually(
      "every start of the recording launcher to finish", [&] { return !running(); }, limit));
}

}  // namespace testing_support
