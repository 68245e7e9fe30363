// Test helper: the built ostravellium-serve as a child process with its own
// temporary XDG folders, and calls to it over loopback HTTP.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace testing_support {

inline constexpr const char* kAdminPassword = "Initial-Admin-Pass-7";

// What a finished run of the program left behind.
struct ProgramExit {
  int status = -1;  // the exit status, or -1 when it was killed by a signal
  std::string out;
  std::string err;
};

// This process's environment, name to value.
std::map<std::string, std::string> current_environment();

// Environment for a run: XDG_DATA_HOME and XDG_CONFIG_HOME point into
// `home`, and the initial administrator password is set unless removed.
std::map<std::string, std::string> serve_environment(const std::filesystem::path& home);

// The program tests start: the one built beside them.
inline const std::filesystem::path kBuiltServe = OSTRAVELLIUM_SERVE_PATH;

// Runs the program with `args` to its end (for start-up failures and the
// options that only print); past `limit` the test fails, naming the wait,
// and the program is killed.
ProgramExit run_serve_to_exit(const std::map<std::string, std::string>& env,
                              std::chrono::milliseconds limit = kDeadline,
                              const std::filesystem::path& program = kBuiltServe,
                              const std::vector<std::string>& args = {});

class ServeProcess {
 public:
  // Starts `program` with `args` in `home` (a fresh temporary folder when
  // none) and waits for its first output line, which must be the address.
  // Throws when it does not start, prints something else first, or prints
  // nothing by the deadline.
  explicit ServeProcess(std::optional<std::filesystem::path> home = std::nullopt,
                        std::optional<std::map<std::string, std::string>> env = std::nullopt,
                        const std::filesystem::path& program = kBuiltServe, const std::vector<std::string>& args = {});
  ~ServeProcess();

  const std::filesystem::path& home() const { return home_; }
  pid_t pid() const { return pid_; }
  std::filesystem::path data_dir() const { return home_ / "data" / "com.ostravellium.pro"; }
  int port() const { return port_; }
  const std::string& key() const { return key_; }
  const std::string& first_line() const { return line_; }

  // POST /ipc/<name> with the key; `name` goes into the path as given.
  httplib::Result post(const std::string& name, const std::string& body,
                       const std::string& content_type = "application/json", const httplib::Headers& extra = {});
  // The reply envelope of a call ({"ok":...} or {"err":...}); fails the test
  // when the status is not 200.
  std::string call(const std::string& name, const std::string& args = "{}");
  // The envelope of signing in as the administrator.
  std::string sign_in_as_admin();
  // The head of a call written by hand, for a raw connection: POST
  // /ipc/<name> with the run's key, our Host, a JSON body of `content_length`.
  std::string call_head(std::string_view name, std::size_t content_length) const;

  httplib::Client& client() { return *client_; }

  // SIGTERM, then the exit status. A program still running at the deadline
  // fails the test and is killed.
  int stop();

 private:
  std::unique_ptr<TempDir> own_home_;
  std::filesystem::path home_;
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  std::string line_;
  std::string key_;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace testing_support
