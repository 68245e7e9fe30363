// HTTP/1.x message heads for the loopback shell: reading a request's head
// (request line and header fields) and how its body is framed, and writing
// an answer's head.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct HeaderField {
  std::string name;
  std::string value;  // without the white space around it
};

struct RequestHead {
  std::string method;
  std::string target;  // as sent: percent escapes and the query kept
  int minor_version = 1;
  std::vector<HeaderField> fields;

  // The values of every field named `name` (ASCII case ignored), in order.
  std::vector<std::string_view> values(std::string_view name) const;
  // The value of the first field named `name`.
  std::optional<std::string_view> first(std::string_view name) const;
};

// The length of the head at the start of `bytes`, its blank line included;
// none while the blank line has not arrived. Bytes before `from` are known
// to hold no end of the head.
std::optional<std::size_t> head_length(std::string_view bytes, std::size_t from = 0);

// A whole head as `head_length` found it; none when it is not a request line
// of HTTP/1.0 or 1.1 and header fields.
std::optional<RequestHead> parse_request_head(std::string_view head);

// How the body of a request is framed and whether the connection is kept.
struct Framing {
  unsigned long long content_length = 0;
  bool keep_alive = true;
  bool expects_continue = false;  // "Expect: 100-continue"
};

// The framing of a request, or the status that refuses it: 400 for a
// malformed or contradictory Content-Length or a GET or HEAD that announces a
// body, 413 for a length beyond `max_body_bytes`, 501 for a transfer coding
// (bodies are read by length only).
std::expected<Framing, int> request_framing(const RequestHead& head, std::size_t max_body_bytes);

// "HTTP/1.1 <status> <reason>" and the fields of an answer: its content type
// when one is given, its length, and whether the connection stays open.
std::string answer_head(int status, std::string_view content_type, std::size_t content_length, bool keep_alive,
                        int request_minor_version);

}  // namespace shell
