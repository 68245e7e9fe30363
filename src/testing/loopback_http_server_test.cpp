/*
 * Drives the server with raw sockets, so the tests decide how the request bytes are split and see
 * the reply exactly as sent. One test covers a complete exchange, the other a reply cut short and
 * one that never comes.
 */
#include "testing/loopback_http_server.h"

#include <gtest/gtest.h>

#include "testing/loopback_socket.h"

namespace testing_support {
namespace {

TEST(LoopbackHttpServer, RecordsTheRequestWholeAndAnswersTheHandlersReply) {
  LoopbackHttpServer server([](const ReceivedRequest& request) {
    return CannedReply{.status = 201, .headers = {{"Content-Type", "text/plain"}}, .body = "got " + request.body};
  });
  LoopbackSocket socket(server.port());
  // The body arrives in two sends, "he" and then "llo", so the server has to keep reading until it
  // has the 5 announced bytes. The extra blanks around the X-Name value must be trimmed.
  ASSERT_TRUE(socket.send("POST /v1/x?y=1 HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\nX-Name:  value \r\n\r\nhe"));
  ASSERT_TRUE(socket.send("llo"));
  const auto answers = socket.answers(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].status, 201);
  EXPECT_EQ(answers[0].body, "got hello");
  EXPECT_EQ(answers[0].headers.at("content-type"), "text/plain");
  const auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].target, "/v1/x?y=1");
  EXPECT_EQ(received[0].headers.at("x-name"), "value");
  EXPECT_EQ(received[0].body, "hello");
}

TEST(LoopbackHttpServer, CutsAnAnswerShortAndStopsWhileAnAnswerIsHeldBack) {
  LoopbackHttpServer server([](const ReceivedRequest& request) {
    if (request.target == "/cut") return CannedReply{.body = "0123456789", .cut_after = 4};
    return CannedReply{.never_answer = true};
  });
  LoopbackSocket cut(server.port());
  ASSERT_TRUE(cut.send("GET /cut HTTP/1.1\r\n\r\n"));
  // Waiting for the close first means the received text is complete when it is checked below.
  ASSERT_TRUE(cut.closed_by_peer());
  EXPECT_NE(cut.received().find("Content-Length: 10\r\n"), std::string::npos);
  EXPECT_TRUE(cut.received().ends_with("\r\n\r\n0123"));

  LoopbackSocket held(server.port());
  ASSERT_TRUE(held.send("GET /held HTTP/1.1\r\n\r\n"));
  // A pump that times out returns true, so the check rests on nothing having been received.
  EXPECT_FALSE(held.pump(std::chrono::milliseconds(50)) && !held.received().empty());
  // The destructor returns although the answer never came.
}

}  // namespace
}  // namespace testing_support
