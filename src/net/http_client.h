// One HTTP exchange over libcurl: a request goes in whole (method, address,
// headers, body, time limits, the most reply bytes to accept) and the reply
// comes back whole, or an error value saying at which stage it failed.
// Only http and https addresses are accepted, parsed strictly before any
// connection; https certificates are verified against the system's store.
// Safe to call from any number of threads at once; each call uses its own
// handle and keeps nothing afterwards.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/reason_phrase.h"

namespace net {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// A piece of a reply's body as it arrives, with the reply's status and the
// body length its head announced (none when it announced none).
struct BodyPiece {
  int status = 0;
  std::optional<std::uint64_t> announced_length;
  std::string_view bytes;
};

struct HttpRequest {
  std::string method = "GET";  // an HTTP token: GET, POST, PUT, ...
  std::string url;
  HeaderList headers;  // sent as given; names must be tokens, values free of control characters
  std::string body;    // sent when not empty, or always for POST
  // The whole exchange (connecting, sending, waiting, reading); zero means no limit.
  std::chrono::milliseconds total_limit{0};
  // Connecting alone; zero leaves libcurl's own limit.
  std::chrono::milliseconds connect_limit{0};
  // A transfer that stalls stops: one that moves fewer than
  // `stall_bytes_per_second` for `stall_limit` on end (no byte at all
  // included). Zero: no such check. A working link, however slow, is never cut.
  std::chrono::seconds stall_limit{0};
  std::uint64_t stall_bytes_per_second = 1;
  // A reply body longer than this aborts the transfer.
  std::size_t max_reply_bytes = 16 * 1024 * 1024;
  // When set, the reply's body goes here piece by piece as it arrives
  // instead of into `HttpReply::body`, so a large body is never held whole;
  // answering false stops the transfer (a Receive error).
  std::function<bool(const BodyPiece& piece)> body_sink;
  // Follows redirects (at most 10, to http and https addresses only).
  bool follow_redirects = false;
};

struct HttpReply {
  int status = 0;
  HeaderList headers;  // of the final reply, names lower-cased, values trimmed
  std::string body;
};

// Where an exchange stopped.
enum class HttpStage {
  Setup,    // the client itself could not be made ready
  Send,     // before the reply's head had arrived whole: a bad address, refused, unreachable
  Receive,  // while the reply's body was being read
};

struct HttpError {
  HttpStage stage = HttpStage::Send;
  bool timed_out = false;   // a time limit ran out, or the transfer stalled
  bool stalled = false;     // the stall check stopped it
  bool too_large = false;   // the reply passed `max_reply_bytes`
  std::string description;  // the client's own words for the failure
  const std::string& text() const { return description; }
};

std::expected<HttpReply, HttpError> perform(const HttpRequest& request);

// The parts of an accepted address.
struct ParsedUrl {
  std::string scheme;  // "http" or "https"
  std::string host;
  int port = 0;  // the address's port, or the scheme's own
  std::string path_and_query;
};

// Parses an address as `perform` does, refusing any that is not absolute
// http or https with a host; the error is a description of the fault.
std::expected<ParsedUrl, std::string> parse_url(std::string_view url);

}  // namespace net
