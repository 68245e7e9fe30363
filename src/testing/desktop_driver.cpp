/*
 * Runs commands under xvfb-run, each in its own process group, and speaks WebDriver's JSON over
 * HTTP to a driver started that way. DesktopDriver picks a port, spawns the driver and polls its
 * status; start_program then opens a session over the same HTTP client, and the session's methods
 * become requests below that session's path. A session keeps a reference to the client, so it must
 * be destroyed before its DesktopDriver. The process queries read /proc and choose by process
 * group, the same group the destructor ends as a whole.
 */
#include "testing/desktop_driver.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <stdexcept>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"

namespace testing_support {

// A JSON string is also a valid JavaScript string literal, so the JSON writer does the escaping.
std::string js_string(std::string_view text) {
  std::string out;
  json::write_string(out, text);
  return out;
}

namespace {

using namespace std::chrono_literals;

// The driver's own limits lie above the deadline of the waits inside the
// page, and the client's above the driver's.
constexpr auto kDriverLimit = kDeadline + 15s;
constexpr auto kRequestLimit = kDeadline + 30s;

// Binding to port 0 lets the kernel choose an unused loopback port, which getsockname reads back.
// The socket is closed again so that the driver can bind the number itself, so the port is known
// to be free only at the time of the call.
int free_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  // The order matters: a failed socket must not reach bind, and getsockname knows the chosen port
  // only after bind.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("no free port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

// Later layers win: this process's environment, then the bus address, then the overrides. A test
// that passes its own DBUS_SESSION_BUS_ADDRESS therefore replaces the one set here. The map keeps
// each name once.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> merged = current_environment();
  // The desktop program is one instance per session bus: two tests sharing
  // the machine's bus would hand their windows to each other. Each run gets
  // no bus unless the test brings one, so every program is a first instance.
  merged["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/ostravellium-tests-have-no-session-bus";
  for (const auto& [k, v] : overrides) merged[k] = v;
  std::vector<std::string> out;
  for (const auto& [k, v] : merged) out.push_back(k + "=" + v);
  return out;
}

std::string script_body(const std::string& script) {
  std::string body = R"({"script":)";
  json::write_string(body, script);
  body += R"(,"args":[]})";
  return body;
}

}  // namespace

// Throws when xvfb-run is missing or cannot be started. On success the caller owns the group and
// has to wait for its leader and end it, as end_group does.
pid_t spawn_under_xvfb(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
                       const std::filesystem::path& out_path, const std::filesystem::path& err_path,
                       const std::filesystem::path& auth_path) {
  const auto xvfb_run = find_program("xvfb-run");
  if (!xvfb_run) throw std::runtime_error("xvfb-run is missing");
  // xvfb-run -a takes the first display number without a lock file from its
  // start number on; tests running side by side start far apart, so two of
  // them seldom race for one number (the driver retries when they do).
  static std::atomic<int> started{0};
  // The result lies between 100 and 20099. With process id 1000 the first start gives 100 + 7000 =
  // 7100 and the second 100 + 7131 = 7231; the process id separates test programs, the counter
  // separates starts within one.
  const int first_display = 100 + static_cast<int>((getpid() * 7 + started++ * 131) % 20000);
  // The authority file is the caller's: without one, xvfb-run makes a folder
  // of its own and, at its end, answers 5 in place of the command's status
  // when removing that folder fails, as it now and then does on a busy machine.
  std::vector<std::string> args = {
      xvfb_run->string(),      "-a", "-n", std::to_string(first_display), "-f", auth_path.string(), "-s",
      "-screen 0 1920x1080x24"};
  args.insert(args.end(), command.begin(), command.end());
  // The pointers borrow the strings' own buffers, so args must not change between here and
  // posix_spawn; the same holds for environment and envp below.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = environment_with(env);
  std::vector<char*> envp;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // With one path for both streams, the second descriptor is a duplicate of the first and shares
  // its file offset. Opening the file twice would give two offsets, and the streams would write
  // over each other.
  if (err_path == out_path) {
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 makes the child the leader of a new group whose number is its own process id. That is
  // why the returned id serves both to wait for the leader and, negated, to signal the whole
  // group.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  // posix_spawn returns its error number directly, so any result other than 0 is a failure.
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) throw std::runtime_error("xvfb-run did not start");
  return pid;
}

// Only the leader's status is collected here. The answer is -1 when the leader was ended by a
// signal or no status could be had.
int end_group(pid_t group, std::chrono::milliseconds grace) {
  kill(-group, SIGTERM);
  std::optional<int> status = wait_for_child(group, grace);
  // Sent even when the leader ended within the grace, because other members of the group may
  // outlive it.
  kill(-group, SIGKILL);
  if (!status) status = wait_for_child(group);
  return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

namespace {

// Whether a run ended because the X server it was given could not be reached
// (two xvfb-run started at once can pick the same display): the program's
// own message for it, or Xlib's.
bool display_unreachable(const ProgramExit& exit) {
  // Both streams are searched, since the message may stand in either.
  for (const std::string* text : {&exit.out, &exit.err}) {
    if (text->find("no display could be opened") != std::string::npos ||
        text->find("cannot open display") != std::string::npos)
      return true;
  }
  return false;
}

// One run; `timed_out` says whether it was ended at `limit`.
ProgramExit run_once_under_xvfb(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
                                std::chrono::milliseconds limit, bool& timed_out) {
  // The folder lives until the function returns, by which time both output files have been read
  // into the result.
  TempDir dir;
  const pid_t group = spawn_under_xvfb(command, env, dir.path() / "out", dir.path() / "err", dir.path() / "Xauthority");
  ProgramExit result;
  if (const auto status = wait_for_child(group, limit)) {
    result.status = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    kill(-group, SIGKILL);  // anything the program left behind in its group
  } else {
    // This flag is set here but not cleared on a normal end, so the caller resets it before each
    // run.
    timed_out = true;
    end_group(group, 2s);
    result.status = -1;
  }
  result.out = read_file(dir.path() / "out");
  result.err = read_file(dir.path() / "err");
  return result;
}

}  // namespace

ProgramExit run_under_xvfb(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
                           std::chrono::milliseconds limit) {
  // A display taken by another X server is the machine's fault, not the
  // program's: the run is made again on a fresh one, three times at most.
  bool timed_out = false;
  ProgramExit result = run_once_under_xvfb(command, env, limit, timed_out);
  for (int attempt = 1; attempt < 3 && display_unreachable(result); ++attempt) {
    // Only the last run counts: a limit reached in a run that is then repeated must not fail the
    // test.
    timed_out = false;
    result = run_once_under_xvfb(command, env, limit, timed_out);
  }
  // ADD_FAILURE does not leave the function, so the caller still gets the output written up to the
  // limit, with status -1.
  if (timed_out) ADD_FAILURE() << waited_for(command.front() + " to end", limit);
  return result;
}

// Takes the first executable match in PATH order. An empty entry means the current folder, so
// "/usr/bin::/bin" is searched as "/usr/bin", "." and "/bin". The two default folders serve only
// when PATH is not set at all.
std::optional<std::filesystem::path> find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const auto candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

std::string base64_decode(const std::string& text) {
  // Four characters decode to three bytes, and the extra group leaves room to spare: 8 characters
  // get 9 bytes for at most 6 decoded ones.
  std::string out((text.size() / 4 + 1) * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // A negative count reports characters outside the alphabet or a length that is not a multiple of
  // four.
  if (n < 0) throw std::runtime_error("not Base64");
  std::size_t size = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts the padding as zero bytes.
  if (text.size() >= 1 && text[text.size() - 1] == '=') --size;
  // "TQ==" decodes to three counted bytes; both tests match and leave one, "M". "TWE=" matches
  // only the first test and leaves two, "Ma".
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// An exception that left a destructor would end the whole test program, so a failure to close is
// dropped here. A test that cares calls close itself.
DriverSession::~DriverSession() {
  try {
    close();
  } catch (...) {
  }
}

// The body goes out only with POST; GET and DELETE ignore it, and any other method name is sent as
// POST. The reply is parsed before its status is checked, so an answer that is not JSON is
// reported as such whatever its status.
json::Value DriverSession::command(const std::string& method, const std::string& path, const std::string& body) {
  const std::string target = "/session/" + id_ + path;
  httplib::Result result = method == "GET"      ? client_.Get(target)
                           : method == "DELETE" ? client_.Delete(target)
                                                : client_.Post(target, body, "application/json");
  if (!result) throw std::runtime_error(method + " " + path + ": no answer from the driver");
  auto parsed = json::parse(result->body);
  if (!parsed) throw std::runtime_error(method + " " + path + ": not JSON: " + result->body);
  const json::Value* value = parsed->find("value");
  if (result->status != 200) throw std::runtime_error(method + " " + path + ": " + result->body);
  // The pointer leads into the parsed reply, which ends with this function, so a copy is returned.
  // An answer without "value" gives a default value.
  return value ? *value : json::Value();
}

void DriverSession::navigate(const std::string& url) {
  // write_string adds the quotes and escapes, so quotes or backslashes in the address keep the
  // body valid JSON.
  std::string body = R"({"url":)";
  json::write_string(body, url);
  body += "}";
  command("POST", "/url", body);
}

std::string DriverSession::url() { return command("GET", "/url").as_string(); }

json::Value DriverSession::execute(const std::string& script) {
  return command("POST", "/execute/sync", script_body(script));
}

json::Value DriverSession::execute_async(const std::string& script) {
  // WebDriver appends its callback after the given arguments. The list sent is empty, so the last
  // argument is that callback, and the script must call done or the request runs until the
  // driver's script limit.
  return command("POST", "/execute/async", script_body("const done = arguments[arguments.length - 1];\n" + script));
}

json::Value DriverSession::window_rect() { return command("GET", "/window/rect"); }

// Only the size is sent, so no new position is asked for. The answer is the window's rectangle
// after the change, which may differ from the size requested.
json::Value DriverSession::set_window_size(int width, int height) {
  return command("POST", "/window/rect",
                 R"({"width":)" + std::to_string(width) + R"(,"height":)" + std::to_string(height) + "}");
}

std::string DriverSession::element(const std::string& css) { return element_by("css selector", css); }

std::string DriverSession::element_by(const std::string& strategy, const std::string& value) {
  std::string body = R"({"using":)";
  json::write_string(body, strategy);
  body += R"(,"value":)";
  json::write_string(body, value);
  body += "}";
  const json::Value found = command("POST", "/element", body);
  // The WebDriver standard fixes this key for an element reference. Its value is what later paths
  // such as /element/ID/click need.
  const json::Value* id = found.find("element-6066-11e4-a52e-4f735466cecf");
  if (!id || !id->is_string()) throw std::runtime_error("no element " + value);
  return id->as_string();
}

// The element is looked up anew for each click, so no reference is kept that a redrawn page would
// make stale.
void DriverSession::click(const std::string& css) { command("POST", "/element/" + element(css) + "/click"); }

void DriverSession::click_xpath(const std::string& xpath) {
  command("POST", "/element/" + element_by("xpath", xpath) + "/click");
}

void DriverSession::type(const std::string& css, const std::string& text) {
  std::string body = R"({"text":)";
  json::write_string(body, text);
  body += "}";
  command("POST", "/element/" + element(css) + "/value", body);
}

// The gaps repeat in turn: "abc" with gaps of 50 and 100 ms pauses 50, 100 and 50. Without gaps
// each pause is 0. The text is split by bytes, which is why it must be ASCII.
void DriverSession::type_with_gaps(const std::string& text, const std::vector<std::chrono::milliseconds>& gaps) {
  std::vector<KeyStroke> typed;
  for (std::size_t i = 0; i < text.size(); ++i)
    typed.push_back({{std::string(1, text[i])}, gaps.empty() ? std::chrono::milliseconds(0) : gaps[i % gaps.size()]});
  strokes(typed);
}

// Turns the strokes into one list of key actions. Control with "a" gives Control down, a down, a
// up, Control up, then the pause; releasing in reverse keeps the modifier held for as long as the
// key it modifies.
void DriverSession::strokes(const std::vector<KeyStroke>& strokes) {
  if (strokes.empty()) return;
  std::string steps;
  const auto add = [&](const char* kind, const std::string& key) {
    steps += std::string(steps.empty() ? "" : ",") + R"({"type":")" + kind + R"(","value":)";
    json::write_string(steps, key);
    steps += "}";
  };
  for (const KeyStroke& stroke : strokes) {
    for (const std::string& key : stroke.keys) add("keyDown", key);
    for (auto key = stroke.keys.rbegin(); key != stroke.keys.rend(); ++key) add("keyUp", *key);
    steps += R"(,{"type":"pause","duration":)" + std::to_string(stroke.gap.count()) + "}";
  }
  // Everything goes in one request, so the driver times the pauses and no HTTP round trip
  // stretches them.
  command("POST", "/actions", R"({"actions":[{"type":"key","id":"keys","actions":[)" + steps + "]}]}");
  // Releases whatever the driver still counts as pressed and resets its input state, so the next
  // strokes start afresh.
  command("DELETE", "/actions");
}

std::string DriverSession::screenshot() { return base64_decode(command("GET", "/screenshot").as_string()); }

void DriverSession::close() {
  if (closed_) return;
  // Set before the request, so a close that throws is not tried again by the destructor. The
  // request bypasses command, so an error answer from the driver is ignored.
  closed_ = true;
  client_.Delete("/session/" + id_);
}

DesktopDriver::DesktopDriver(const std::map<std::string, std::string>& env) {
  const auto driver = find_program("WebKitWebDriver");
  if (!driver) throw std::runtime_error("WebKitWebDriver is missing");
  // Each try takes a new port, display number and authority file. Only a try in which xvfb-run
  // itself ended is repeated; a driver that runs but does not answer in time is an error at once.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = free_port();
    group_ = spawn_under_xvfb({driver->string(), "--port=" + std::to_string(port_)}, env, dir_.path() / "driver.log",
                              dir_.path() / "driver.log", dir_.path() / ("Xauthority-" + std::to_string(attempt)));
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_connection_timeout(5, 0);
    client_->set_read_timeout(kRequestLimit);
    client_->set_write_timeout(kRequestLimit);
    bool ready = false;
    bool gave_up = false;
    // The assignments inside the returns are intended: either outcome records itself and ends the
    // polling. If neither flag is set afterwards, the time ran out.
    poll_until([&] {
      if (auto status = client_->Get("/status"); status && status->status == 200) return ready = true;
      int ignored = 0;
      return gave_up = waitpid(group_, &ignored, WNOHANG) == group_;  // xvfb-run gave up (display taken)
    });
    if (ready) return;
    // The destructor does not run when a constructor throws, so the group has to be ended here,
    // before either throw below.
    end_group(group_, 2s);
    group_ = -1;
    if (!gave_up) throw std::runtime_error(waited_for("WebKitWebDriver to answer its status") + ":\n" + log());
  }
  throw std::runtime_error("xvfb-run found no free display in three tries:\n" + log());
}

DesktopDriver::~DesktopDriver() {
  client_.reset();
  // The whole group: xvfb-run, Xvfb, the driver, the program and its web processes.
  if (group_ > 0) end_group(group_, 5s);
}

// The driver launches the binary itself when the session is created. The capability stands under
// alwaysMatch, so a driver that cannot honour it refuses the session.
std::unique_ptr<DriverSession> DesktopDriver::start_program(const std::string& binary) {
  std::string body = R"({"capabilities":{"alwaysMatch":{"webkitgtk:browserOptions":{"binary":)";
  json::write_string(body, binary);
  body += R"(,"args":[]}}}})";
  auto result = client_->Post("/session", body, "application/json");
  if (!result || result->status != 200) {
    throw std::runtime_error("no session: " + (result ? result->body : std::string("no answer")) + "\n" + log());
  }
  auto parsed = json::parse(result->body);
  // Each step passes on a null pointer, so a reply that lacks any level ends in the one error
  // below.
  const json::Value* value = parsed ? parsed->find("value") : nullptr;
  const json::Value* id = value ? value->find("sessionId") : nullptr;
  if (!id || !id->is_string()) throw std::runtime_error("no session id: " + result->body);
  // The session object exists before the limits are set, so if that command throws, its destructor
  // still closes the session.
  auto session = std::make_unique<DriverSession>(*client_, id->as_string());
  // WebDriver takes its limits in milliseconds, hence the conversion from the constant's seconds.
  const auto limit = std::to_string(std::chrono::milliseconds(kDriverLimit).count());
  session->command("POST", "/timeouts", R"({"script":)" + limit + R"(,"pageLoad":)" + limit + "}");
  return session;
}

namespace {

// The live processes of `group`, by id, with their names.
std::vector<std::pair<pid_t, std::string>> group_processes(pid_t group_id) {
  std::vector<std::pair<pid_t, std::string>> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    // Only entries made wholly of digits are processes; names such as "self" or "meminfo" are
    // passed over.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // /proc/PID/stat: "pid (comm) state ppid pgrp ..."; comm may hold spaces.
    const std::string stat = read_file(entry.path() / "stat");
    // The last closing bracket is sought because the name may contain brackets too. "42 (Web
    // Process) S 1 40" gives the name "Web Process", state S, parent 1 and group 40.
    const auto close = stat.rfind(')');
    const auto open = stat.find('(');
    // A process can end between the listing and the read; a text without both brackets is skipped.
    if (close == std::string::npos || open == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long parent = 0;
    long group = 0;
    rest >> state >> parent >> group;
    // A process in state Z has ended and only waits for its parent to collect it, so it does not
    // count as alive.
    if (group != group_id || state == "Z") continue;
    found.emplace_back(static_cast<pid_t>(std::stol(pid)), stat.substr(open + 1, close - open - 1));
  }
  return found;
}

}  // namespace

// Reads the first program found. Linux shows here the environment the program was started with,
// not changes it made to it later.
std::map<std::string, std::string> DesktopDriver::program_environment() const {
  std::map<std::string, std::string> env;
  const auto ids = program_ids();
  if (ids.empty()) return env;
  // /proc/PID/environ: NAME=value entries, each ended by a NUL.
  const std::string text = read_file("/proc/" + std::to_string(ids.front()) + "/environ");
  for (std::size_t start = 0; start < text.size();) {
    // Without a closing NUL, find gives npos and min turns it into the text's end. For "A=1" NUL
    // "B=2" NUL the entries end at 3 and 7, and start moves 0, 4, 8, where the loop stops.
    const std::size_t end = std::min(text.find('\0', start), text.size());
    const std::string item = text.substr(start, end - start);
    // The split is at the first equals sign, so a value may contain more of them.
    if (const auto equals = item.find('='); equals != std::string::npos)
      env.emplace(item.substr(0, equals), item.substr(equals + 1));
    start = end + 1;
  }
  return env;
}

bool DesktopDriver::programs_ended() const {
  for (const auto& [pid, name] : group_processes(group_)) {
    // Linux cuts a process name to 15 characters, so the two helper names are given in their cut
    // form; the program's name is short enough to compare whole.
    if (name == "ostravellium" || name.starts_with("WebKitWebProces") || name.starts_with("WebKitNetworkPr"))
      return false;
  }
  return true;
}

// The group also holds xvfb-run, the X server and the driver, so the program is picked out by
// name. The ids come in the order of the /proc listing.
std::vector<pid_t> DesktopDriver::program_ids() const {
  std::vector<pid_t> ids;
  for (const auto& [pid, name] : group_processes(group_)) {
    if (name == "ostravellium") ids.push_back(pid);
  }
  return ids;
}

// A variable the program does not have is left out, and the map is empty while no program runs.
// Another X client needs both values to reach the same display.
std::map<std::string, std::string> DesktopDriver::program_display() const {
  std::map<std::string, std::string> display;
  const auto env = program_environment();
  for (const char* name : {"DISPLAY", "XAUTHORITY"}) {
    if (const auto found = env.find(name); found != env.end()) display.insert(*found);
  }
  return display;
}

// Every start truncates this file, so after several tries it holds only the output of the last
// one.
std::string DesktopDriver::log() const { return read_file(dir_.path() / "driver.log"); }

}  // namespace testing_support
