/*
 * Runs a Python helper as a child process to find and answer a dialog, then turns its printed
 * output and exit code into a DialogAnswer. The call blocks until the helper ends or is killed.
 */
#include "testing/accessible_dialog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "testing/serve_process.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace testing_support {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string helper() { return std::string(OSTRAVELLIUM_TESTDATA_DIR) + "/answer_dialog.py"; }

}  // namespace

bool accessible_dialogs_available() {
  return std::filesystem::exists(kPython) && std::filesystem::exists("/usr/lib/python3/dist-packages/gi") &&
         std::filesystem::exists("/usr/lib/x86_64-linux-gnu/girepository-1.0/Atspi-2.0.typelib");
}

DialogAnswer answer_dialog(const std::string& bus_address, const std::string& name,
                           const std::optional<std::string>& text, const std::optional<std::string>& press,
                           const std::map<std::string, std::string>& display) {
  TempDir dir;
  std::vector<std::string> args = {
      kPython, helper(), "--name", name, "--deadline-ms", std::to_string(std::chrono::milliseconds(kDeadline).count())};
  if (!display.empty()) args.push_back("--look");
  if (text) args.insert(args.end(), {"--type", *text});
  if (press) args.insert(args.end(), {"--press", *press});
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change from here until the child
  // is started. The same holds for lines and envp.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto env = current_environment();
  env["DBUS_SESSION_BUS_ADDRESS"] = bus_address;
  // Set last, so the given display values replace inherited ones.
  for (const auto& [name, value] : display) env[name] = value;
  std::vector<std::string> lines;
  for (const auto& [k, v] : env) lines.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& l : lines) envp.push_back(l.data());
  envp.push_back(nullptr);

  const auto out_path = dir.path() / "out";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Sends errors to the same file as the output. The actions run in the order added, so descriptor
  // 1 must already be open on that file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("python3 did not start");
  // The helper keeps to the deadline itself; a little more for its start.
  auto status = wait_for_child(pid, std::chrono::milliseconds(kDeadline) + std::chrono::seconds(15));
  if (!status) {
    // Without the kill a stuck helper would outlive the test; the second wait collects it.
    kill(pid, SIGKILL);
    status = wait_for_child(pid);
  }
  DialogAnswer answer;
  answer.log = read_file(out_path);
  // Only a normal exit with code 0 counts, so a helper ended by the signal above did not answer.
  answer.answered = status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
  const auto first_line = answer.log.substr(0, answer.log.find('\n'));
  // The first line can also be an error message, since both streams share the file; seen then
  // stays empty.
  if (first_line.starts_with("{\"role\"")) answer.seen = first_line;
  const auto second =
      answer.log.find('\n') == std::string::npos ? std::string() : answer.log.substr(answer.log.find('\n') + 1);
  if (second.starts_with("{\"look\"")) answer.look = second.substr(0, second.find('\n'));
  return answer;
}

}  // namespace testing_support
