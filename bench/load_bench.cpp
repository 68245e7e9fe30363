// The loopback shell under a bounded load from this process: 20,000 calls
// over 64 kept-alive connections to the real ostravellium-serve, a mix of
// reads and writes, first with every client quick, then with 8 of the 64
// sending each request's body one byte at a time. Every call must get exactly
// one answer, and an ok one. Prints the calls, the errors, the resident size
// of the program before and after each round, and the quick clients' call
// times in both rounds (how much the slow clients cost the others).
// OSTRAVELLIUM_LOAD_CALLS changes the number of calls of a round.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "json/reader.h"
#include "testing/loopback_socket.h"
#include "testing/process_memory.h"
#include "testing/serve_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::ServeProcess;

constexpr int kConnections = 64;
constexpr int kSlowConnections = 8;
constexpr auto kByteGap = std::chrono::milliseconds(2);

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "load_bench: %s\n", what.c_str());
  std::exit(1);
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double resident_mib(pid_t pid) { return testing_support::in_mib(testing_support::process_memory(pid).resident); }

// One kept-alive connection spoken to byte by byte: a request out, then
// exactly one answer back before the next request goes.
class Connection {
 public:
  explicit Connection(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fail("cannot connect");
    int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  ~Connection() { close(fd_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // The one answer's body; the error text when there is none, or more than one.
  std::string call(const ServeProcess& serve, const std::string& name, const std::string& body, bool slow) {
    if (!send_all(serve.call_head(name, body.size()))) return "error: the connection closed";
    if (slow) {
      for (char byte : body) {
        std::this_thread::sleep_for(kByteGap);
        if (!send_all(std::string_view(&byte, 1))) return "error: the connection closed";
      }
    } else if (!send_all(body)) {
      return "error: the connection closed";
    }
    for (;;) {
      std::size_t used = 0;
      auto answers = testing_support::parse_answers(buffer_, &used);
      if (answers.size() > 1) return "error: more than one answer";
      if (answers.size() == 1) {
        buffer_.erase(0, used);
        if (!buffer_.empty()) return "error: bytes after the answer";
        if (answers[0].status != 200) return "error: status " + std::to_string(answers[0].status);
        return answers[0].body;
      }
      char chunk[65536];
      const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
      if (got <= 0) return "error: the connection closed before the answer";
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  // Whether anything arrived that no request asked for.
  bool stray_bytes() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) return !buffer_.empty();
    char chunk[256];
    return recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT) > 0 || !buffer_.empty();
  }

 private:
  bool send_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  int fd_ = -1;
  std::string buffer_;
};

std::string ok_id(const std::string& body) {
  auto parsed = json::parse(body);
  const json::Value* ok = parsed ? parsed->find("ok") : nullptr;
  const json::Value* id = ok ? ok->find("id") : nullptr;
  if (!id || !id->is_string()) fail("no id in " + body.substr(0, 200));
  return id->as_string();
}

struct RoundFigures {
  int calls = 0;
  int errors = 0;
  int slow_calls = 0;
  double rss_before = 0;
  double rss_after = 0;
  std::vector<double> quick_ms;
  double seconds = 0;
};

// The mix of a call: reads of a note and its blocks, a search, and a block
// rewritten in place (so the vault does not grow with the load).
std::pair<std::string, std::string> nth_call(int i, const std::string& note, const std::string& block) {
  switch (i % 4) {
    case 0:
      return {"get_document", R"({"id":")" + note + R"("})"};
    case 1:
      return {"get_document_blocks", R"({"documentId":")" + note + R"("})"};
    case 2:
      return {"search_notes", R"({"query":"load"})"};
    default:
      return {"update_block", R"({"id":")" + block + R"(","content":"load call )" + std::to_string(i) + R"("})"};
  }
}

RoundFigures run_round(ServeProcess& serve, int total_calls, int slow_connections, const std::string& note,
                       const std::string& block) {
  RoundFigures figures;
  figures.rss_before = resident_mib(serve.pid());
  std::atomic<int> next_call = 0;  // shared by the quick clients
  std::atomic<bool> quick_done = false;
  std::atomic<int> errors = 0;
  std::atomic<int> slow_calls = 0;
  std::mutex lock;
  std::string first_error;
  const auto record_error = [&](const std::string& what) {
    ++errors;
    std::lock_guard guard(lock);
    if (first_error.empty()) first_error = what;
  };
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int c = 0; c < kConnections; ++c) {
    const bool slow = c < slow_connections;
    threads.emplace_back([&, slow, c] {
      Connection connection(serve.port());
      std::vector<double> times;
      for (int i = c;; ++i) {
        int n = i;
        if (!slow) {
          n = next_call++;
          if (n >= total_calls) break;
        } else if (quick_done) {
          break;
        }
        const auto [name, body] = nth_call(n, note, block);
        const auto begun = Clock::now();
        const std::string answer = connection.call(serve, name, body, slow);
        if (!slow) times.push_back(millis(Clock::now() - begun));
        if (slow) ++slow_calls;
        if (!answer.starts_with(R"({"ok":)")) record_error(name + ": " + answer.substr(0, 200));
      }
      if (connection.stray_bytes()) record_error("an answer no request asked for");
      std::lock_guard guard(lock);
      figures.quick_ms.insert(figures.quick_ms.end(), times.begin(), times.end());
    });
  }
  for (int c = slow_connections; c < kConnections; ++c) threads[c].join();
  quick_done = true;
  for (int c = 0; c < slow_connections; ++c) threads[c].join();
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.calls = static_cast<int>(figures.quick_ms.size()) + slow_calls.load();
  figures.slow_calls = slow_calls;
  figures.errors = errors;
  figures.rss_after = resident_mib(serve.pid());
  if (!first_error.empty()) std::fprintf(stderr, "first error: %s\n", first_error.c_str());
  return figures;
}

double percentile(std::vector<double> times, double p) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[std::min(times.size() - 1, static_cast<std::size_t>(p * static_cast<double>(times.size())))];
}

