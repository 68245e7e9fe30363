/*
 * Accepts loopback connections on one thread and serves each on a thread of its own: read one
 * request, record it, ask the handler, then send the reply with whatever delay, pace or cut it
 * asks for. The mutex guards the handler, the records, the open descriptors and the stop flag.
 * Stopping works by shutting the sockets down, which ends blocked reads and sends, and by
 * signalling the timed waits. The destructor then joins the threads before it returns.
 */
#include "testing/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <stdexcept>
#include <string_view>

namespace testing_support {
namespace {

// Wakes the connections that wait out a delay when the server stops.
std::mutex stop_mutex;
// Shared by all servers in the process, so a wake-up may be meant for another one; waiters check
// their own server's flag.
std::condition_variable stop_signal;

std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// One send may take only part of the bytes, so the rest is retried. MSG_NOSIGNAL turns a client
// that has left into a false return instead of a SIGPIPE that would end the test program.
bool send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Reads more bytes onto `buffer`; false once the peer has gone.
bool read_more(int fd, std::string& buffer);

// Holds the connection until the client gives up or the server stops.
void hold(int fd) {
  // What the client still sends is dropped; reading serves only to notice the end of the
  // connection, which the destructor's shutdown also brings about.
  std::string ignored;
  while (read_more(fd, ignored)) ignored.clear();
}

bool read_more(int fd, std::string& buffer) {
  char chunk[16384];
  for (;;) {
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
  }
}

// Reads one whole request (head, then a body of its Content-Length); nullopt
// when the connection ends first.
std::optional<ReceivedRequest> read_request(int fd) {
  std::string buffer;
  std::size_t head_end;
  while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
    if (!read_more(fd, buffer)) return std::nullopt;
  }
  ReceivedRequest request;
  // This view and those cut from it point into `buffer`, which must not change until the method,
  // target and headers have been copied out.
  std::string_view head(buffer.data(), head_end);
  const auto first_line_end = head.find("\r\n");
  const std::string_view first_line = head.substr(0, first_line_end);
  const auto method_end = first_line.find(' ');
  const auto target_end = first_line.find(' ', method_end + 1);
  if (method_end == std::string_view::npos || target_end == std::string_view::npos) return std::nullopt;
  request.method = first_line.substr(0, method_end);
  // For "GET /a HTTP/1.1" the blanks are at 3 and 6, so the target is the 2 characters from 4,
  // "/a".
  request.target = first_line.substr(method_end + 1, target_end - method_end - 1);
  std::string_view rest =
      first_line_end == std::string_view::npos ? std::string_view{} : head.substr(first_line_end + 2);
  while (!rest.empty()) {
    const auto line_end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, line_end);
    rest = line_end == std::string_view::npos ? std::string_view{} : rest.substr(line_end + 2);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    request.headers[lower(line.substr(0, colon))] = std::string(trimmed(line.substr(colon + 1)));
  }
  std::size_t length = 0;
  if (const auto it = request.headers.find("content-length"); it != request.headers.end()) {
    length = std::stoul(it->second);
  }
  // A client that sends this header may hold its body back until it gets the interim answer, so it
  // must go out before the body is awaited.
  if (const auto it = request.headers.find("expect");
      it != request.headers.end() && lower(it->second) == "100-continue") {
    if (!send_all(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return std::nullopt;
  }
  // The reads that found the head may have brought part of the body too; it stays in the buffer
  // and counts towards the length.
  buffer.erase(0, head_end + 4);
  while (buffer.size() < length) {
    if (!read_more(fd, buffer)) return std::nullopt;
  }
  // Bytes beyond the announced length are dropped, as a connection carries a single request.
  buffer.resize(length);
  request.body = std::move(buffer);
  return request;
}

std::string status_text(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

}  // namespace

// The port is left at 0 in the address, so the system picks a free one, and `getsockname` tells
// which. The caller owns the returned descriptor.
int listen_on_loopback(int backlog, int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot listen on loopback");
  }
  port = ntohs(address.sin_port);
  return fd;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  // Listening starts before the thread does, so `port_` is set and a client can connect as soon as
  // the constructor returns.
  listen_fd_ = listen_on_loopback(64, port_);
  acceptor_ = std::thread([this] { accept_loop(); });
}

// The order matters. The flag is set before the sockets are shut down, so woken threads see it.
// Taking `stop_mutex` for a moment closes the gap in which a waiter has checked the flag but is
// not yet asleep and would miss the signal. The acceptor is joined before the connections because
// it is what adds to that list.
LoopbackHttpServer::~LoopbackHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
  }
  { std::lock_guard lock(stop_mutex); }
  stop_signal.notify_all();
  ::shutdown(listen_fd_, SHUT_RDWR);
  acceptor_.join();
  for (auto& connection : connections_) connection.join();
  ::close(listen_fd_);
}

