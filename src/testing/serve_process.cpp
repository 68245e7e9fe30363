/*
 * Runs a program as a child process for tests and talks to it over loopback HTTP. Both ways of
 * running it go through spawn_serve, which hands back the pid and the read ends of two pipes.
 * run_serve_to_exit collects both streams in full and waits for the end. A ServeProcess reads
 * standard output only until its first line is complete, cuts the port and key out of it and
 * builds the HTTP client from them. Calls then carry that key, and stop ends and reaps the child,
 * from the destructor at the latest.
 */
#include "testing/serve_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "testing/waiting.h"

extern char** environ;

namespace testing_support {
namespace {

std::vector<std::string> environment_lines(const std::map<std::string, std::string>& env) {
  std::vector<std::string> lines;
  for (const auto& [k, v] : env) lines.push_back(k + "=" + v);
  return lines;
}

// Starts the program with stdout and stderr on pipes.
pid_t spawn_serve(const std::filesystem::path& program, const std::map<std::string, std::string>& env, int& out_fd,
                  int& err_fd, const std::vector<std::string>& args = {}) {
  // Close-on-exec keeps the pipe ends out of every program started from here. The child keeps only
  // the copies that dup2 makes at 1 and 2, since dup2 clears the flag on them. A stray write end
  // held elsewhere would keep the readers from seeing end of file.
  int out_pipe[2];
  int err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  std::vector<std::string> argv_text{program.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // The pointers aim into the strings of argv_text, so that vector must be complete before they
  // are taken and must outlive the spawn call. The same holds for lines and envp.
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto lines = environment_lines(env);
  std::vector<char*> envp;
  for (auto& l : lines) envp.push_back(l.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up its own write ends: while it held them, read_all would wait for end of
  // file even after the child had ended.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (rc != 0) throw std::runtime_error("posix_spawn failed");
  out_fd = out_pipe[0];
  err_fd = err_pipe[0];
  return pid;
}

// Reads until every holder of the write end has closed it. A read error ends the loop too, and the
// text so far is returned.
std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  return text;
}

int exit_status_of(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

}  // namespace

std::map<std::string, std::string> current_environment() {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view line = *e;
    // Splits at the first '=', so a value may hold more of them: "A=b=c" gives A the value "b=c".
    const auto eq = line.find('=');
    if (eq != std::string_view::npos) env[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
  }
  return env;
}

std::map<std::string, std::string> serve_environment(const std::filesystem::path& home) {
  std::map<std::string, std::string> env = current_environment();
  env["XDG_DATA_HOME"] = (home / "data").string();
  env["XDG_CONFIG_HOME"] = (home / "config").string();
  env["OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD"] = kAdminPassword;
  return env;
}

ProgramExit run_serve_to_exit(const std::map<std::string, std::string>& env, std::chrono::milliseconds limit,
                              const std::filesystem::path& program, const std::vector<std::string>& args) {
  int out_fd = -1;
  int err_fd = -1;
  const pid_t pid = spawn_serve(program, env, out_fd, err_fd, args);
  ProgramExit result;
  // Both pipes are drained while the child runs, because a child that fills a pipe blocks in its
  // write and would never end. Each thread fills its own field of the result.
  std::thread out_reader([&] { result.out = read_all(out_fd); });
  std::thread err_reader([&] { result.err = read_all(err_fd); });
  int status = 0;
  if (const auto ended = wait_for_child(pid, limit)) {
    status = *ended;
  } else {
    ADD_FAILURE() << waited_for("ostravellium-serve to end", limit);
    // SIGKILL cannot be caught, so the wait after it needs no limit.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  // The threads use the descriptors and the result, so both are joined before anything is closed
  // or returned.
  out_reader.join();
  err_reader.join();
  close(out_fd);
  close(err_fd);
  result.status = exit_status_of(status);
  return result;
}

ServeProcess::ServeProcess(std::optional<std::filesystem::path> home,
                           std::optional<std::map<std::string, std::string>> env, const std::filesystem::path& program,
                           const std::vector<std::string>& args) {
  if (home) {
    home_ = *home;
  } else {
    // As a member, the folder object outlives the program: the destructor body calls stop() before
    // members are destroyed.
    own_home_ = std::make_unique<TempDir>();
    home_ = own_home_->path();
  }
  int err_fd = -1;
  pid_ = spawn_serve(program, env ? *env : serve_environment(home_), stdout_fd_, err_fd, args);
  // Standard error is drained by a detached reader so the child never blocks on it.
  std::thread([err_fd] {
    std::string ignored = read_all(err_fd);
    close(err_fd);
  }).detach();

  // The line is awaited as it comes: poll wakes on output or on the end of
  // the program, bounded by the one deadline.
  pollfd waiting{stdout_fd_, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  bool timed_out = false;
  while (line_.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    const int ready = poll(&waiting, 1, static_cast<int>(left));
    // An interrupted poll goes round again with the time left worked out anew, so signals do not
    // extend the deadline.
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    // The next pass finds no time left and records the timeout, which chooses the message below.
    if (ready == 0) continue;
    char buffer[256];
    const ssize_t n = read(stdout_fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    line_.append(buffer, n);
  }
  const std::string prefix = "http://127.0.0.1:";
  const auto key_at = line_.find("/#key=");
  if (!line_.starts_with(prefix) || key_at == std::string::npos) {
    // The destructor does not run for a constructor that throws, so the child has to be ended
    // here.
    stop();
    throw std::runtime_error(timed_out
                                 ? waited_for("ostravellium-serve to print its address") + "; it printed: " + line_
                                 : "ostravellium-serve did not start: " + line_);
  }
  port_ = std::stoi(line_.substr(prefix.size(), key_at - prefix.size()));
  key_ = line_.substr(key_at + 6, line_.find('\n') - key_at - 6);
  client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client_->set_read_timeout(kDeadline);
}

ServeProcess::~ServeProcess() { stop(); }

httplib::Result ServeProcess::post(const std::string& name, const std::string& body, const std::string& content_type,
                                   const httplib::Headers& extra) {
  httplib::Headers headers{{"X-Ostravellium-Key", key_}};
  // Headers is a multimap, so inserting would add a second value beside the first. Erasing the
  // name first lets a test replace the key with one of its own.
  for (const auto& h : extra) headers.erase(h.first);
  headers.insert(extra.begin(), extra.end());
  return client_->Post(("/ipc/" + name).c_str(), headers, body, content_type.c_str());
}

std::string ServeProcess::call(const std::string& name, const std::string& args) {
  auto result = post(name, args);
  if (!result) {
    ADD_FAILURE() << "no answer for " << name;
    return {};
  }
  EXPECT_EQ(result->status, 200) << name;
  EXPECT_EQ(result->get_header_value("Content-Type"), "application/json") << name;
  return result->body;
}

std::string ServeProcess::sign_in_as_admin() {
  return call("profile_login", std::string(R"({"username":"admin","password":")") + kAdminPassword + "\"}");
}

std::string ServeProcess::call_head(std::string_view name, std::size_t content_length) const {
  return "POST /ipc/" + std::string(name) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
         "\r\nX-Ostravellium-Key: " + key_ +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(content_length) + "\r\n\r\n";
}

int ServeProcess::stop() {
  // Makes a second stop() harmless, as when a test stops the program and the destructor follows.
  // It also keeps -1 away from kill, where it would mean every process the user may signal.
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  if (const auto ended = wait_for_child(pid_)) {
    status = *ended;
  } else {
    ADD_FAILURE() << waited_for("ostravellium-serve to end on SIGTERM");
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  if (stdout_fd_ >= 0) close(stdout_fd_);
  stdout_fd_ = -1;
  return exit_status_of(status);
}

}  // namespace testing_support
