#include "shell/serve/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>

#include "shell/serve/free_memory.h"

namespace shell {
namespace {

constexpr std::uint64_t kListenId = 1;
constexpr std::uint64_t kWakeId = 2;
constexpr std::uint64_t kFirstConnectionId = 16;
constexpr std::size_t kReadChunk = 64 * 1024;
// Reads per readiness report, so one fast sender does not keep the others waiting.
constexpr int kReadsPerEvent = 16;
// Connections taken in per turn of the loop. A full listen queue never
// empties while a peer reconnects each connection closed to make room, so
// taking until the queue is empty could keep the loop from the answers
// and the reads of every other connection for good.
constexpr int kAcceptsPerTurn = 64;

}  // namespace

enum class HttpServer::Phase {
  Idle,     // waiting for the first byte of a request
  Head,     // reading a request's head
  Body,     // reading its body
  Running,  // the request was handed over; waiting for its answer
  Writing,  // the answer is being written
  Closing,  // the answer was the last: waiting for the peer to close
  Closed,
};

struct HttpServer::Connection {
  std::uint64_t id = 0;
  int fd = -1;
  Phase phase = Phase::Idle;
  Clock::time_point accepted;
  Clock::time_point since;
  std::optional<Clock::time_point> deadline;
  std::uint32_t watched = 0;

  std::string in;           // bytes read and not yet taken by a request
  std::size_t scanned = 0;  // the head's first bytes known to hold no end
  RequestHead head;
  Framing framing;
  bool head_method = false;
  int minor_version = 1;
  RequestBody body;
  std::size_t moved = 0;  // the bytes of the exchange: body and answer
  // A request of this connection passed the key: when room must be made, a
  // connection that never did is closed first.
  bool keyed = false;

  std::string out_head;
  AnswerBody out_body;
  std::size_t written = 0;
  bool keep_alive = true;
};

struct HttpServer::Completions {
  int wake_fd = -1;
  std::mutex mutex;
  std::vector<std::pair<std::uint64_t, HttpAnswer>> ready;

  ~Completions() {
    if (wake_fd >= 0) ::close(wake_fd);
  }
  void wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_fd, &one, sizeof one);
  }
  void add(std::uint64_t id, HttpAnswer answer) {
    {
      std::lock_guard guard(mutex);
      ready.emplace_back(id, std::move(answer));
    }
    wake();
  }
};

HttpServer::HttpServer(Handlers handlers, ServeLimits limits)
    : handlers_(std::move(handlers)),
      limits_(limits),
      completions_(std::make_shared<Completions>()),
      read_buffer_(std::make_unique<char[]>(kReadChunk)),
      next_id_(kFirstConnectionId) {
  epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
  completions_->wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.u64 = kWakeId;
  epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, completions_->wake_fd, &wake);
}

HttpServer::~HttpServer() {
  for (auto& [id, c] : connections_) {
    if (c->phase != Phase::Closed) ::close(c->fd);
  }
  if (listen_fd_ >= 0) ::close(listen_fd_);
  if (epoll_fd_ >= 0) ::close(epoll_fd_);
}

std::optional<int> HttpServer::bind(int port) {
  if (epoll_fd_ < 0 || completions_->wake_fd < 0) return std::nullopt;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  epoll_event listening{};
  listening.events = EPOLLIN;
  listening.data.u64 = kListenId;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, SOMAXCONN) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &listening) != 0) {
    ::close(fd);
    return std::nullopt;
  }
  listen_fd_ = fd;
  return ntohs(address.sin_port);
}

void HttpServer::stop() {
  stopping_ = true;
  completions_->wake();
}

void HttpServer::run() {
  std::array<epoll_event, 128> events;
  while (!stopping_) {
    const int n = epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), next_timeout());
    if (n < 0 && errno != EINTR) return;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t id = events[i].data.u64;
      if (id == kListenId) {
        accept_ready();
      } else if (id == kWakeId) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t r = ::read(completions_->wake_fd, &count, sizeof count);
      } else if (auto it = connections_.find(id); it != connections_.end()) {
        on_event(*it->second, events[i].events);
      }
    }
    // Answers given meanwhile go out every turn, whatever else reported.
    take_completions();
    expire();
    // Requests that were waiting behind an answer, one after the other (a
    // loop, not a recursion, however many were pipelined).
    while (!resume_.empty()) {
      const std::uint64_t id = resume_.back();
      resume_.pop_back();
      const auto it = connections_.find(id);
      if (it != connections_.end() && it->second->phase == Phase::Idle) advance(*it->second);
    }
    closed_.clear();
  }
}

