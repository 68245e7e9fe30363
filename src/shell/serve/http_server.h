// The loopback shell's HTTP/1.1 server: one I/O thread over epoll with
// non-blocking sockets, so a connection that sends slowly, or nothing at all,
// costs a little memory and no thread. It reads each request within the
// limits of `ServeLimits`, hands it over whole, and writes the answers of one
// connection in the order its requests came (pipelined requests included);
// answers may be given from any thread and reach the I/O thread through an
// eventfd.
//
// What a peer can make it hold: a connection's next request is read only
// once the answer before it is out, so a peer that does not read its answers
// holds one answer and at most a head of requests behind it; a body is read
// only for a request the screen let through, into memory that grows with
// the bytes that arrived, never reserved from the length a head announced.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shell/serve/http_limits.h"
#include "shell/serve/http_message.h"
#include "shell/serve/request_body.h"

namespace shell {

// The bytes of an answer: its own, or bytes that many answers share (a file
// kept once for every connection that asks for it), so an answer waiting for
// a peer that does not read holds no copy of them.
class AnswerBody {
 public:
  AnswerBody() = default;
  AnswerBody(std::string own) : own_(std::move(own)) {}
  AnswerBody(const char* own) : own_(own) {}
  AnswerBody(std::shared_ptr<const std::string> shared) : shared_(std::move(shared)) {}

  std::string_view view() const { return shared_ ? std::string_view(*shared_) : std::string_view(own_); }
  std::size_t size() const { return view().size(); }
  // The bytes this answer alone holds.
  std::size_t owned_size() const { return own_.size(); }

 private:
  std::string own_;
  std::shared_ptr<const std::string> shared_;
};

struct HttpAnswer {
  int status = 200;
  std::string content_type;  // no Content-Type field when empty
  AnswerBody body;
};

struct HttpRequest {
  RequestHead head;
  RequestBody body;
};

// Takes the one answer of a request; any thread may call it, once.
using AnswerSink = std::function<void(HttpAnswer)>;

// What the screen decides of a request whose head has arrived.
struct Screening {
  // An answer refuses the request and its body is never read.
  std::optional<HttpAnswer> refusal;
  // The request proved it may make calls (the run's key): its connection
  // keeps its place when room must be made.
  bool keyed = false;
};

class HttpServer {
 public:
  struct Handlers {
    // On the I/O thread when a head has arrived, before any of its body is
    // read. Only a request it lets through can make the server hold more
    // than its head.
    std::function<Screening(const RequestHead&)> screen;
    // On the I/O thread when the whole request has arrived. It must not
    // block: the answer may be given later, from another thread.
    std::function<void(HttpRequest, AnswerSink)> serve;
  };

  HttpServer(Handlers handlers, ServeLimits limits);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds 127.0.0.1:`port` (0 picks a free port); the bound port, or none.
  std::optional<int> bind(int port);
  // Serves on the calling thread until `stop`; call after `bind`.
  void run();
  // From any thread.
  void stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection;
  struct Completions;
  enum class Phase;

  void accept_ready();
  // Whether one more connection may be taken in: null when there is room,
  // else the connection to close for it; nothing when every one is busy.
  std::optional<Connection*> room_for_one_more();
  // The connection to close when room must be made, or none.
  Connection* eviction_candidate(bool unkeyed_only);
  void on_event(Connection& c, std::uint32_t events);
  void on_readable(Connection& c);
  void advance(Connection& c);
  void dispatch(Connection& c);
  void answer(Connection& c, HttpAnswer answer, bool keep_alive);
  void write_out(Connection& c);
  void finish_answer(Connection& c);
  void linger_close(Connection& c);
  void close_connection(Connection& c);
  void take_completions();
  void expire();
  void enter(Connection& c, Phase phase, std::optional<std::chrono::milliseconds> deadline);
  void watch(Connection& c, std::uint32_t events);
  void set_accepting(bool on);
  int next_timeout() const;

  Handlers handlers_;
  ServeLimits limits_;
  int listen_fd_ = -1;
  int epoll_fd_ = -1;
  bool accepting_ = true;
  std::shared_ptr<Completions> completions_;
  std::atomic<bool> stopping_{false};
  std::unique_ptr<char[]> read_buffer_;
  std::uint64_t next_id_;
  std::size_t open_count_ = 0;
  std::size_t unkeyed_count_ = 0;  // open connections that never made a keyed call
  std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  // Connections closed during one turn of the loop, out of `connections_`
  // at once and let go at the turn's end.
  std::vector<std::unique_ptr<Connection>> closed_;
  // Connections whose next request had arrived before their answer was out.
  std::vector<std::uint64_t> resume_;
  // The connections that have a deadline, soonest first.
  std::set<std::pair<Clock::time_point, std::uint64_t>> deadlines_;
};

}  // namespace shell
