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

std::string big_body() {
  std::string body;
  for (int i = 0; body.size() < 300000; ++i) body += std::to_string(i) + ",";
  return body;
}

class Download : public ::testing::Test {
 protected:
  std::filesystem::path destination() const { return dir_.path() / "voices" / "a.onnx"; }
  std::filesystem::path part() const { return destination().string() + ".part"; }
  ov::Outcome<void> fetch(const std::string& path, DownloadOptions options = {}) {
    return download_file(server_.base_url() + path, destination(), options);
  }

  testing_support::TempDir dir_;
  LoopbackHttpServer server_{[](const ReceivedRequest& request) {
    if (request.target == "/whole") return CannedReply{.body = big_body()};
    if (request.target == "/empty") return CannedReply{.body = ""};
    if (request.target == "/moved") return CannedReply{.status = 302, .headers = {{"Location", "/whole"}}};
    if (request.target == "/cut") return CannedReply{.body = big_body(), .cut_after = 100000};
    return CannedReply{.status = 404, .body = "no such file"};
  }};
};

TEST_F(Download, AWholeBodyFollowedThroughARedirectTakesTheDestinationsName) {
  DownloadOptions options;
  options.sha256 = sha256_hex(big_body());
  auto fetched = fetch("/moved", options);
  ASSERT_TRUE(fetched) << fetched.error();
  EXPECT_EQ(testing_support::read_file(destination()), big_body());
  EXPECT_FALSE(std::filesystem::exists(part()));
  const auto requests = server_.requests();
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
    std::ofstream(destination()) << "earlier";
    DownloadOptions options;
    options.sha256 = c.digest;
    options.max_bytes = c.limit;
    auto fetched = fetch(c.path, options);
    ASSERT_FALSE(fetched) << c.path;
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
    LoopbackHttpServer gone([](const ReceivedRequest&) { return CannedReply{}; });
    closed = gone.base_url() + "/x";
  }
  auto fetched = download_file(closed, destination(), {});
  ASSERT_FALSE(fetched);
  EXPECT_TRUE(fetched.error().starts_with("Could not reach " + closed + ": ")) << fetched.error();
  auto refused = download_file("file:///etc/passwd", destination(), {});
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().starts_with("Could not reach file:///etc/passwd: ")) << refused.error();
  EXPECT_FALSE(std::filesystem::exists(destination()));
}

}  // namespace
}  // namespace net
