// Room for callers in the loopback shell, against the real program over
// 127.0.0.1: a local process that fetches the page's files on hundreds of
// connections, again and again, never keeps a caller with the key from being
// read, nor does one that holds thousands of idle connections and opens
// another whenever one is closed, even once the shell has stalled; a caller
// whose request has arrived is never the one closed to make room; calls
// waiting on a model server that never answers are bounded, and sign-in is
// answered while they wait.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "shell/serve/http_limits.h"
#include "testing/loopback_http_server.h"
#include "testing/loopback_socket.h"
#include "testing/process_memory.h"
#include "testing/serve_process.h"
#include "testing/waiting.h"

namespace {

using testing_support::LoopbackSocket;
using testing_support::ServeProcess;

const std::string kBootstrapped = R"({"ok":{"first_run":true,"profile_count":1}})";

// One call on a connection of its own; the answer's body, or what happened.
std::string call_on_new_connection(const ServeProcess& serve, const std::string& name, const std::string& args) {
  LoopbackSocket socket(serve.port());
  if (!socket.send(serve.call_head(name, args.size()) + args)) return "the connection was closed before the call";
  const auto answers = socket.answers(1);
  if (answers.empty()) return "no answer; received: " + socket.received();
  return answers[0].body;
}

// What the kernel holds for the shell's port, as /proc/net/tcp shows it: the
// connections waiting in its listen queue, the bytes that arrived on the
// connections it took in and that it has not read yet, and the bytes sent
// to it that have not been acknowledged (not yet arrived).
struct PortQueues {
  std::size_t listen_queue = 0;
  std::size_t unread_bytes = 0;
  std::size_t unacknowledged_bytes = 0;
};

PortQueues port_queues(int port) {
  constexpr std::string_view kListening = "0A";
  constexpr std::string_view kEstablished = "01";
  const auto port_of = [](const std::string& address) {
    return std::stoi(address.substr(address.find(':') + 1), nullptr, 16);
  };
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the column names
  PortQueues queues;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, sent_and_received;
    fields >> slot >> local >> remote >> state >> sent_and_received;
    const std::size_t sent = std::stoul(sent_and_received.substr(0, sent_and_received.find(':')), nullptr, 16);
    const std::size_t received = std::stoul(sent_and_received.substr(sent_and_received.find(':') + 1), nullptr, 16);
    if (port_of(local) == port && state == kListening) queues.listen_queue += received;
    if (port_of(local) == port && state == kEstablished) queues.unread_bytes += received;
    if (port_of(remote) == port && state == kEstablished) queues.unacknowledged_bytes += sent;
  }
  return queues;
}

// Whether every thread of process `pid` has stopped (a stop signal is
// taken by each thread in its own time, after `kill` has returned).
bool stopped(pid_t pid) {
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The state follows the command, which is in brackets and may hold spaces.
    const auto end_of_command = line.rfind(')');
    if (end_of_command == std::string::npos || line.substr(end_of_command + 2, 1) != "T") return false;
  }
  return !error;
}

// Lets this process hold `descriptors` open files, as far as its hard limit allows.
bool allow_descriptors(rlim_t descriptors) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
  if (limit.rlim_cur >= descriptors) return true;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < descriptors) return false;
  limit.rlim_cur = descriptors;
  return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// The most connections a listen queue holds (the system's cap on what a
// program asks for).
std::size_t listen_queue_capacity() {
  std::ifstream cap("/proc/sys/net/core/somaxconn");
  std::size_t capacity = 0;
  return cap >> capacity ? capacity : 4096;
}

// A peer without the key: holds `count` connections that send nothing, and
// opens a new one at once whenever the shell closes one, until it is ended.
class ReconnectingStrangers {
 public:
  ReconnectingStrangers(int port, std::size_t count) : port_(port), epoll_fd_(epoll_create1(EPOLL_CLOEXEC)) {
    for (std::size_t i = 0; i < count; ++i) open_one();
    thread_ = std::thread([this] { reconnect_until_ended(); });
  }
  ~ReconnectingStrangers() {
    ended_ = true;
    thread_.join();
    for (const int fd : open_) ::close(fd);
    ::close(epoll_fd_);
  }

  std::size_t reconnections() const { return reconnections_; }

