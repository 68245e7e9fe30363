/*
 * Performs one blocking HTTP exchange through libcurl and sorts its failures by the stage they
 * happened in. perform() checks the method, headers and address before it makes a handle, then
 * sets the options and runs the transfer. While it runs, on_header and on_body fill a shared
 * Transfer on perform()'s stack, either keeping the body or passing it to the caller's sink.
 * Afterwards that Transfer and libcurl's result code decide between a reply and an HttpError. The
 * address is parsed once, and the handle that was checked is the one the request uses.
 */
#include "net/http_client.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include "net/wait_watch.h"

namespace net {
namespace {

// libcurl's process-wide set-up, done once before the first handle.
CURLcode global_init_result() {
  // call_once makes threads that arrive together wait for a single set-up. The result is kept, so
  // later callers see the same failure if it failed.
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result;
}

bool is_token_char(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  // Setting bit 0x20 folds upper case onto lower: 'A' (0x41) becomes 'a' (0x61). Bytes from 0x80
  // up stay out of the range and are refused.
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Used for the method and the header names. An empty text is refused, and so are blanks, colons
// and line breaks, which would change how the request line or header is read.
bool is_token(std::string_view text) {
  return !text.empty() &&
         std::ranges::all_of(text, [](char c) { return is_token_char(static_cast<unsigned char>(c)); });
}

// A header value may hold any byte but the control characters (tab aside),
// so no value can end the line it is sent on.
bool is_header_value(std::string_view text) {
  return std::ranges::none_of(text, [](char c) {
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
    // below 0x20, and refuse UTF-8 text.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7f;
  });
}

// Touches only A to Z, whatever the locale, so "Content-Type" becomes "content-type" and other
// bytes stay as they are.
std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view trim_blanks(std::string_view text) {
  // Line ends count as blanks, so the bare "\r\n" that closes a reply's head trims to nothing;
  // on_header relies on that.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderHandle = std::unique_ptr<curl_slist, ListDeleter>;

// libcurl allocates the text, so it is copied and then given back with curl_free. A part that is
// absent and one that cannot be read both come back empty.
std::string url_part(CURLU* url, CURLUPart part, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return {};
  std::string out(text);
  curl_free(text);
  return out;
}

// Keeps libcurl's own parse beside the copied parts, so the transfer does not read the address a
// second time and perhaps differently.
struct ParsedHandle {
  UrlHandle handle;
  ParsedUrl parts;
};

// Every refusal is a sentence fragment that perform() uses as the error's description. The cheap
// text checks come first, before libcurl is started.
std::expected<ParsedHandle, std::string> parse_handle(std::string_view url) {
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // This also refuses a zero byte, which would end the text early when it is passed on as a C
    // string below.
    if (byte <= 0x20 || byte == 0x7f) return std::unexpected("the address holds a blank or a control character");
  }
  // libcurl reads "http:///x" as the host "x": an address must name its host
  // right after the scheme.
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return std::unexpected("the address has no scheme");
  const std::string_view after_scheme = url.substr(scheme_end + 3);
  if (after_scheme.empty() || after_scheme.front() == '/' || after_scheme.front() == '?' ||
      after_scheme.front() == '#') {
    return std::unexpected("the address has no host");
  }
  if (global_init_result() != CURLE_OK) return std::unexpected("the HTTP library could not start");
  UrlHandle handle(curl_url());
  if (!handle) return std::unexpected("out of memory");
  const std::string text(url);
  if (const CURLUcode code = curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0); code != CURLUE_OK) {
    return std::unexpected(std::string("the address does not parse: ") + curl_url_strerror(code));
  }
  ParsedUrl parts;
  parts.scheme = url_part(handle.get(), CURLUPART_SCHEME);
  // Checked on the scheme libcurl parsed, not on the raw text.
  if (parts.scheme != "http" && parts.scheme != "https") {
    return std::unexpected("only http and https addresses are accepted");
  }
  parts.host = url_part(handle.get(), CURLUPART_HOST);
  if (parts.host.empty()) return std::unexpected("the address has no host");
  const std::string port = url_part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  parts.port = port.empty() ? 0 : std::stoi(port);
  parts.path_and_query = url_part(handle.get(), CURLUPART_PATH);
  if (const std::string query = url_part(handle.get(), CURLUPART_QUERY); !query.empty()) {
    parts.path_and_query += "?" + query;
  }
  return ParsedHandle{std::move(handle), std::move(parts)};
}

// What the transfer's callbacks gather.
struct Transfer {
  HttpReply reply;
  const HttpRequest* request = nullptr;
  CURL* easy = nullptr;
  std::size_t received = 0;  // body bytes so far
  std::size_t max_reply_bytes = 0;
  bool head_done = false;  // the final reply's head arrived whole
  bool too_large = false;
  // When a byte of the reply (head or body) last arrived.
  std::chrono::steady_clock::time_point last_arrival = std::chrono::steady_clock::now();
};

// Called by libcurl with one whole header line at a time, without a closing zero byte. A return
// value other than the line's length would abort the transfer.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  transfer.last_arrival = std::chrono::steady_clock::now();
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new reply head: an interim 1xx reply's headers are dropped.
    transfer.reply.headers.clear();
    // With redirects followed, several heads come through here. Starting afresh at each status
    // line leaves the last reply's headers and its own head_done.
    transfer.head_done = false;
  } else if (trim_blanks(line).empty()) {
    transfer.head_done = true;
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer.reply.headers.emplace_back(lower_ascii(trim_blanks(line.substr(0, colon))),
                                        std::string(trim_blanks(line.substr(colon + 1))));
  }
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // The room left is worked out by subtraction, which cannot wrap as a sum could. With a limit of
  // 1000 and 900 received, a piece of 100 passes and one of 101 is refused.
  if (bytes > transfer.max_reply_bytes - std::min(transfer.max_reply_bytes, transfer.received)) {
    transfer.too_large = true;
    return 0;  // aborts the transfer
  }
  transfer.received += bytes;
  transfer.last_arrival = std::chrono::steady_clock::now();
  // With a sink the body is not gathered, so reply.body stays empty however large the download is.
  if (transfer.request->body_sink) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // libcurl reports -1 when the reply gave no length; announced_length is then left unset.
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    BodyPiece piece{.status = static_cast<int>(status), .bytes = std::string_view(data, bytes)};
    if (length >= 0) piece.announced_length = static_cast<std::uint64_t>(length);
    // A sink that returns false makes the count come up short, which libcurl takes as a write
    // error and stops.
    return transfer.request->body_sink(piece) ? bytes : 0;
  }
  transfer.reply.body.append(data, bytes);
  return bytes;
}