int HttpServer::next_timeout() const {
  if (deadlines_.empty()) return -1;
  const auto wait = deadlines_.begin()->first - Clock::now();
  if (wait <= Clock::duration::zero()) return 0;
  // Rounded up, so the loop never wakes just before a deadline and spins.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count());
}

void HttpServer::set_accepting(bool on) {
  if (accepting_ == on || listen_fd_ < 0) return;
  epoll_event listening{};
  listening.events = on ? std::uint32_t{EPOLLIN} : 0u;
  listening.data.u64 = kListenId;
  epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, listen_fd_, &listening);
  accepting_ = on;
}

void HttpServer::accept_ready() {
  for (int taken_in = 0; taken_in < kAcceptsPerTurn; ++taken_in) {
    // The one to close if a connection comes: room is made only for one
    // that did, never ahead of it (that would close the last one taken in,
    // a caller whose request has not arrived yet, for nobody).
    const std::optional<Connection*> room = room_for_one_more();
    if (!room) {
      // Every connection is busy with a call (or every stranger with its
      // answer): the new ones wait in the listen queue until one ends.
      set_accepting(false);
      return;
    }
    Connection* to_close = *room;
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE) {
        if (Connection* other = eviction_candidate(false)) {
          close_connection(*other);
          continue;
        }
      }
      if (errno != EAGAIN && errno != EWOULDBLOCK && open_count_ > 0) set_accepting(false);
      return;
    }
    if (to_close) close_connection(*to_close);
    // Answers go out the moment they are written: a kept-alive call would
    // otherwise wait for the peer's delayed acknowledgement.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto c = std::make_unique<Connection>();
    c->id = next_id_++;
    c->fd = fd;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = c->id;
    if (epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event) != 0) {
      ::close(fd);
      continue;
    }
    c->watched = EPOLLIN;
    ++open_count_;
    ++unkeyed_count_;
    enter(*c, Phase::Idle, limits_.idle_timeout);
    c->accepted = c->since;
    Connection& taken = *connections_.emplace(c->id, std::move(c)).first->second;
    // A request that came with the connection is read now, before the next
    // connections taken in this turn could make it the one closed for room.
    on_readable(taken);
  }
}

std::optional<HttpServer::Connection*> HttpServer::room_for_one_more() {
  // A connection about to be closed while it reads is read once more first.
  // Its request may have arrived since it was last read, its report not yet
  // handled in this turn (the new connection reported ahead of it): a caller
  // whose request is here is served, and another one closed if need be.
  std::vector<std::uint64_t> read_again;
  for (;;) {
    const bool full = open_count_ >= limits_.max_connections;
    const bool strangers_full = unkeyed_count_ >= limits_.max_unkeyed_connections;
    if (!full && !strangers_full) return nullptr;
    Connection* candidate = eviction_candidate(strangers_full);
    if (!candidate) return std::nullopt;
    const bool reading =
        candidate->phase == Phase::Idle || candidate->phase == Phase::Head || candidate->phase == Phase::Body;
    if (!reading || std::ranges::find(read_again, candidate->id) != read_again.end()) return candidate;
    read_again.push_back(candidate->id);
    on_readable(*candidate);
  }
}

HttpServer::Connection* HttpServer::eviction_candidate(bool unkeyed_only) {
  // The one closed is a connection that waits on its peer (to send, or to
  // take what is written; never one whose call runs): one that never made a
  // keyed call before one that did, so a flood of strangers makes room
  // among themselves while a caller with the key stays. Among strangers the
  // one taken in first goes (a stranger asking again and again stays as old,
  // while a caller just taken in is the youngest); among callers the one
  // that has waited longest.
  const auto closes_before = [](const Connection& a, const Connection& b) {
    if (a.keyed != b.keyed) return !a.keyed;
    if (!a.keyed) return a.accepted < b.accepted;
    return a.since < b.since;
  };
  Connection* first = nullptr;
  for (auto& [id, c] : connections_) {
    const bool waiting_on_peer = c->phase != Phase::Running && c->phase != Phase::Closed;
    if (waiting_on_peer && (!unkeyed_only || !c->keyed) && (!first || closes_before(*c, *first))) first = c.get();
  }
  return first;
}

void HttpServer::enter(Connection& c, Phase phase, std::optional<std::chrono::milliseconds> deadline) {
  if (c.deadline) deadlines_.erase({*c.deadline, c.id});
  c.phase = phase;
  c.since = Clock::now();
  c.deadline.reset();
  if (deadline) {
    c.deadline = c.since + *deadline;
    deadlines_.emplace(*c.deadline, c.id);
  }
  switch (phase) {
    case Phase::Running:
      watch(c, 0);
      break;
    case Phase::Writing:
      watch(c, EPOLLOUT);
      break;
    default:
      watch(c, EPOLLIN);
  }
}