 private:
  // A connection that could not be opened (no port or descriptor free for a
  // moment on a busy machine) is tried again by the reconnecting loop.
  void open_one() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      ++unopened_;
      return;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
      ::close(fd);
      ++unopened_;
      return;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event);
    open_.insert(fd);
  }

  void reconnect_until_ended() {
    std::vector<epoll_event> events(256);
    while (!ended_) {
      for (std::size_t missing = std::exchange(unopened_, 0); missing > 0; --missing) open_one();
      const int n = epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), 20);
      for (int i = 0; i < n; ++i) {
        const int fd = events[i].data.fd;
        char byte;
        const ssize_t read = recv(fd, &byte, 1, MSG_DONTWAIT);
        if (read > 0 || (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) continue;
        ::close(fd);
        open_.erase(fd);
        open_one();
        ++reconnections_;
      }
    }
  }

  int port_;
  int epoll_fd_;
  std::unordered_set<int> open_;
  std::size_t unopened_ = 0;  // read and written by the reconnecting thread once it runs
  std::atomic<bool> ended_ = false;
  std::atomic<std::size_t> reconnections_ = 0;
  std::thread thread_;
};

TEST(ServeRoom, CallersWithTheKeyAreReadWhileAStrangerFetchesThePageOnHundredsOfConnections) {
  ServeProcess serve;
  const std::string get = "GET /index.html HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(serve.port()) + "\r\n\r\n";
  // The stranger: opens connection after connection, fetches the page on
  // each and keeps it, up to 520 at a time, until the callers are done (a
  // bounded number of connections in all).
  std::atomic<bool> done = false;
  std::atomic<int> fetched = 0;
  std::thread stranger([&] {
    std::deque<std::unique_ptr<LoopbackSocket>> held;
    for (int opened = 0; opened < 40'000 && !done; ++opened) {
      held.push_back(std::make_unique<LoopbackSocket>(serve.port()));
      if (held.back()->send(get) && !held.back()->answers(1).empty()) ++fetched;
      if (held.size() > shell::kMaxConnections + 8) held.pop_front();
    }
  });
  ASSERT_TRUE(testing_support::eventually("the stranger to fetch the page on more connections than the shell holds",
                                          [&] { return fetched.load() > static_cast<int>(shell::kMaxConnections); }));
  std::vector<std::string> failures;
  for (int i = 0; i < 200; ++i) {
    const std::string answer = call_on_new_connection(serve, "profiles_bootstrap", "{}");
    if (answer != kBootstrapped) failures.push_back("call " + std::to_string(i) + ": " + answer);
  }
  done = true;
  stranger.join();
  EXPECT_TRUE(failures.empty()) << failures.size() << " of 200 calls failed; the first: " << failures.front();
}

