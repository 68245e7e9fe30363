// The dispatcher over loopback HTTP against the real program: names, the
// "plugin:" refusal and the sign-in gate.
#include <gtest/gtest.h>

#include "json/writer.h"
#include "main/command_table.h"
#include "main/sign_in_gate.h"
#include "shell/embedded/embedded_files.h"
#include "testing/serve_process.h"

namespace app {
namespace {

using testing_support::ServeProcess;

// One server process is shared by the suite's tests and none of them signs in, which the
// signed-out test depends on.
class DispatcherOverHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { serve_ = new ServeProcess(); }
  static void TearDownTestSuite() {
    delete serve_;
    serve_ = nullptr;
  }
  static ServeProcess& serve() { return *serve_; }

  static ServeProcess* serve_;
};
ServeProcess* DispatcherOverHttp::serve_ = nullptr;

TEST_F(DispatcherOverHttp, NamesThatAreNoCommandAreNotFound) {
  // The name travels percent-encoded in the path and is matched decoded.
  for (const char* name : {"Get_document", "get_documen", "get_documents", "get_document%20", "", "%20get_document",
                           "get%5Fdocument%00"}) {
    // The expected text goes through the JSON writer because a decoded name can hold characters
    // that need escaping, such as the zero byte from %00.
    std::string expected = R"({"err":)";
    json::write_string(expected, "Command " + shell::percent_decode(name) + " not found");
    EXPECT_EQ(serve().call(name), expected + "}") << name;
  }
  EXPECT_EQ(serve().call("plugin%3Aapp%7Cversion"), R"({"err":"Command plugin:app|version not allowed by ACL"})");
}

TEST_F(DispatcherOverHttp, SignedOutEveryGatedCommandAnswersSignInFirstBeforeItsArguments) {
  for (const Command& command : command_table()) {
    if (answers_signed_out(command.name)) continue;
    const std::string name(command.name);
    EXPECT_EQ(serve().call(name, "{}"), R"({"err":"Sign in first."})") << name;
    EXPECT_EQ(serve().call(name, R"({"id":null,"documentId":5})"), R"({"err":"Sign in first."})") << name;
    // A single byte that is no JSON gets the same refusal, so the gate comes before the payload is
    // read as arguments.
    auto bytes = serve().post(name, "\x01", "application/octet-stream");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->body, R"({"err":"Sign in first."})") << name;
  }
}

TEST_F(DispatcherOverHttp, ArgumentsThatAreNoJsonAreRefusedByTheTransport) {
  // The caller is signed out here too, yet the answer is a 400 and not "Sign in first.": the body
  // is parsed before the command is dispatched.
  auto result = serve().post("list_documents", "{not json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 400);
}

}  // namespace
}  // namespace app
