// What the loopback shell lets one connection take: the size of a request's
// head and body, the time its head and body may take to arrive, and how many
// connections it holds at once. Anyone on the machine can connect before any
// key is checked, so none of these may be unbounded.
#pragma once

#include <chrono>
#include <cstddef>

namespace shell {

// A request line and its headers together. The page's heads are well under
// 2 KiB (a short path, the key, a few browser headers).
inline constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// The largest body a call may carry. The largest real call is a book import
// (`add_library_book`): every chapter's text as one JSON body. 512 MiB holds
// the longest books many times over while a gigabyte sent by mistake or
// malice is refused before it is read. Only a call that passed the key, Host
// and Origin checks has its body read, and the room for it grows with what
// arrives: an announced length alone reserves nothing.
inline constexpr std::size_t kMaxBodyBytes = 512ull * 1024 * 1024;

// Connections held at once. The page opens at most six; tests and scripts a
// few dozen. At the limit one that waits on its peer (idle, still sending its
// request, or not taking its answer) is closed to let a new one in: one that
// never made a call with the run's key before one that did, and among those
// the one that has waited longest. A connection whose call is running never
// is. Fetching the page's files earns a connection no place: anyone on the
// machine can do that.
inline constexpr std::size_t kMaxConnections = 512;

// Connections that never made a call with the key, held at once (half the
// connections: room for a page fetching its files and for scripts): a new
// one past them closes the one of them taken in first, so strangers however
// many make room among themselves and never fill the room keyed callers
// need. Each is read as soon as it is taken in, and once more before it is
// closed for room, so a caller whose request has arrived is read before
// later strangers can push it out.
inline constexpr std::size_t kMaxUnkeyedConnections = 256;

// Calls waiting on another server (a model server that does not answer) at
// once, each counted from when it starts to wait until it is answered
// (main/network_waits.h); one more that would wait is answered at once with a
// refusal. Each holds its connection while it waits, so without a bound they
// could take every connection and shut out sign-in and every other call.
inline constexpr std::size_t kMaxCallsWaitingOnNetwork = 256;

struct ServeLimits {
  // From the first byte of a request to the last byte of its body, and again
  // for writing its answer: a whole-request bound, not a per-read one, so a
  // client that trickles a byte at a time is cut off all the same.
  std::chrono::milliseconds request_deadline{30'000};
  // How long a kept-alive connection may wait for its next request.
  std::chrono::milliseconds idle_timeout{5'000};
  std::size_t max_head_bytes = kMaxHeadBytes;
  std::size_t max_body_bytes = kMaxBodyBytes;
  std::size_t max_connections = kMaxConnections;
  std::size_t max_unkeyed_connections = kMaxUnkeyedConnections;
  std::size_t max_calls_waiting_on_network = kMaxCallsWaitingOnNetwork;
};

// Tests alone set this to shorten `request_deadline` (in milliseconds), so a
// slow client is seen cut off without waiting half a minute.
inline constexpr const char* kTestRequestDeadlineVariable = "OSTRAVELLIUM_TEST_REQUEST_DEADLINE_MS";

}  // namespace shell