TEST(ServeRoom, CallersWithTheKeyAreAnsweredWhileStrangersReconnectOnThousandsOfIdleConnectionsAfterAStall) {
  constexpr std::size_t kStrangers = 3'000;
  constexpr int kCalls = 8;
  // A call waits in the listen queue behind the strangers queued there;
  // taking them in costs the shell some 50 ms here, under 200 ms on two
  // loaded cores. A shell that never gets back to its answers leaves the
  // calls unanswered for as long as the strangers go on, far past this.
  constexpr auto kAnswerWithin = std::chrono::seconds(2);
  ASSERT_TRUE(allow_descriptors(kStrangers + 256)) << "this test needs " << kStrangers + 256 << " open files";
  ServeProcess serve;
  ASSERT_EQ(call_on_new_connection(serve, "profiles_bootstrap", "{}"), kBootstrapped);
  ReconnectingStrangers strangers(serve.port(), kStrangers);
  ASSERT_TRUE(testing_support::eventually("the shell to hold its room of strangers and close others to make room",
                                          [&] { return strangers.reconnections() > 0; }));

  // A busy machine stalls the shell: meanwhile every stranger it does not
  // hold waits in the listen queue, and each it takes in closes one it held,
  // who is queued again at once.
  ASSERT_EQ(kill(serve.pid(), SIGSTOP), 0);
  auto stalled = testing_support::eventually("the shell to stop", [&] { return stopped(serve.pid()); });
  if (stalled) {
    // Nearly all of them: on a busy machine a few may still be between a
    // close and their next connection when the shell stops.
    const std::size_t queued = std::min(kStrangers - shell::kMaxUnkeyedConnections, listen_queue_capacity());
    stalled = testing_support::eventually("the strangers the shell does not hold to wait in its listen queue",
                                          [&] { return port_queues(serve.port()).listen_queue >= queued * 9 / 10; });
  }
  ASSERT_EQ(kill(serve.pid(), SIGCONT), 0);
  ASSERT_TRUE(stalled);

  const std::string request = serve.call_head("profiles_bootstrap", 2) + "{}";
  const std::size_t reconnected_before = strangers.reconnections();
  std::vector<std::string> failures;
  std::chrono::steady_clock::duration slowest{};
  for (int i = 0; i < kCalls; ++i) {
    const auto start = std::chrono::steady_clock::now();
    LoopbackSocket caller(serve.port());
    ASSERT_TRUE(caller.send(request)) << "call " << i << ": the connection was closed before the call";
    std::vector<testing_support::WireAnswer> answers;
    while (answers.empty() && std::chrono::steady_clock::now() - start < kAnswerWithin && caller.open()) {
      caller.pump(std::chrono::milliseconds(50));
      answers = testing_support::parse_answers(caller.received());
    }
    slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    if (answers.empty()) {
      failures.push_back("call " + std::to_string(i) + ": no answer within " + std::to_string(kAnswerWithin.count()) +
                         " s" + (caller.open() ? "" : " (closed)"));
    } else if (answers[0].body != kBootstrapped) {
      failures.push_back("call " + std::to_string(i) + ": " + answers[0].body);
    }
  }
  const auto slowest_ms = std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count();
  std::printf(
      "%d of %d keyed calls answered during the strangers' flood, the slowest in %lld ms; shell resident "
      "%.0f MiB\n",
      kCalls - static_cast<int>(failures.size()), kCalls, static_cast<long long>(slowest_ms),
      testing_support::in_mib(testing_support::process_memory(serve.pid()).resident));
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << kCalls
                                << " calls failed; the first: " << failures.front() << "; the listen queue holds "
                                << port_queues(serve.port()).listen_queue;
  EXPECT_GT(strangers.reconnections(), reconnected_before) << "the strangers were not let in and out meanwhile";
}

TEST(ServeRoom, ACallWhoseRequestHasArrivedIsNotClosedToMakeRoom) {
  ServeProcess serve;
  // The shell full but for one: callers that made a call and wait, idle.
  std::vector<std::unique_ptr<LoopbackSocket>> idle;
  for (std::size_t i = 0; i + 1 < shell::kMaxConnections; ++i) {
    idle.push_back(std::make_unique<LoopbackSocket>(serve.port()));
    ASSERT_TRUE(idle.back()->send(serve.call_head("profiles_bootstrap", 2) + "{}"));
    ASSERT_EQ(idle.back()->answers(1).size(), 1u) << "caller " << i;
  }
  // The last place: a caller taken in and read while its request has only
  // begun to arrive.
  const std::string request = serve.call_head("profiles_bootstrap", 2) + "{}";
  LoopbackSocket late(serve.port());
  ASSERT_TRUE(late.send(request.substr(0, 1)));
  ASSERT_TRUE(testing_support::eventually("the late caller's first byte to be read", [&] {
    const PortQueues queues = port_queues(serve.port());
    return queues.listen_queue == 0 && queues.unacknowledged_bytes == 0 && queues.unread_bytes == 0;
  }));
  // While the shell is held still, one more connection comes and then the
  // rest of the late caller's request: both are there when the shell goes
  // on, the new connection reported first.
  ASSERT_EQ(kill(serve.pid(), SIGSTOP), 0);
  auto arrived = testing_support::eventually("the shell to stop", [&] { return stopped(serve.pid()); });
  LoopbackSocket newcomer(serve.port());
  if (arrived) {
    arrived = testing_support::eventually("the newcomer in the listen queue",
                                          [&] { return port_queues(serve.port()).listen_queue == 1; });
  }
  if (arrived && !late.send(request.substr(1))) arrived = ::testing::AssertionFailure() << "the rest was not sent";
  if (arrived) {
    arrived = testing_support::eventually_equals(
        "the late request to arrive", [&] { return port_queues(serve.port()).unread_bytes; }, request.size() - 1);
  }
  ASSERT_EQ(kill(serve.pid(), SIGCONT), 0);
  ASSERT_TRUE(arrived);
  const auto answers = late.answers(1);
  ASSERT_EQ(answers.size(), 1u) << "the late caller's connection was closed unanswered; received: " << late.received();
  EXPECT_EQ(answers[0].body, kBootstrapped);
  // Room was made for the newcomer all the same: an idle caller was closed.
  ASSERT_TRUE(newcomer.send(request));
  const auto newcomers = newcomer.answers(1);
  ASSERT_EQ(newcomers.size(), 1u) << "received: " << newcomer.received();
  EXPECT_EQ(newcomers[0].body, kBootstrapped);
}

