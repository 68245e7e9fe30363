// Test helper: a small HTTP/1.1 server on 127.0.0.1 that stands in for an
// outside server (a model server, a download host, a chat service's API).
// Each request is read whole, recorded, and answered by the test's handler;
// an answer can come late, slowly, be cut short, stall, or never come, so clients can be
// tried against the faults a real server shows. Every answer closes its
// connection.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// A listening socket on a free port of 127.0.0.1 (its port in `port`); throws
// when it cannot be made.
int listen_on_loopback(int backlog, int& port);

// One request as it arrived.
struct ReceivedRequest {
  std::string method;
  std::string target;                          // the path and query, as sent
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

// What the handler answers.
struct CannedReply {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // Content-Length is added
  std::string body;
  // Waits this long before sending anything.
  std::chrono::milliseconds delay{0};
  // Sends the head and only this many bytes of the body (the head still
  // announces the whole length), then closes the connection.
  std::optional<std::size_t> cut_after;
  // Sends nothing and keeps the connection open until the server stops.
  bool never_answer = false;
  // Sends the body at about this pace, a tenth of it every 100 ms.
  std::optional<std::size_t> bytes_per_second;
  // Sends the head and only this many bytes of the body, then sends nothing
  // more and keeps the connection open until the client leaves or the server
  // stops: a host that stalls.
  std::optional<std::size_t> stall_after;
  // Sends exactly these bytes in place of a head and body (a reply cut inside
  // its head, a malformed status line), then closes the connection.
  std::optional<std::string> raw;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<CannedReply(const ReceivedRequest&)>;

  // Listens on a free loopback port; throws when it cannot.
  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string base_url() const;

  // Every request received so far, in order of arrival.
  std::vector<ReceivedRequest> requests() const;
  // Replaces the handler for the requests that arrive from now on.
  void set_handler(Handler handler);

 private:
  void accept_loop();
  void serve(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  bool stopping_ = false;
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<ReceivedRequest> received_;
  std::vector<int> open_fds_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace testing_support
