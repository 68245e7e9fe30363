/*
 * Finds where a request's head ends in the received bytes, parses it, decides how its body is
 * framed, and writes the head of an answer. A caller runs `head_length` on its growing buffer,
 * hands exactly that prefix to `parse_request_head`, and passes the result to `request_framing`.
 * Parsing walks views of the buffer but copies what it keeps, so a parsed head outlives the bytes
 * it came from. The views that `values` and `first` return point into the head's own strings and
 * last only while those do.
 */
#include "shell/serve/http_message.h"

#include <charconv>

#include "net/reason_phrase.h"

namespace shell {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The characters of a method or a field name.
bool is_token(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// The next line of `rest` without its line end (CR LF or a bare LF).
std::string_view next_line(std::string_view& rest) {
  const auto end = rest.find('\n');
  // Without a line feed `end` is npos and the whole rest is the line. An exhausted `rest` gives an
  // empty line, which also ends the field loop in `parse_request_head`.
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// True when a comma-separated field value lists `token` (case ignored).
bool lists_token(const std::vector<std::string_view>& values, std::string_view token) {
  for (std::string_view value : values) {
    while (!value.empty()) {
      const auto comma = value.find(',');
      if (same_name(trim_blanks(value.substr(0, comma)), token)) return true;
      value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
  }
  return false;
}

// A status without a standard phrase is still answered with a word.
std::string_view reason(int status) {
  const std::string_view phrase = net::reason_phrase(status);
  return phrase.empty() ? "Error" : phrase;
}

}  // namespace

std::vector<std::string_view> RequestHead::values(std::string_view name) const {
  std::vector<std::string_view> found;
  for (const auto& field : fields) {
    if (same_name(field.name, name)) found.push_back(field.value);
  }
  return found;
}

std::optional<std::string_view> RequestHead::first(std::string_view name) const {
  for (const auto& field : fields) {
    // A field present with an empty value gives an empty view, not none, so the Transfer-Encoding
    // test in `request_framing` catches it too.
    if (same_name(field.name, name)) return std::string_view(field.value);
  }
  return std::nullopt;
}

// In "GET / HTTP/1.1" with two CR LF pairs the first line feed is at 15 and the blank line's at
// 17, so the length is 18. If 17 bytes were scanned before, the search restarts at 14 and still
// finds the one at 15.
std::optional<std::size_t> head_length(std::string_view bytes, std::size_t from) {
  // A line end may have begun just before `from`.
  for (std::size_t i = bytes.find('\n', from >= 3 ? from - 3 : 0); i != std::string_view::npos;
       i = bytes.find('\n', i + 1)) {
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') return i + 2;
    if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') return i + 3;
  }
  return std::nullopt;
}

std::optional<RequestHead> parse_request_head(std::string_view head) {
  RequestHead parsed;
  const std::string_view request_line = next_line(head);
  const auto first_blank = request_line.find(' ');
  const auto last_blank = request_line.rfind(' ');
  if (first_blank == std::string_view::npos || first_blank == last_blank) return std::nullopt;
  parsed.method = request_line.substr(0, first_blank);
  // The target is everything between the outer blanks, so "GET /a b HTTP/1.1" yields "/a b", which
  // the check for an inner blank then refuses.
  parsed.target = request_line.substr(first_blank + 1, last_blank - first_blank - 1);
  const std::string_view version = request_line.substr(last_blank + 1);
  if (!is_token(parsed.method) || parsed.target.empty() || parsed.target.find(' ') != std::string::npos) {
    return std::nullopt;
  }
  if (version == "HTTP/1.1") {
    parsed.minor_version = 1;
  } else if (version == "HTTP/1.0") {
    parsed.minor_version = 0;
  } else {
    return std::nullopt;
  }
  for (std::string_view line = next_line(head); !line.empty(); line = next_line(head)) {
    const auto colon = line.find(':');
    // No name, white space in it, or a line folded onto the one before.
    if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) return std::nullopt;
    // Only the first colon splits the line: "Host: localhost:8080" keeps "localhost:8080" as its
    // value.
    parsed.fields.push_back({std::string(line.substr(0, colon)), std::string(trim_blanks(line.substr(colon + 1)))});
  }
  return parsed;
}

std::expected<Framing, int> request_framing(const RequestHead& head, std::size_t max_body_bytes) {
  Framing framing;
  // Decided before any length is read, so a request that carries both fields is never framed by
  // its Content-Length.
  if (head.first("Transfer-Encoding")) return std::unexpected(501);
  const auto lengths = head.values("Content-Length");
  for (std::string_view text : lengths) {
    // Repeated fields must match as text: "5" twice passes, while "5" and "05" are refused.
    if (text.empty() || text != lengths.front()) return std::unexpected(400);
    unsigned long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return std::unexpected(413);
    // The number must fill the whole value. `from_chars` takes no plus sign and skips no blanks,
    // and it stops at the comma of "5, 5", so these get 400.
    if (error != std::errc() || end != text.data() + text.size()) return std::unexpected(400);
    framing.content_length = value;
  }
  // A GET or HEAD has no body to give meaning to, and one would be read
  // before any check: refused before its first byte is.
  if (framing.content_length > 0 && (head.method == "GET" || head.method == "HEAD")) return std::unexpected(400);
  // A length equal to the limit is still accepted.
  if (framing.content_length > max_body_bytes) return std::unexpected(413);
  const auto connection = head.values("Connection");
  // HTTP/1.1 stays open unless "close" is listed; HTTP/1.0 closes unless "keep-alive" is.
  framing.keep_alive =
      head.minor_version >= 1 ? !lists_token(connection, "close") : lists_token(connection, "keep-alive");
  const auto expect = head.first("Expect");
  framing.expects_continue = expect && same_name(*expect, "100-continue");
  return framing;
}

std::string answer_head(int status, std::string_view content_type, std::size_t content_length, bool keep_alive,
                        int request_minor_version) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " ";
  head += reason(status);
  head += "\r\n";
  if (!content_type.empty()) {
    head += "Content-Type: ";
    head += content_type;
    head += "\r\n";
  }
  // Written even when zero, since on a kept connection the peer finds the end of the answer by it.
  head += "Content-Length: " + std::to_string(content_length) + "\r\n";
  // The field is sent only where the outcome differs from the default of the request's version,
  // except that a close is always spelled out.
  if (!keep_alive) {
    head += "Connection: close\r\n";
  } else if (request_minor_version == 0) {
    head += "Connection: keep-alive\r\n";
  }
  head += "\r\n";
  return head;
}

}  // namespace shell
