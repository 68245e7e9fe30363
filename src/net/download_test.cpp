/*
 * Runs download_file against a loopback HTTP server whose reply depends on the path asked for:
 * whole, empty, redirected, cut short, slow, stalled or never answered. The tests compare the
 * error text, the file under the destination's name and the absence of a leftover part file. The
 * fixture gives each test its own temporary directory and server, so files and recorded requests
 * do not carry over. The timing tests shorten the stall limit to one second and use real sleeping
 * time, so they take a few seconds to run.
 */
#include "net/download.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/loopback_http_server.h"
#include "testing/temp_dir.h"
#include "net/sha256.h"

namespace net {
namespace {

using testing_support::CannedReply;
using testing_support::LoopbackHttpServer;
using testing_support::ReceivedRequest;

// Counts upwards, "0,1,2,", so a lost, repeated or swapped piece changes the text. The loop stops
// at the first size of 300000 or more, which is 300002 bytes after the number 51851.
std::string big_body() {
  std::string body;
  for (int i = 0; body.size() < 300000; ++i) body += std::to_string(i) + ",";
  return body;
}

// About three seconds at 32 KiB a second.
std::string slow_body() { return std::string(100 * 1024, 'v'); }

class Download : public ::testing::Test {
 protected:
  // The "voices" directory is not made by the fixture, so a plain fetch also shows that
  // download_file creates the missing parent.
  std::filesystem::path destination() const { return dir_.path() / "voices" / "a.onnx"; }
  std::filesystem::path part() const { return destination().string() + ".part"; }
  ov::Outcome<void> fetch(const std::string& path, DownloadOptions options = {}) {
    return download_file(server_.base_url() + path, destination(), options);
  }

  testing_support::TempDir dir_;
  // The handler picks the reply by path; a path it does not know, such as "/missing", gets the 404
  // at the end. "/cut" ends after 100000 of its 300002 bytes, and "/stalls" goes quiet after 20000
  // of 102400.
  LoopbackHttpServer server_{[](const ReceivedRequest& request) {
    if (request.target == "/whole") return CannedReply{.body = big_body()};
    if (request.target == "/empty") return CannedReply{.body = ""};
    if (request.target == "/moved") return CannedReply{.status = 302, .headers = {{"Location", "/whole"}}};
    if (request.target == "/cut") return CannedReply{.body = big_body(), .cut_after = 100000};
    if (request.target == "/slow") return CannedReply{.body = slow_body(), .bytes_per_second = 32 * 1024};
    if (request.target == "/stalls") return CannedReply{.body = slow_body(), .stall_after = 20000};
    if (request.target == "/trickle") return CannedReply{.body = slow_body(), .bytes_per_second = 200};
    if (request.target == "/silent") return CannedReply{.never_answer = true};
    return CannedReply{.status = 404, .body = "no such file"};
  }};
};

TEST_F(Download, AWholeBodyFollowedThroughARedirectTakesTheDestinationsName) {
  DownloadOptions options;
  // The digest is that of the redirect's target, so it matches only if the body of "/whole" is
  // what was hashed.
  options.sha256 = sha256_hex(big_body());
  auto fetched = fetch("/moved", options);
  ASSERT_TRUE(fetched) << fetched.error();
  EXPECT_EQ(testing_support::read_file(destination()), big_body());
  EXPECT_FALSE(std::filesystem::exists(part()));
  const auto requests = server_.requests();
  // Exactly two requests: the redirect was followed once and nothing was tried again.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/moved");
  EXPECT_EQ(requests[1].target, "/whole");
}

TEST_F(Download, AFailedDownloadLeavesNothingUnderTheDestinationsName) {
  struct Case {
    std::string path;
    std::optional<std::string> digest;
    std::uint64_t limit;
    std::string message;  // the whole message, or its start when it ends in ": "
  };
  const std::string base = server_.base_url();
  // The limit of 1 << 20 is 1048576 bytes, well above the largest body, so only the last case,
  // with 1000, runs into it.
  const Case cases[] = {
      {"/missing", std::nullopt, 1 << 20,
       "The download at " + base + "/missing answered 404 Not Found; the voice catalogue may be out of date."},
      {"/empty", std::nullopt, 1 << 20, "The download was empty."},
      {"/cut", std::nullopt, 1 << 20, "The download stopped early: "},
      {"/whole", sha256_hex("something else"), 1 << 20,
       "The download at " + base + "/whole does not match the expected release; it was deleted."},
      {"/whole", std::nullopt, 1000, "The download at " + base + "/whole is larger than 1000 bytes."},
  };
  for (const Case& c : cases) {
    // An earlier file under the name is never replaced by a failed download.
    std::filesystem::create_directories(destination().parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before the fetch starts.
    std::ofstream(destination()) << "earlier";
    DownloadOptions options;
    options.sha256 = c.digest;
    options.max_bytes = c.limit;
    auto fetched = fetch(c.path, options);
    ASSERT_FALSE(fetched) << c.path;
    // A message ending in ": " is followed by the HTTP library's own words, which the test leaves
    // open.
    if (c.message.ends_with(": ")) {
      EXPECT_TRUE(fetched.error().starts_with(c.message)) << fetched.error();
    } else {
      EXPECT_EQ(fetched.error(), c.message);
    }
    EXPECT_EQ(testing_support::read_file(destination()), "earlier") << c.path;
    EXPECT_FALSE(std::filesystem::exists(part())) << c.path;
  }
}

TEST_F(Download, AnUnreachableHostAndAnAddressThatIsNotWebAreSaidSo) {
  std::string closed;
  {
    // The server lives only inside this block. Its address is copied out first, and once it is
    // gone nothing should be listening on that port.
    LoopbackHttpServer gone([](const ReceivedRequest&) { return CannedReply{}; });
    closed = gone.base_url() + "/x";
  }
  auto fetched = download_file(closed, destination(), {});
  ASSERT_FALSE(fetched);
  EXPECT_TRUE(fetched.error().starts_with("Could not reach " + closed + ": ")) << fetched.error();
  // Refused while the address is being parsed, before any connection. It still reads "Could not
  // reach" because such refusals carry the Send stage.
  auto refused = download_file("file:///etc/passwd", destination(), {});
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().starts_with("Could not reach file:///etc/passwd: ")) << refused.error();
  EXPECT_FALSE(std::filesystem::exists(destination()));
}

}  // namespace
}  // namespace net

