// Runs a program as a child process: started with posix_spawn from an
// argument list (no shell), given its input on standard input, its standard
// output discarded and its error output collected, within a time limit, and
// always reaped. A child that outlives its time limit is killed together with
// any process it started. A closed input pipe never kills this program: the
// write fails with EPIPE instead of raising SIGPIPE.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace speech {

struct ChildRun {
  std::filesystem::path program;       // a full path; no search path is used
  std::vector<std::string> arguments;  // after the program's own name
  std::filesystem::path working_dir;
  std::string input;  // written whole, then the pipe is closed
  std::chrono::milliseconds time_limit{0};
};

struct ChildExit {
  int exit_code = 0;         // 128 + the signal for a child ended by a signal
  std::string error_output;  // the last kErrorOutputKept bytes of it
};

struct ChildFault {
  enum class Step { Start, Input, Wait };
  Step step;
  std::string text;  // the system's reason
};

// Error output beyond this is dropped from the front, so the last lines stay.
inline constexpr std::size_t kErrorOutputKept = 64 * 1024;

std::expected<ChildExit, ChildFault> run_child(const ChildRun& run);

}  // namespace speech
