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
// never had a request served and was kept before one that had, and among
// those the one that has waited longest. A connection whose call is running
// never is.
inline constexpr std::size_t kMaxConnections = 512;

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
};

// Tests alone set this to shorten `request_deadline` (in milliseconds), so a
// slow client is seen cut off without waiting half a minute.
inline constexpr const char* kTestRequestDeadlineVariable = "OSTRAVELLIUM_TEST_REQUEST_DEADLINE_MS";

}  // namespace shell
