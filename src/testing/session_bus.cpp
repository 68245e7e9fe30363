/*
 * Starts a dbus-daemon of its own for a test and ends it with the object. The socket path is
 * chosen first and passed to the daemon, so the address is known without reading any output. The
 * constructor returns only once that socket exists, and the destructor ends the daemon's whole
 * process group.
 */
#include "testing/session_bus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "testing/desktop_driver.h"
#include "testing/serve_process.h"
#include "testing/waiting.h"

namespace testing_support {

using namespace std::chrono_literals;

bool session_bus_available() { return find_program("dbus-daemon").has_value(); }

SessionBus::SessionBus() {
  const auto daemon = find_program("dbus-daemon");
  if (!daemon) throw std::runtime_error("dbus-daemon is missing");
  const std::filesystem::path socket = dir_.path() / "bus";
  address_ = "unix:path=" + socket.string();
  std::vector<std::string> args = {daemon->string(), "--session", "--nofork", "--nopidfile", "--address=" + address_};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // What the bus starts (the accessibility bus among them) makes its sockets
  // under the runtime and cache folders: folders of this bus alone, so
  // tests running side by side never take each other's.
  const std::filesystem::path runtime = dir_.path() / "runtime";
  std::filesystem::create_directories(runtime);
  // An XDG runtime folder must be open to its owner alone, hence mode 0700.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  auto env = current_environment();
  env["XDG_RUNTIME_DIR"] = runtime.string();
  env["XDG_CACHE_HOME"] = (dir_.path() / "cache").string();
  std::vector<std::string> lines;
  for (const auto& [k, v] : env) lines.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& l : lines) envp.push_back(l.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (dir_.path() / "log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order added: descriptor 1 is the log by now, so standard error joins
  // it. The constructor quotes this log when the socket does not appear.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Its own group: the accessibility bus and registry it starts end with it.
  posix_spawnattr_setpgroup(&attributes, 0);
  // The group set above counts only with this flag. Group 0 makes the child the leader of a new
  // group, so the pid stored in group_ is also the group's id, which the destructor relies on.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  const int spawned = posix_spawn(&group_, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw std::runtime_error("dbus-daemon did not start");
  // A successful spawn only says that the process exists; clients can connect no earlier than the
  // socket's appearance.
  if (!poll_until([&] { return std::filesystem::exists(socket); })) {
    throw std::runtime_error(waited_for("the session bus's socket") + ": " + read_file(dir_.path() / "log"));
  }
}

SessionBus::~SessionBus() {
  if (group_ > 0) end_group(group_, 2s);
}

}  // namespace testing_support
