/*
 * Runs `perform` and `parse_url` against servers on the loopback address and checks either the
 * reply or the stage and flags of the error. A server that gives one fixed answer comes from
 * `answering`; one that has to echo the request gets its own handler. What a server recorded is
 * read back through `requests()`, which shows what really went over the wire, or that nothing did.
 * Failures are told apart by how far the exchange got: anything before the reply's head is whole
 * counts as Send, anything after it as Receive.
 */
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "testing/loopback_http_server.h"
#include "testing/loopback_tls_listener.h"

namespace net {
namespace {

using testing_support::CannedReply;
using testing_support::LoopbackHttpServer;
using testing_support::ReceivedRequest;
using namespace std::chrono_literals;

// The handler keeps its own copy of `reply`, so it does not depend on the caller's argument and
// gives the same answer to every request.
LoopbackHttpServer answering(CannedReply reply) {
  return LoopbackHttpServer([reply](const ReceivedRequest&) { return reply; });
}

TEST(HttpClient, SendsTheRequestAsGivenAndReadsTheReplyWhole) {
  LoopbackHttpServer server([](const ReceivedRequest& request) {
    // The blanks around the target are there to be trimmed: the check below looks for the bare
    // value under the lower-cased name.
    return CannedReply{
        .status = 201, .headers = {{"X-Echo", " " + request.target + " "}}, .body = "got:" + request.body};
  });
  const std::string body = "{\"a\":\"\xC3\xA9\\u0000\"}\n";
  const auto reply = perform({.method = "POST",
                              .url = server.base_url() + "/v1/chat?x=1",
                              .headers = {{"Content-Type", "application/json"}},
                              .body = body});
  ASSERT_TRUE(reply) << reply.error().description;
  EXPECT_EQ(reply->status, 201);
  EXPECT_EQ(reply->body, "got:" + body);
  // Counting, rather than finding, also catches a header that is listed twice.
  EXPECT_EQ(std::ranges::count(reply->headers, std::pair<std::string, std::string>{"x-echo", "/v1/chat?x=1"}), 1);
  const auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].target, "/v1/chat?x=1");
  EXPECT_EQ(received[0].headers.at("content-type"), "application/json");
  // libcurl can add an `Expect: 100-continue` header to an upload by itself; the request must go
  // out without it.
  EXPECT_FALSE(received[0].headers.contains("expect"));
  EXPECT_EQ(received[0].body, body);

  const auto get = perform({.url = server.base_url() + "/models"});
  ASSERT_TRUE(get) << get.error().description;
  // The same server still holds the POST at index 0, so the GET is the second entry.
  EXPECT_EQ(server.requests().at(1).method, "GET");
  EXPECT_EQ(server.requests().at(1).body, "");
}

TEST(HttpClient, RefusesAddressesAndHeadersItCannotSendSafelyBeforeConnecting) {
  auto server = answering({.body = "x"});
  const std::string base = server.base_url();
  // In turn: nothing at all, no scheme, three schemes other than http and https, two addresses
  // without a host, then a blank inside, a line break inside and a blank in front of a good
  // address. Several carry the live server's port, so one that slipped through would turn up in
  // its requests.
  const std::string refused[] = {"",
                                 "127.0.0.1:" + std::to_string(server.port()) + "/x",
                                 "ftp://127.0.0.1:" + std::to_string(server.port()) + "/",
                                 "file:///etc/passwd",
                                 "gopher://127.0.0.1/",
                                 "http://",
                                 "http:///path",
                                 base + "/a b",
                                 base + "/\r\nX-Injected: 1",
                                 " " + base};
  for (const std::string& url : refused) {
    const auto reply = perform({.url = url});
    ASSERT_FALSE(reply) << url;
    EXPECT_EQ(reply.error().stage, HttpStage::Send) << url;
    EXPECT_FALSE(reply.error().description.empty()) << url;
    EXPECT_FALSE(parse_url(url)) << url;
  }
  // A line break and a NUL in a value, then a blank, nothing and a colon in a name. The explicit
  // length 3 keeps the NUL, which would otherwise end the string after `a`.
  const HeaderList bad_headers[] = {{{"X-A", "one\r\nX-Injected: 1"}},
                                    {{"X-A", std::string("a\0b", 3)}},
                                    {{"X A", "v"}},
                                    {{"", "v"}},
                                    {{"X-A:", "v"}}};
  for (const HeaderList& headers : bad_headers) {
    const auto reply = perform({.url = base + "/", .headers = headers});
    ASSERT_FALSE(reply) << headers[0].first;
    EXPECT_EQ(reply.error().stage, HttpStage::Send);
  }
  EXPECT_FALSE(perform({.method = "GE T", .url = base + "/"}));
  // One check for every refusal above: none of them reached the server.
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, ParsesAcceptedAddresses) {
  // The scheme is written in capitals and must come back in lower case.
  const auto plain = parse_url("HTTP://Localhost:11434/v1/models?q=1");
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(plain->scheme, "http");
  EXPECT_EQ(plain->port, 11434);
  EXPECT_EQ(plain->path_and_query, "/v1/models?q=1");
  // With neither port nor path given, the scheme's port 443 and the path "/" are filled in.
  const auto secure = parse_url("https://example.test");
  ASSERT_TRUE(secure) << secure.error();
  EXPECT_EQ(secure->host, "example.test");
  EXPECT_EQ(secure->port, 443);
  EXPECT_EQ(secure->path_and_query, "/");
}