void print_round(const char* name, const RoundFigures& f) {
  std::printf("%-22s calls %6d (slow clients' %4d)  errors %d  %.1f s\n", name, f.calls, f.slow_calls, f.errors,
              f.seconds);
  std::printf("%-22s resident before %.1f MiB, after %.1f MiB\n", "", f.rss_before, f.rss_after);
  std::printf("%-22s quick calls median %.3f ms, p99 %.3f ms, max %.3f ms\n", "", percentile(f.quick_ms, 0.5),
              percentile(f.quick_ms, 0.99), percentile(f.quick_ms, 1.0));
}

}  // namespace

int main() {
  const char* calls_text = std::getenv("OSTRAVELLIUM_LOAD_CALLS");
  const int calls = calls_text && std::atoi(calls_text) > 0 ? std::atoi(calls_text) : 20000;
  ServeProcess serve;
  if (!serve.sign_in_as_admin().starts_with(R"({"ok":)")) fail("cannot sign in");
  Connection setup(serve.port());
  const std::string note =
      ok_id(setup.call(serve, "create_document", R"({"title":"Load note","templateId":""})", false));
  const std::string block =
      ok_id(setup.call(serve, "create_block",
                       R"({"documentId":")" + note + R"(","blockType":"text","content":"load","position":0})", false));
  // A first round warms the program (its caches, the allocator's pools), so
  // the rounds measured start from its working size.
  run_round(serve, calls / 4, 0, note, block);
  const RoundFigures quick = run_round(serve, calls, 0, note, block);
  const RoundFigures mixed = run_round(serve, calls, kSlowConnections, note, block);
  print_round("64 quick clients", quick);
  print_round("56 quick + 8 slow", mixed);
  const double slow_cost = percentile(mixed.quick_ms, 0.5) - percentile(quick.quick_ms, 0.5);
  std::printf("slow clients' effect on the quick clients' median: %+.3f ms\n", slow_cost);
  return quick.errors + mixed.errors == 0 ? 0 : 1;
}