std::string LoopbackHttpServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<ReceivedRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void LoopbackHttpServer::set_handler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void LoopbackHttpServer::accept_loop() {
  for (;;) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    // Held from the stop check until the connection is listed, so the destructor either finds the
    // descriptor in the list or this loop sees the flag and closes it.
    std::lock_guard lock(mutex_);
    if (stopping_) {
      if (fd >= 0) ::close(fd);
      return;
    }
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    open_fds_.push_back(fd);
    connections_.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackHttpServer::serve(int fd) {
  const auto request = read_request(fd);
  std::optional<CannedReply> reply;
  if (request) {
    Handler handler;
    {
      // The request is recorded before the handler runs, so a test can see it even while its
      // answer is held back. The handler is copied and runs without the lock.
      std::lock_guard lock(mutex_);
      received_.push_back(*request);
      handler = handler_;
    }
    reply = handler(*request);
  }
  if (reply && reply->never_answer) {
    hold(fd);
    reply.reset();
  }
  // Waits, or less when the server stops; false once it stops.
  const auto pause = [this](std::chrono::milliseconds length) {
    // Takes `stop_mutex` first and `mutex_` inside it. The destructor releases `mutex_` before
    // taking the other, so the two cannot deadlock.
    std::unique_lock lock(stop_mutex);
    return !stop_signal.wait_for(lock, length, [this] {
      std::lock_guard guard(mutex_);
      return stopping_;
    });
  };
  if (reply && reply->delay.count() > 0) pause(reply->delay);
  if (reply && reply->raw) {
    send_all(fd, *reply->raw);
  } else if (reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply->status) + " " + status_text(reply->status) + "\r\n";
    for (const auto& [name, value] : reply->headers) head += name + ": " + value + "\r\n";
    head += "Content-Length: " + std::to_string(reply->body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::size_t whole = reply->body.size();
    // The smallest limit wins: a body of 10 with a `cut_after` of 4 sends 4 bytes under a head
    // that announces 10.
    const std::size_t body_bytes =
        std::min({whole, reply->cut_after.value_or(whole), reply->stall_after.value_or(whole)});
    std::string_view body = std::string_view(reply->body).substr(0, body_bytes);
    bool sending = send_all(fd, head);
    // At 1000 bytes a second a piece is 100 bytes, one every 100 ms. The minimum of 1 keeps rates
    // below 10 from giving empty pieces and an endless loop.
    const std::size_t slice = reply->bytes_per_second ? std::max<std::size_t>(*reply->bytes_per_second / 10, 1) : whole;
    while (sending && !body.empty()) {
      const std::string_view piece = body.substr(0, slice);
      body.remove_prefix(piece.size());
      // No pause follows the last piece, and a pause cut short by the stop ends the sending.
      sending =
          send_all(fd, piece) && (body.empty() || !reply->bytes_per_second || pause(std::chrono::milliseconds(100)));
    }
    if (sending && reply->stall_after) hold(fd);
  }
  // The descriptor leaves the list and is closed under one lock, so the destructor cannot shut
  // down a number the system has since reused.
  std::lock_guard lock(mutex_);
  std::erase(open_fds_, fd);
  ::close(fd);
}

}  // namespace testing_support