// Keeps a write to a peer that has gone from killing the process: SIGPIPE is
// blocked on this thread for the transfer, and one that arose meanwhile is
// taken off the thread's pending set before the old mask comes back.
class SigpipeGuard {
 public:
  // Signal masks belong to a thread, so the guard must be made and destroyed on the same one.
  SigpipeGuard() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    // A SIGPIPE already pending before the transfer belongs to someone else, and the destructor
    // must leave it alone.
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_mask_);
  }
  ~SigpipeGuard() {
    if (!was_pending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        const timespec now{0, 0};
        // The zero timeout makes this a poll: it takes the pending signal if it is still there and
        // does not wait for another.
        sigtimedwait(&pipe_, nullptr, &now);
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  // A copy would put the saved mask back a second time, perhaps over a newer one.
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t pipe_;
  sigset_t old_mask_;
  bool was_pending_ = false;
};

std::string seconds_text(std::chrono::seconds limit) {
  return std::to_string(limit.count()) + (limit.count() == 1 ? " second" : " seconds");
}

// The stall check's own words: nothing at all came, or too little.
std::string stall_description(const HttpRequest& request, const Transfer& transfer) {
  // Tells silence from slowness by the last arrival. A server that sends 200 bytes a second has
  // been heard from within the limit, so it gets the second wording.
  if (std::chrono::steady_clock::now() - transfer.last_arrival >= request.stall_limit) {
    return "no data arrived for " + seconds_text(request.stall_limit);
  }
  return "it came in at under " + std::to_string(request.stall_bytes_per_second) + " bytes a second for " +
         seconds_text(request.stall_limit);
}

std::unexpected<HttpError> failure(HttpStage stage, std::string description) {
  return std::unexpected(HttpError{.stage = stage, .description = std::move(description)});
}

}  // namespace