void HttpServer::watch(Connection& c, std::uint32_t events) {
  if (c.watched == events) return;
  epoll_event event{};
  event.events = events;
  event.data.u64 = c.id;
  epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, c.fd, &event);
  c.watched = events;
}

void HttpServer::close_connection(Connection& c) {
  if (c.phase == Phase::Closed) return;
  if (c.deadline) deadlines_.erase({*c.deadline, c.id});
  c.deadline.reset();
  ::close(c.fd);
  c.phase = Phase::Closed;
  c.in = {};
  c.body = {};
  c.out_body = {};
  --open_count_;
  if (!c.keyed) --unkeyed_count_;
  // Out of the table at once, so room is looked for among open connections
  // only; the object itself lives to the end of the turn, as callers up the
  // stack may still hold it.
  if (auto it = connections_.find(c.id); it != connections_.end()) {
    closed_.push_back(std::move(it->second));
    connections_.erase(it);
  }
  set_accepting(true);
}

void HttpServer::on_event(Connection& c, std::uint32_t events) {
  // Closed earlier in this turn (to make room): its descriptor may already
  // belong to a connection taken in since.
  if (c.phase == Phase::Closed) return;
  if (events & EPOLLERR) {
    close_connection(c);
  } else if (c.phase == Phase::Writing) {
    write_out(c);
  } else if (c.phase == Phase::Running) {
    // The peer reset the connection while its call runs; the answer will
    // find no one to go to.
    if (events & EPOLLHUP) close_connection(c);
  } else if (events & (EPOLLIN | EPOLLHUP)) {
    on_readable(c);
  }
}