namespace net {
namespace {

// The stall limit is a minute in the program; a second here, so a transfer
// that lasts several of them shows that no limit on the whole transfer is left.
DownloadOptions short_stall_limit() {
  DownloadOptions options;
  options.stall_limit = std::chrono::seconds(1);
  return options;
}

TEST_F(Download, ASlowLinkThatKeepsSendingFinishesAndReportsItsProgress) {
  std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> seen;
  DownloadOptions options = short_stall_limit();
  options.on_progress = [&seen](std::uint64_t received, std::optional<std::uint64_t> total) {
    seen.emplace_back(received, total);
  };
  const auto started = std::chrono::steady_clock::now();
  auto fetched = fetch("/slow", options);
  ASSERT_TRUE(fetched) << fetched.error();
  // 102400 bytes at 32768 a second take about 3.1 seconds, more than twice the one-second stall
  // limit, so a limit on the whole transfer of that length would have cut it off.
  EXPECT_GT(std::chrono::steady_clock::now() - started, 2 * options.stall_limit);
  EXPECT_EQ(testing_support::read_file(destination()), slow_body());
  // Several reports, the first of them short of the full size, show that progress comes while the
  // body arrives and not once at the end.
  ASSERT_GT(seen.size(), 10u);
  EXPECT_LT(seen.front().first, slow_body().size());
  EXPECT_EQ(seen.back().first, slow_body().size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].second, slow_body().size()) << "the announced length, at " << i;
    if (i > 0) {
      EXPECT_GT(seen[i].first, seen[i - 1].first) << "bytes only ever grow, at " << i;
    }
  }
}

TEST_F(Download, ALinkThatStallsFailsWithinItsStallLimitSayingWhy) {
  struct Case {
    std::string path;
    std::string message;
  };
  const std::string base = server_.base_url();
  // The three cases reach different words. "/stalls" has its head and then falls silent;
  // "/trickle" keeps sending, but 200 bytes a second is under the 1024 asked for; "/silent" never
  // sends a head, so the failure counts as not reaching the server.
  const Case cases[] = {
      {"/stalls", "The download stopped early: no data arrived for 1 second"},
      {"/trickle", "The download stopped early: it came in at under 1024 bytes a second for 1 second"},
      {"/silent", "Could not reach " + base + "/silent: no data arrived for 1 second"},
  };
  for (const Case& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    auto fetched = fetch(c.path, short_stall_limit());
    ASSERT_FALSE(fetched) << c.path;
    EXPECT_EQ(fetched.error(), c.message);
    // The body alone would take over eight minutes at the trickle's pace.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << c.path;
    EXPECT_FALSE(std::filesystem::exists(destination())) << c.path;
    EXPECT_FALSE(std::filesystem::exists(part())) << c.path;
  }
}

}  // namespace
}  // namespace net