TEST(ServeRoom, CallsWaitingOnASilentModelServerAreBoundedAndSignInIsAnswered) {
  testing_support::LoopbackHttpServer silent(
      [](const testing_support::ReceivedRequest&) { return testing_support::CannedReply{.never_answer = true}; });
  ServeProcess serve;
  ASSERT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":)"));
  const std::string list_models = R"({"baseUrl":")" + silent.base_url() + R"(/v1"})";
  const std::size_t bound = shell::kMaxCallsWaitingOnNetwork;

  // More calls than the shell holds connections, each on its own, all
  // waiting on the silent server: those past the bound are refused at once.
  std::vector<std::unique_ptr<LoopbackSocket>> waiting;
  for (std::size_t i = 0; i < shell::kMaxConnections + 8; ++i) {
    waiting.push_back(std::make_unique<LoopbackSocket>(serve.port()));
    ASSERT_TRUE(waiting.back()->send(serve.call_head("list_local_models", list_models.size()) + list_models));
  }
  ASSERT_TRUE(testing_support::eventually_equals(
      "the calls within the bound to reach the silent server", [&] { return silent.requests().size(); }, bound));
  // The calls that wait have no answer; the others one, at once.
  const auto answered = [&] {
    std::size_t count = 0;
    for (auto& socket : waiting) {
      socket->pump(std::chrono::milliseconds(0));
      count += !testing_support::parse_answers(socket->received()).empty();
    }
    return count;
  };
  ASSERT_TRUE(
      testing_support::eventually_equals("the calls past the bound to be refused", answered, waiting.size() - bound));
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    const auto answers = testing_support::parse_answers(waiting[i]->received());
    if (answers.empty()) continue;
    EXPECT_EQ(answers[0].body, R"({"err":"Too many calls are waiting for another server ()" + std::to_string(bound) +
                                   R"( at once). Try again when one of them has answered."})")
        << "call " << i;
  }
  EXPECT_EQ(silent.requests().size(), bound);

  // Sign-in and other calls are answered, each on a new connection, while
  // the calls within the bound still wait.
  for (int i = 0; i < 20; ++i) {
    const std::string password =
        std::string(R"({"username":"admin","password":")") + testing_support::kAdminPassword + "\"}";
    EXPECT_TRUE(call_on_new_connection(serve, "profile_login", password).starts_with(R"({"ok":)")) << "sign-in " << i;
    EXPECT_TRUE(call_on_new_connection(serve, "list_documents", "{}").starts_with(R"({"ok":)")) << "call " << i;
  }

  // Calls of the same commands that answer without going out take no place:
  // search by meaning and questions on an empty index answer why at once.
  const struct {
    std::string name, args, answer;
  } at_once[] = {
      {"semantic_search", R"({"query":"anything"})",
       R"({"err":"The semantic index is empty. Open Search → Semantic index and build it first."})"},
      {"ask_notes", R"({"question":"anything"})",
       R"({"err":"The semantic index is empty. Open Search → Semantic index and build it, then ask again."})"},
      {"list_local_models", R"({"baseUrl":"not an address"})",
       R"x({"err":"Could not reach not an address/models — is the server running? (the address holds a blank or a control character)"})x"},
  };
  for (const auto& call : at_once) EXPECT_EQ(call_on_new_connection(serve, call.name, call.args), call.answer);
  EXPECT_EQ(silent.requests().size(), bound);
}

}  // namespace
