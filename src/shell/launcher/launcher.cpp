#include "shell/launcher/launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "base/outcome.h"
#include "shell/launcher/web_address.h"

extern char** environ;

namespace shell {
namespace {

std::string system_text(int error) { return std::system_category().message(error); }

// The spawn settings, released on every path.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  // 0 or the error number of the first step that failed.
  int prepare() {
    if (int e = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0)) return e;
    if (int e = posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0)) return e;
    if (int e = posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0)) return e;
    if (int e = posix_spawn_file_actions_addclosefrom_np(&actions_, 3)) return e;
    // The calling thread may block signals (the loopback shell blocks SIGINT
    // and SIGTERM for its signal thread) or ignore SIGPIPE; a browser must
    // not start with either.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    if (int e = posix_spawnattr_setsigmask(&attributes_, &none)) return e;
    if (int e = posix_spawnattr_setsigdefault(&attributes_, &all)) return e;
    return posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

void reap_when_ended(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string launcher_program() {
  const char* replacement = std::getenv(kTestLauncherVariable);
  if (replacement && *replacement) return replacement;
  return "xdg-open";
}

ov::Outcome<pid_t> start_launcher(std::string_view address) {
  SpawnSettings settings;
  if (int e = settings.prepare()) return std::unexpected(system_text(e));
  std::string program = launcher_program();
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = -1;
  if (int e = posix_spawnp(&child, program.c_str(), settings.actions(), settings.attributes(), argv, environ)) {
    return std::unexpected(system_text(e));
  }
  try {
    std::thread(reap_when_ended, child).detach();
  } catch (const std::system_error&) {
    // No thread for the wait: the launcher still runs and opens the address;
    // it stays a zombie until the program ends. The answer is unchanged.
  }
  return child;
}

ov::Outcome<void> open_external(std::string_view address) {
  if (auto checked = check_web_address(address); !checked) return checked;
  auto started = start_launcher(address);
  if (!started) return ov::prefixed_failure("The browser could not be opened: ", started.error());
  return {};
}

}  // namespace shell
