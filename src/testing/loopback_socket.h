// Test helper: one raw TCP connection to a loopback port, for requests an
// HTTP client library would not send (pipelined, trickled, oversized, cut
// short) and for reading the answers exactly as they arrive.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/waiting.h"

namespace testing_support {

// One HTTP answer as read off the wire.
struct WireAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

// The complete answers at the start of `bytes` (each framed by its
// Content-Length); `used` is set to the bytes they took.
std::vector<WireAnswer> parse_answers(std::string_view bytes, std::size_t* used = nullptr);

class LoopbackSocket {
 public:
  // Connects to 127.0.0.1:`port`; throws when it cannot.
  explicit LoopbackSocket(int port);
  ~LoopbackSocket();
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  // Sends every byte; false once the peer has gone.
  bool send(std::string_view bytes);

  // Waits up to `wait` for bytes or the end of the connection and keeps what
  // arrives; false once the peer has closed (or reset) the connection.
  bool pump(std::chrono::milliseconds wait);

  // Reads until `count` whole answers have arrived, the peer closes or the
  // deadline (kDeadline) passes; the answers read so far.
  std::vector<WireAnswer> answers(std::size_t count);

  // Reads until `text` has arrived; false when it had not by the deadline.
  bool received_text(std::string_view text);

  // Reads until the peer closes the connection; false when it was still
  // open at the deadline.
  bool closed_by_peer();

  // The bytes that have arrived and wait to be read, without reading them
  // (what a peer that does not read its answers has been sent).
  std::size_t waiting_bytes() const;

  bool open() const { return open_; }
  const std::string& received() const { return received_; }

 private:
  int fd_ = -1;
  bool open_ = true;
  std::string received_;
};

}  // namespace testing_support
