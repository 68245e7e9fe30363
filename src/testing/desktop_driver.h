// Test helper: the built desktop window driven through WebKitWebDriver, all
// inside a fresh X server of xvfb-run, in a process group of its own that is
// ended as a whole. Every request has a time limit, above the one deadline of
// the waits a test makes in the page, so a state that never comes is reported
// as that state and not as a request that timed out.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <chrono>

#include "json/value.h"
#include "testing/serve_process.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace testing_support {

// The program on PATH, or none.
std::optional<std::filesystem::path> find_program(const std::string& name);

// Starts `command` under xvfb-run (screen 1920 x 1080) in a new process
// group, with `env` laid over this process's environment, its output in the
// two files (one file for both when they are the same) and the X authority
// in `auth_path`. The group's id.
pid_t spawn_under_xvfb(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
                       const std::filesystem::path& out_path, const std::filesystem::path& err_path,
                       const std::filesystem::path& auth_path);
// SIGTERM to the group, SIGKILL after `grace`; the leader's exit status.
int end_group(pid_t group, std::chrono::milliseconds grace);
// Runs `command` under xvfb-run to its end; past `limit` the test fails,
// naming the wait, and the program is ended.
ProgramExit run_under_xvfb(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
                           std::chrono::milliseconds limit = kDeadline);

// `text` as a JavaScript string literal, for a script run in the page.
std::string js_string(std::string_view text);

// One key stroke as a person makes it: `keys` pressed in order (modifiers
// first, WebDriver's key values, e.g. "\uE009" for Control) and released in
// the reverse order, then a pause of `gap` before the next stroke.
struct KeyStroke {
  std::vector<std::string> keys;
  std::chrono::milliseconds gap{0};
};

// One WebDriver session: one run of the desktop program.
class DriverSession {
 public:
  DriverSession(httplib::Client& client, std::string id) : client_(client), id_(std::move(id)) {}
  ~DriverSession();
  DriverSession(const DriverSession&) = delete;
  DriverSession& operator=(const DriverSession&) = delete;

  // The "value" of a command's answer; throws with the driver's message on an error.
  json::Value command(const std::string& method, const std::string& path, const std::string& body = "{}");

  void navigate(const std::string& url);
  std::string url();
  // The value the script returns (`script` is a function body).
  json::Value execute(const std::string& script);
  // The value the script passes to `done(value)`; `done` is defined for it.
  json::Value execute_async(const std::string& script);
  // The window's {x, y, width, height}.
  json::Value window_rect();
  json::Value set_window_size(int width, int height);
  // A real click (a user gesture) on the first element matching `css`.
  void click(const std::string& css);
  // A real click on the first element matching the XPath expression.
  void click_xpath(const std::string& xpath);
  // Real key presses: `text` typed into the first element matching `css`.
  void type(const std::string& css, const std::string& text);
  // Real key presses into whatever has the focus, as a person types: each
  // character of `text` (ASCII) pressed and released, then a pause of the
  // next of `gaps` (taken in turn) before the next key.
  void type_with_gaps(const std::string& text, const std::vector<std::chrono::milliseconds>& gaps);
  // Real key strokes into whatever has the focus, in one go (the driver keeps the pauses).
  void strokes(const std::vector<KeyStroke>& strokes);
  // PNG bytes of the view.
  std::string screenshot();
  // Ends the session: the driver closes the window and the program ends.
  void close();

 private:
  // The driver's id of the first element matching `css`.
  std::string element(const std::string& css);
  // The driver's id of the first element found with the strategy (`using`: "css selector", "xpath").
  std::string element_by(const std::string& strategy, const std::string& value);

  httplib::Client& client_;
  std::string id_;
  bool closed_ = false;
};

class DesktopDriver {
 public:
  // Starts the driver; the program it launches inherits this process's
  // environment with `env` laid over it. Throws when the driver does not
  // become ready.
  explicit DesktopDriver(const std::map<std::string, std::string>& env);
  ~DesktopDriver();
  DesktopDriver(const DesktopDriver&) = delete;
  DesktopDriver& operator=(const DesktopDriver&) = delete;

  // Launches the program (OSTRAVELLIUM_DESKTOP_PATH) and opens a session
  // whose scripts and page loads may take longer than the one deadline.
  std::unique_ptr<DriverSession> start_program(const std::string& binary);

  // Whether every run of the program has ended with the web view's helper
  // processes: none of the group's processes is the program, a web page's
  // process or the network process (which holds the page's storage).
  bool programs_ended() const;
  // The process ids of the runs of the program still alive (a test signals them).
  std::vector<pid_t> program_ids() const;
  // The environment of the running program; empty while none runs.
  std::map<std::string, std::string> program_environment() const;
  // The X display the running program draws on: the DISPLAY and XAUTHORITY
  // of its environment.
  std::map<std::string, std::string> program_display() const;

  // What the driver and X server wrote, for a failing test's message.
  std::string log() const;

 private:
  TempDir dir_;
  pid_t group_ = -1;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
};

// Decodes standard Base64 (the driver's screenshots).
std::string base64_decode(const std::string& text);

}  // namespace testing_support
