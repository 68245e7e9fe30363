/*
 * Runs shell scripts as real child processes through run_child, and one program that does not
 * exist, then checks the exit code and error output, or the failed step and its text. A script
 * works in the test's temporary folder and leaves files there, such as got-input or pid, from
 * which the test learns what the child received and which processes to look for afterwards.
 */
#include "speech/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <fstream>

#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace speech {
namespace {

using namespace std::chrono_literals;

// A shell script in the test's folder, run as the child.
ChildRun script(const testing_support::TempDir& dir, std::string_view body, std::string input = "",
                std::chrono::milliseconds limit = 60s) {
  const auto path = dir.path() / "child.sh";
  // The stream is a temporary, closed at the end of this statement; running a script still open
  // for writing would fail with ETXTBSY.
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return ChildRun{path, {"one two", "--flag"}, dir.path(), std::move(input), limit};
}

pid_t pid_in(const std::filesystem::path& file) { return std::stoi(testing_support::read_file(file)); }

// Signal 0 only probes. ESRCH is required because EPERM would mean that the process still exists.
bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

TEST(ChildProcess, GivesTheInputAndTheArgumentsAndCollectsErrorOutputAndExitCode) {
  testing_support::TempDir dir;
  // The input of 200,002 bytes is more than a Linux pipe holds by default, so the write has to go
  // on while cat reads.
  const auto run = script(dir, R"(cat > got-input; printf '%s|' "$@" > got-args; pwd > got-dir
echo first >&2; echo last >&2; exit 3)",
                          std::string(200000, 'x') + "\xc3\xa9");
  auto ended = run_child(run);
  ASSERT_TRUE(ended) << ended.error().text;
  EXPECT_EQ(ended->exit_code, 3);
  EXPECT_EQ(ended->error_output, "first\nlast\n");
  EXPECT_EQ(testing_support::read_file(dir.path() / "got-input"), run.input);
  EXPECT_EQ(testing_support::read_file(dir.path() / "got-args"), "one two|--flag|");
  EXPECT_EQ(testing_support::read_file(dir.path() / "got-dir"), std::filesystem::canonical(dir.path()).string() + "\n");
}

TEST(ChildProcess, APastTimeLimitEndsTheChildAndWhatItStartedAndReapsIt) {
  testing_support::TempDir dir;
  // The shell's wait keeps it alive past the 3 seconds, with sleep as a second process to be
  // stopped.
  auto ended = run_child(script(dir, "echo $$ > pid; sleep 600 & echo $! > child-pid; wait", "", 3s));
  ASSERT_FALSE(ended);
  EXPECT_EQ(ended.error().step, ChildFault::Step::Wait);
  EXPECT_EQ(ended.error().text, "it ran past its time limit and was stopped");
  // A zombie still answers kill(pid, 0): gone means reaped.
  EXPECT_TRUE(process_gone(pid_in(dir.path() / "pid")));
  // The sleep is not this program's child, so another process reaps it, perhaps a little later;
  // hence the polling.
  EXPECT_TRUE(testing_support::eventually("the child's own child to end",
                                          [&] { return process_gone(pid_in(dir.path() / "child-pid")); }));
}

TEST(ChildProcess, AChildThatClosesItsInputFailsTheWriteWithoutEndingThisProgram) {
  testing_support::TempDir dir;
  // Larger than a pipe holds, so the write meets the closed pipe.
  auto ended = run_child(script(dir, "echo $$ > pid; exec 0<&-; exit 0", std::string(1 << 20, 'x')));
  ASSERT_FALSE(ended);
  EXPECT_EQ(ended.error().step, ChildFault::Step::Input);
  EXPECT_EQ(ended.error().text, "Broken pipe");
  EXPECT_TRUE(process_gone(pid_in(dir.path() / "pid")));
}

TEST(ChildProcess, AProgramThatCannotStartSaysWhy) {
  testing_support::TempDir dir;
  auto ended = run_child(ChildRun{dir.path() / "missing", {}, dir.path(), "", 60s});
  ASSERT_FALSE(ended);
  EXPECT_EQ(ended.error().step, ChildFault::Step::Start);
  EXPECT_EQ(ended.error().text, "No such file or directory");
}

TEST(ChildProcess, KeepsTheEndOfALongErrorOutput) {
  testing_support::TempDir dir;
  // The last line with its two newlines is 9 bytes, so 65,527 of the 300,000 e's are kept.
  auto ended = run_child(script(dir, "head -c 300000 /dev/zero | tr '\\0' 'e' >&2; printf '\\nthe end\\n' >&2"));
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->error_output.size(), kErrorOutputKept);
  EXPECT_TRUE(ended->error_output.ends_with("eee\nthe end\n"));
}

}  // namespace
}  // namespace speech