// For callers that need only the parts: the same checks as perform() makes, with the libcurl
// handle dropped on return.
std::expected<ParsedUrl, std::string> parse_url(std::string_view url) {
  auto parsed = parse_handle(url);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  return std::move(parsed->parts);
}

// Returns a reply for whatever status the server gave, 404 and 500 included; an error means that
// no complete exchange took place. Bad input is reported as the Send stage, trouble with the
// library itself as Setup.
std::expected<HttpReply, HttpError> perform(const HttpRequest& request) {
  if (!is_token(request.method)) return failure(HttpStage::Send, "the request method is not a token");
  if (request.method == "GET" && !request.body.empty())
    return failure(HttpStage::Send, "a GET request carries no body");
  for (const auto& [name, value] : request.headers) {
    if (!is_token(name)) return failure(HttpStage::Send, "the header name '" + name + "' is not a token");
    if (!is_header_value(value))
      return failure(HttpStage::Send, "the value of header " + name + " holds a control character");
  }
  auto parsed = parse_handle(request.url);
  if (!parsed) return failure(HttpStage::Send, std::move(parsed.error()));
  // The call starts to wait on the server here; its shell may have no room
  // for one more such call.
  if (!may_wait_now()) return failure(HttpStage::Send, std::string(kWaitRefused));

  if (global_init_result() != CURLE_OK) return failure(HttpStage::Setup, "the HTTP library could not start");
  EasyHandle easy(curl_easy_init());
  if (!easy) return failure(HttpStage::Setup, "the HTTP library could not make a handle");
  CURL* const e = easy.get();

  curl_slist* raw_headers = nullptr;
  for (const auto& [name, value] : request.headers) {
    // "Name;" is libcurl's form of a header sent with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    // The append copies the line and returns null when it fails, leaving the old list as it was.
    // The old pointer is therefore kept until the result is checked, so it can be freed.
    curl_slist* next = curl_slist_append(raw_headers, line.c_str());
    if (next == nullptr) {
      curl_slist_free_all(raw_headers);
      return failure(HttpStage::Setup, "out of memory");
    }
    raw_headers = next;
  }
  // No "Expect: 100-continue" wait before a large body.
  if (curl_slist* next = curl_slist_append(raw_headers, "Expect:"); next != nullptr) raw_headers = next;
  // Owns the list from here on. libcurl does not copy it, so it must outlast the transfer.
  HeaderHandle headers(raw_headers);

  Transfer transfer;
  transfer.request = &request;
  transfer.easy = e;
  transfer.max_reply_bytes = request.max_reply_bytes;
  // Zeroed so that an empty first byte later means libcurl wrote no message.
  char error_buffer[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(e, CURLOPT_CURLU, parsed->handle.get());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same schemes, since parse_handle saw only the first address and a
  // Location could name another kind.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Stops libcurl from using signals for its timeouts, which is not sound in a program with
  // several threads. It also leaves SIGPIPE to the application, hence SigpipeGuard below.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 asks that the certificate match the host name, on top of the chain check above.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  // Lets libcurl refuse at once a reply whose announced length is over the limit. on_body still
  // counts, for replies that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_reply_bytes));
  if (request.follow_redirects) {
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  }
  if (request.total_limit.count() > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.total_limit.count()));
  if (request.connect_limit.count() > 0) {
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_limit.count()));
  }
  if (request.stall_limit.count() > 0) {
    // A speed limit of 0 would switch libcurl's check off, so it is raised to 1, which still
    // catches complete silence.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT,
                     static_cast<long>(std::max<std::uint64_t>(request.stall_bytes_per_second, 1)));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stall_limit.count()));
  }
  if (request.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    // Tells libcurl not to wait for a body, which a reply to HEAD does not carry even when it
    // announces a length.
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    // A POST always sets its body, even an empty one. Other methods with a body, such as PUT, are
    // set up the same way and then have the method's name replaced.
    if (request.method == "POST" || !request.body.empty()) {
      // The explicit size lets the body hold zero bytes. libcurl only keeps the pointer, so
      // request.body must stay unchanged until the transfer ends.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (request.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  CURLcode code;
  const auto started = std::chrono::steady_clock::now();
  {
    // The inner block ends the guard right after the transfer, so the thread's own signal mask is
    // back before the result is looked at.
    SigpipeGuard guard;
    code = curl_easy_perform(e);
  }
  if (code != CURLE_OK) {
    HttpError error;
    // Two routes lead here: on_body's own count, which libcurl sees only as a write error, and a
    // length announced over the limit.
    error.too_large = transfer.too_large || code == CURLE_FILESIZE_EXCEEDED;
    error.timed_out = code == CURLE_OPERATION_TIMEDOUT;
    // The connection stood, and no whole-exchange limit ran out: the stall check stopped it.
    curl_off_t connected_after = 0;
    curl_easy_getinfo(e, CURLINFO_CONNECT_TIME_T, &connected_after);
    // libcurl has one timeout code for the connect, whole-exchange and stall limits. A connect
    // time of 0 means no connection was made, and an elapsed time at or past total_limit means the
    // whole exchange ran out.
    error.stalled =
        error.timed_out && request.stall_limit.count() > 0 && connected_after > 0 &&
        (request.total_limit.count() == 0 || std::chrono::steady_clock::now() - started < request.total_limit);
    // A refused connection or a server that never answers counts as Send; a body cut off after its
    // head counts as Receive.
    error.stage = error.too_large || transfer.head_done ? HttpStage::Receive : HttpStage::Send;
    if (error.too_large) {
      error.description = "the reply is larger than " + std::to_string(request.max_reply_bytes) + " bytes";
    } else if (error.stalled) {
      error.description = stall_description(request, transfer);
    } else {
      // The buffer's message is usually more exact than the general text for the code, which
      // stands in when the buffer is empty.
      error.description = error_buffer[0] != '\0' ? std::string(trim_blanks(error_buffer)) : curl_easy_strerror(code);
    }
    return std::unexpected(std::move(error));
  }
  // A peer that closes inside the head leaves libcurl content with what it
  // got: that is no reply at all, never an empty success.
  if (!transfer.head_done) return failure(HttpStage::Send, "the connection closed before the reply's head was whole");
  long status = 0;
  // After redirects this is the status of the last reply, the one whose headers were kept.
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  transfer.reply.status = static_cast<int>(status);
  return std::move(transfer.reply);
}

// The phrases come from this table, not from the server, so messages read the same whatever the
// server wrote. The views point at string literals and stay valid.
std::string_view reason_phrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 101:
      return "Switching Protocols";
    case 102:
      return "Processing";
    case 103:
      return "Early Hints";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "Non Authoritative Information";
    case 204:
      return "No Content";
    case 205:
      return "Reset Content";
    case 206:
      return "Partial Content";
    case 207:
      return "Multi-Status";
    case 208:
      return "Already Reported";
    case 226:
      return "IM Used";
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 305:
      return "Use Proxy";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 416:
      return "Range Not Satisfiable";
    case 417:
      return "Expectation Failed";
    case 418:
      return "I'm a teapot";
    case 421:
      return "Misdirected Request";
    case 422:
      return "Unprocessable Entity";
    case 423:
      return "Locked";
    case 424:
      return "Failed Dependency";
    case 426:
      return "Upgrade Required";
    case 428:
      return "Precondition Required";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 451:
      return "Unavailable For Legal Reasons";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    case 506:
      return "Variant Also Negotiates";
    case 507:
      return "Insufficient Storage";
    case 508:
      return "Loop Detected";
    case 510:
      return "Not Extended";
    case 511:
      return "Network Authentication Required";
    // Empty for a status not listed, such as 299; download_file then shows the bare number.
    default:
      return "";
  }
}

}  // namespace net
