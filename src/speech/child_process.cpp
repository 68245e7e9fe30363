#include "speech/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

extern char** environ;

namespace speech {
namespace {

using Clock = std::chrono::steady_clock;

// Writing to a pipe whose reader has gone raises SIGPIPE, which would end the
// whole program; ignored, the write fails with EPIPE and is answered as such.
void ignore_broken_pipes() {
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

std::string system_text(int error) { return std::strerror(error); }

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  int* out() { return &fd_; }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
  int make() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
    *read.out() = fds[0];
    *write.out() = fds[1];
    return 0;
  }
};

void set_non_blocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Waits for the child's end and collects its status; EINTR is retried.
int reap(pid_t pid, int& status) {
  for (;;) {
    if (::waitpid(pid, &status, 0) == pid) return 0;
    if (errno != EINTR) return errno;
  }
}

// Ends the child and whatever it started (its own process group), then reaps it.
void kill_and_reap(pid_t pid) {
  ::kill(-pid, SIGKILL);
  int status = 0;
  reap(pid, status);
}

void keep_tail(std::string& output, const char* bytes, std::size_t size) {
  output.append(bytes, size);
  if (output.size() > kErrorOutputKept) output.erase(0, output.size() - kErrorOutputKept);
}

// Reads what the pipe holds now; false once it reached its end.
bool drain(int fd, std::string& output) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      keep_tail(output, buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // EAGAIN: still open, nothing more for now; 0 or another error: the end.
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

struct Spawn {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  Spawn() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~Spawn() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
};

}  // namespace

std::expected<ChildExit, ChildFault> run_child(const ChildRun& run) {
  ignore_broken_pipes();
  const auto fault = [](ChildFault::Step step, std::string text) {
    return std::unexpected(ChildFault{step, std::move(text)});
  };
  Pipe input, errors;
  if (int e = input.make(); e != 0) return fault(ChildFault::Step::Start, system_text(e));
  if (int e = errors.make(); e != 0) return fault(ChildFault::Step::Start, system_text(e));

  Spawn spawn;
  posix_spawn_file_actions_adddup2(&spawn.actions, input.read.get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&spawn.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&spawn.actions, errors.write.get(), STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&spawn.actions, run.working_dir.c_str());
  posix_spawn_file_actions_addclosefrom_np(&spawn.actions, STDERR_FILENO + 1);
  // The child starts with default signal handling and nothing blocked, in a
  // process group of its own so that a time limit ends all of it.
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&spawn.attributes, &defaults);
  posix_spawnattr_setsigmask(&spawn.attributes, &empty);
  posix_spawnattr_setpgroup(&spawn.attributes, 0);
  posix_spawnattr_setflags(&spawn.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<std::string> words;
  words.push_back(run.program.string());
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (int e = ::posix_spawn(&pid, run.program.c_str(), &spawn.actions, &spawn.attributes, argv.data(), environ);
      e != 0) {
    return fault(ChildFault::Step::Start, system_text(e));
  }
  input.read.reset();
  errors.write.reset();
  set_non_blocking(input.write.get());
  set_non_blocking(errors.read.get());
  Fd exited_fd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

  ChildExit result;
  std::size_t written = 0;
  if (run.input.empty()) input.write.reset();
  bool errors_open = true;
  bool exited = false;
  const auto deadline = Clock::now() + run.time_limit;
  while (errors_open || (!exited && exited_fd.open())) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      kill_and_reap(pid);
      return fault(ChildFault::Step::Wait, "it ran past its time limit and was stopped");
    }
    pollfd watched[3];
    nfds_t count = 0;
    const int input_slot = input.write.open() ? static_cast<int>(count) : -1;
    if (input.write.open()) watched[count++] = {input.write.get(), POLLOUT, 0};
    const int errors_slot = errors_open ? static_cast<int>(count) : -1;
    if (errors_open) watched[count++] = {errors.read.get(), POLLIN, 0};
    const int exit_slot = !exited && exited_fd.open() ? static_cast<int>(count) : -1;
    if (exit_slot >= 0) watched[count++] = {exited_fd.get(), POLLIN, 0};
    const int ready = ::poll(watched, count, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      kill_and_reap(pid);
      return fault(ChildFault::Step::Wait, system_text(e));
    }
    if (input_slot >= 0 && watched[input_slot].revents != 0) {
      const ssize_t sent = ::write(input.write.get(), run.input.data() + written, run.input.size() - written);
      if (sent > 0) {
        written += static_cast<std::size_t>(sent);
        if (written == run.input.size()) input.write.reset();
      } else if (sent < 0 && errno != EAGAIN && errno != EINTR) {
        const int e = errno;
        kill_and_reap(pid);
        return fault(ChildFault::Step::Input, system_text(e));
      }
    }
    if (errors_slot >= 0 && watched[errors_slot].revents != 0)
      errors_open = drain(errors.read.get(), result.error_output);
    if (exit_slot >= 0 && watched[exit_slot].revents != 0) {
      exited = true;
      // What the child wrote before it ended is in the pipe now; a process it
      // left behind may hold the pipe open, so the end of the child is the
      // end of its output.
      if (errors_open) drain(errors.read.get(), result.error_output);
      if (!input.write.open()) errors_open = false;
    }
  }
  int status = 0;
  if (!exited_fd.open()) {
    // Without a process descriptor the end of the error output stands for the
    // end of the child; the wait is bounded by the same time limit.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() >= deadline) {
        kill_and_reap(pid);
        return fault(ChildFault::Step::Wait, "it ran past its time limit and was stopped");
      }
      ::poll(nullptr, 0, 20);
    }
  } else if (int e = reap(pid, status); e != 0) {
    return fault(ChildFault::Step::Wait, system_text(e));
  }
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace speech
