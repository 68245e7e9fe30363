/*
 * A blocking client socket that gathers whatever arrives into one growing buffer, plus a parser
 * that cuts such bytes into HTTP answers. `pump` does the reading; the waiting methods call it in
 * short steps until their condition holds, the connection ends or the shared deadline passes.
 * Received bytes are not removed, so each check looks at the whole conversation so far. Once
 * `open_` turns false it stays so, and reading stops.
 */
#include "testing/loopback_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <stdexcept>

namespace testing_support {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// One answer at the start of `bytes`, and the bytes it took; none while it is
// still incomplete.
std::optional<std::pair<WireAnswer, std::size_t>> parse_answer(std::string_view bytes) {
  const auto head_end = bytes.find("\r\n\r\n");
  if (head_end == std::string_view::npos) return std::nullopt;
  std::string_view head = bytes.substr(0, head_end);
  WireAnswer answer;
  const auto line_end = head.find("\r\n");
  const std::string_view status_line = head.substr(0, line_end);
  // Bytes that are not an HTTP/1 answer are reported like an incomplete one, so parsing stops
  // there.
  if (!status_line.starts_with("HTTP/1.") || status_line.size() < 12) return std::nullopt;
  // In "HTTP/1.1 200 OK" the version and blank take positions 0 to 8, and the code is the three
  // characters from 9. The size check above guarantees they exist.
  std::from_chars(status_line.data() + 9, status_line.data() + 12, answer.status);
  head = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
  while (!head.empty()) {
    const auto end = head.find("\r\n");
    const std::string_view line = head.substr(0, end);
    head = end == std::string_view::npos ? std::string_view() : head.substr(end + 2);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    answer.headers[lower(line.substr(0, colon))] = std::string(trimmed(line.substr(colon + 1)));
  }
  std::size_t length = 0;
  // Without this header the body is taken as empty, and any bytes after the head are read as the
  // next answer.
  if (auto it = answer.headers.find("content-length"); it != answer.headers.end()) {
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), length);
  }
  const std::size_t body_at = head_end + 4;
  // The head is complete here, so the subtraction cannot go below zero.
  if (bytes.size() - body_at < length) return std::nullopt;
  answer.body = std::string(bytes.substr(body_at, length));
  return std::pair{std::move(answer), body_at + length};
}

}  // namespace

// Parses as many whole answers as `bytes` holds, back to back. `used` may be null; otherwise it
// gets the offset where the unfinished rest begins, so two answers of 60 bytes followed by 10
// stray ones give 120.
std::vector<WireAnswer> parse_answers(std::string_view bytes, std::size_t* used) {
  std::vector<WireAnswer> answers;
  std::size_t at = 0;
  while (auto next = parse_answer(bytes.substr(at))) {
    answers.push_back(std::move(next->first));
    at += next->second;
  }
  if (used) *used = at;
  return answers;
}

LoopbackSocket::LoopbackSocket(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    // A constructor that throws gets no destructor call, so the descriptor has to be closed here.
    close(fd_);
    throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
  }
}

LoopbackSocket::~LoopbackSocket() { close(fd_); }

bool LoopbackSocket::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A failed send also marks the connection as ended, which stops the reading methods from
      // waiting on it.
      open_ = false;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Counts what the system holds for this socket but `pump` has not yet read, so it excludes the
// bytes already gathered. A failed query counts as 0.
std::size_t LoopbackSocket::waiting_bytes() const {
  int waiting = 0;
  if (ioctl(fd_, FIONREAD, &waiting) != 0 || waiting < 0) return 0;
  return static_cast<std::size_t>(waiting);
}

// Waits at most `wait` and does at most one read. True means the connection is still considered
// open, not that something arrived: a timeout also returns true.
bool LoopbackSocket::pump(std::chrono::milliseconds wait) {
  if (!open_) return false;
  pollfd waiting{fd_, POLLIN, 0};
  const int ready = poll(&waiting, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return true;
  char buffer[65536];
  const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  // Zero is the peer's orderly close, a negative value an error such as a reset; both end the
  // connection.
  if (n <= 0) {
    open_ = false;
    return false;
  }
  received_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// May return fewer than `count` when the deadline passes or the peer closes, and more when several
// arrive together, so callers check the size. Everything is parsed again from the start after each
// pump, so earlier answers are included.
std::vector<WireAnswer> LoopbackSocket::answers(std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  auto read = parse_answers(received_);
  while (read.size() < count && open_ && std::chrono::steady_clock::now() < deadline) {
    pump(std::chrono::milliseconds(100));
    read = parse_answers(received_);
  }
  return read;
}

// Text that arrived before the call counts too. The last search decides, so text that came with
// the final bytes before a close is still found.
bool LoopbackSocket::received_text(std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (received_.find(text) == std::string::npos && open_ && std::chrono::steady_clock::now() < deadline) {
    pump(std::chrono::milliseconds(100));
  }
  return received_.find(text) != std::string::npos;
}

// A close shows only once the bytes before it have been read, so on success the received text
// holds all that came ahead of it. It is also true at once if an earlier send failed.
bool LoopbackSocket::closed_by_peer() {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (open_ && std::chrono::steady_clock::now() < deadline) pump(std::chrono::milliseconds(100));
  return !open_;
}

}  // namespace testing_support