void HttpServer::on_readable(Connection& c) {
  char* buffer = read_buffer_.get();
  for (int reads = 0; reads < kReadsPerEvent; ++reads) {
    std::size_t want = kReadChunk;
    if (c.phase == Phase::Body) want = std::min<std::size_t>(want, c.framing.content_length - c.body.size());
    const ssize_t n = recv(c.fd, buffer, want, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {  // the peer has gone, or ended before a request was whole
      close_connection(c);
      return;
    }
    switch (c.phase) {
      case Phase::Closing:
        break;  // what comes after the last answer is dropped
      case Phase::Body:
        if (!c.body.append(buffer, static_cast<std::size_t>(n), c.framing.content_length)) {
          return answer(c, HttpAnswer{503, "", ""}, false);
        }
        if (c.body.size() == c.framing.content_length) {
          dispatch(c);
          return;
        }
        break;
      case Phase::Idle:
      case Phase::Head:
        c.in.append(buffer, static_cast<std::size_t>(n));
        advance(c);
        if (c.phase != Phase::Idle && c.phase != Phase::Head && c.phase != Phase::Body) return;
        break;
      default:
        return;
    }
  }
}

// Takes the next request out of `c.in`, as far as it has arrived.
void HttpServer::advance(Connection& c) {
  if (c.scanned == 0) {
    // Line ends between requests are passed over.
    const auto start = c.in.find_first_not_of("\r\n");
    c.in.erase(0, start == std::string::npos ? c.in.size() : start);
  }
  if (c.in.empty()) return;
  if (c.phase == Phase::Idle) {
    enter(c, Phase::Head, limits_.request_deadline);
    c.head_method = false;
    c.minor_version = 1;
  }

  const auto refuse = [&](int status) { answer(c, HttpAnswer{status, "", ""}, false); };
  const auto length = head_length(c.in, c.scanned);
  if (!length) {
    if (c.in.size() > limits_.max_head_bytes) return refuse(431);
    c.scanned = c.in.size();
    return;
  }
  c.scanned = 0;
  if (*length > limits_.max_head_bytes) return refuse(431);
  auto head = parse_request_head(std::string_view(c.in).substr(0, *length));
  if (!head) return refuse(400);
  c.in.erase(0, *length);
  c.head_method = head->method == "HEAD";
  c.minor_version = head->minor_version;
  auto framing = request_framing(*head, limits_.max_body_bytes);
  if (!framing) return refuse(framing.error());
  c.framing = *framing;
  c.head = std::move(*head);

  Screening screening = handlers_.screen(c.head);
  if (screening.refusal) {
    // The body, if any, is not read: the connection ends after the answer.
    return answer(c, std::move(*screening.refusal), c.framing.keep_alive && c.framing.content_length == 0);
  }
  if (screening.keyed && !c.keyed) {
    c.keyed = true;
    --unkeyed_count_;
  }
  const std::size_t length_of_body = c.framing.content_length;
  c.body = {};
  if (length_of_body > 0) {
    const std::size_t arrived = std::min(c.in.size(), length_of_body);
    if (!c.body.append(c.in.data(), arrived, length_of_body)) return answer(c, HttpAnswer{503, "", ""}, false);
    c.in.erase(0, arrived);
    if (c.body.size() < length_of_body) {
      // The request's deadline runs on through its body.
      c.phase = Phase::Body;
      if (c.framing.expects_continue && c.body.empty()) {
        constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        if (send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(kContinue.size())) {
          close_connection(c);
        }
      }
      return;
    }
  }
  dispatch(c);
}

void HttpServer::dispatch(Connection& c) {
  c.moved = c.body.size();
  c.keep_alive = c.framing.keep_alive;
  enter(c, Phase::Running, std::nullopt);
  HttpRequest request{std::move(c.head), std::move(c.body)};
  c.head = {};
  c.body = {};
  handlers_.serve(std::move(request), [completions = completions_, id = c.id](HttpAnswer answer) {
    completions->add(id, std::move(answer));
  });
}

void HttpServer::take_completions() {
  std::vector<std::pair<std::uint64_t, HttpAnswer>> ready;
  {
    std::lock_guard guard(completions_->mutex);
    ready.swap(completions_->ready);
  }
  for (auto& [id, given] : ready) {
    auto it = connections_.find(id);
    if (it != connections_.end() && it->second->phase == Phase::Running) {
      answer(*it->second, std::move(given), it->second->keep_alive);
    }
  }
}

void HttpServer::answer(Connection& c, HttpAnswer given, bool keep_alive) {
  c.keep_alive = keep_alive;
  if (!keep_alive) {
    c.in = {};
    c.body = {};
  }
  c.out_head = answer_head(given.status, given.content_type, given.body.size(), keep_alive, c.minor_version);
  if (!c.head_method) c.out_body = std::move(given.body);
  c.moved = std::max(c.moved, c.out_body.owned_size());
  c.written = 0;
  enter(c, Phase::Writing, limits_.request_deadline);
  set_accepting(true);  // this connection may now make room for a waiting one
  write_out(c);
}

void HttpServer::write_out(Connection& c) {
  const std::string_view out_body = c.out_body.view();
  const std::size_t total = c.out_head.size() + out_body.size();
  while (c.written < total) {
    // Head and body leave in one write.
    iovec parts[2];
    int count = 0;
    if (c.written < c.out_head.size()) {
      parts[count++] = {c.out_head.data() + c.written, c.out_head.size() - c.written};
    }
    const std::size_t body_at = c.written > c.out_head.size() ? c.written - c.out_head.size() : 0;
    if (body_at < out_body.size()) {
      parts[count++] = {const_cast<char*>(out_body.data()) + body_at, out_body.size() - body_at};
    }
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<std::size_t>(count);
    const ssize_t n = sendmsg(c.fd, &message, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // on when the socket can take more
    if (n <= 0) {
      close_connection(c);
      return;
    }
    c.written += static_cast<std::size_t>(n);
  }
  finish_answer(c);
}

void HttpServer::finish_answer(Connection& c) {
  const std::size_t moved = c.moved;
  c.moved = 0;
  c.out_head = {};
  c.out_body = {};
  if (c.in.empty()) c.in = {};
  if (!c.keep_alive) {
    linger_close(c);
  } else {
    enter(c, Phase::Idle, limits_.idle_timeout);
    if (!c.in.empty()) resume_.push_back(c.id);  // a pipelined request is waiting
  }
  release_free_memory_after(moved);
}

void HttpServer::linger_close(Connection& c) {
  // Closing at once while the peer still sends would reset the connection
  // and could destroy the answer before the peer reads it: end our side,
  // then read and drop what comes until the peer closes (within a bound).
  shutdown(c.fd, SHUT_WR);
  c.in = {};
  c.body = {};
  enter(c, Phase::Closing, limits_.idle_timeout);
}

void HttpServer::expire() {
  const auto now = Clock::now();
  while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
    const std::uint64_t id = deadlines_.begin()->second;
    deadlines_.erase(deadlines_.begin());
    Connection& c = *connections_.at(id);
    c.deadline.reset();
    if (c.phase == Phase::Head || c.phase == Phase::Body) {
      answer(c, HttpAnswer{408, "", ""}, false);
    } else {
      close_connection(c);
    }
  }
}

}  // namespace shell