TEST(HttpClient, TellsTheStageAndCauseOfEachFailure) {
  // The optional lets the server be destroyed early: its address is kept, but nobody listens there
  // any more, so the connection is refused at once and not timed out.
  std::optional<LoopbackHttpServer> gone(std::in_place, [](const ReceivedRequest&) { return CannedReply{}; });
  const std::string gone_url = gone->base_url() + "/";
  gone.reset();
  const auto refused = perform({.url = gone_url});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().stage, HttpStage::Send);
  EXPECT_FALSE(refused.error().timed_out);

  // The connection succeeds but no head ever comes, so the 200 ms run out while the stage is still
  // Send.
  auto silent = answering({.never_answer = true});
  const auto late = perform({.url = silent.base_url() + "/", .total_limit = 200ms});
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error().stage, HttpStage::Send);
  EXPECT_TRUE(late.error().timed_out);

  // The head arrives whole and the body then breaks off, which moves the failure to Receive.
  auto cut = answering({.body = std::string(1000, 'a'), .cut_after = 10});
  const auto short_body = perform({.url = cut.base_url() + "/"});
  ASSERT_FALSE(short_body);
  EXPECT_EQ(short_body.error().stage, HttpStage::Receive);
  EXPECT_FALSE(short_body.error().timed_out);

  auto big = answering({.body = std::string(1 << 20, 'b')});
  const auto too_big = perform({.url = big.base_url() + "/", .max_reply_bytes = 1000});
  ASSERT_FALSE(too_big);
  EXPECT_EQ(too_big.error().stage, HttpStage::Receive);
  EXPECT_TRUE(too_big.error().too_large);
  // The limit is inclusive: a body of exactly 1 << 20 bytes passes under a limit of 1 << 20.
  const auto fits = perform({.url = big.base_url() + "/", .max_reply_bytes = 1 << 20});
  ASSERT_TRUE(fits) << fits.error().description;
  EXPECT_EQ(fits->body.size(), 1u << 20);
}

TEST(HttpClient, AReplyCutInsideItsHeadIsNoReply) {
  // Each text stops before the blank line that ends the final head. The last one has a complete
  // interim 100 head in front, which must not be taken for the reply's own.
  const std::string cuts[] = {
      "HTTP/1.1 200 OK\r\nContent-Ty",
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n",
      "HTTP/1.1 200 OK\r\n",
      "HTTP/1.1 200 O",
      "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Le",
  };
  for (const std::string& cut : cuts) {
    auto server = answering({.raw = cut});
    for (const char* method : {"GET", "POST"}) {
      const auto reply = perform({.method = method, .url = server.base_url() + "/"});
      // The streamed text is evaluated only when the assertion fails, that is when `reply` holds a
      // value, so reading its status there is valid.
      ASSERT_FALSE(reply) << method << " " << cut << " -> status " << reply->status;
      EXPECT_EQ(reply.error().stage, HttpStage::Send) << cut;
      EXPECT_FALSE(reply.error().timed_out) << cut;
    }
  }
  // A whole head with its body read to the close is a reply.
  auto whole = answering({.raw = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nall of it"});
  const auto reply = perform({.url = whole.base_url() + "/"});
  ASSERT_TRUE(reply) << reply.error().description;
  EXPECT_EQ(reply->body, "all of it");
}

TEST(HttpClient, RefusesAServerWhoseCertificateTheSystemDoesNotTrust) {
  testing_support::LoopbackTlsListener listener;
  // The 60 seconds only keep a hanging handshake from blocking the run; the refusal has to come
  // from the certificate check, hence `timed_out` must be false.
  const auto reply = perform(
      {.url = "https://127.0.0.1:" + std::to_string(listener.port()) + "/", .total_limit = std::chrono::seconds(60)});
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().stage, HttpStage::Send);
  EXPECT_FALSE(reply.error().timed_out);
  EXPECT_NE(reply.error().description.find("certificate"), std::string::npos) << reply.error().description;
  // The other end confirms that the client broke off during the handshake.
  EXPECT_TRUE(listener.handshake_refused());
}

TEST(HttpClient, ServesManyThreadsAtOnce) {
  LoopbackHttpServer server([](const ReceivedRequest& request) { return CannedReply{.body = request.body}; });
  std::vector<std::thread> threads;
  // Sized before any thread starts, so the elements never move; each thread writes only its own
  // one and needs no lock.
  std::vector<std::string> answers(8);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // `i` is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, i] {
      const auto reply = perform({.method = "PUT", .url = server.base_url() + "/", .body = std::to_string(i)});
      // A failure leaves its description in the slot, so the comparison after the joins prints the
      // cause.
      answers[i] = reply ? reply->body : reply.error().description;
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], std::to_string(i));
}

}  // namespace
}  // namespace net
