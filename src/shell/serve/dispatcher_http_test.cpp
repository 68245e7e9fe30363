// The dispatcher over loopback HTTP against the real program: names, the
// "plugin:" refusal, the sign-in road with the initial password, the
// argument refusals, commands of each family and a slow task.
#include <gtest/gtest.h>

#include <chrono>

#include "json/reader.h"
#include "json/writer.h"
#include "main/command_table.h"
#include "shell/embedded/embedded_files.h"
#include "testing/loopback_socket.h"
#include "testing/serve_process.h"
#include "testing/waiting.h"

namespace app {
namespace {

using testing_support::ServeProcess;

// Shares one running program among all tests of the suite. Its session and records outlive a test,
// so each test that signs in signs out again at its end; the tests of signed-out calls depend on
// that.
class DispatcherOverHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { serve_ = new ServeProcess(); }
  // Deleted here and not left to the end of the process, so the program is shut down as soon as
  // the suite's last test is over.
  static void TearDownTestSuite() {
    delete serve_;
    serve_ = nullptr;
  }
  static ServeProcess& serve() { return *serve_; }
  static void sign_in() {
    const std::string answer = serve().sign_in_as_admin();
    // A fatal failure in a helper leaves only the helper: the calling test goes on, and its own
    // expectations then fail too.
    ASSERT_TRUE(answer.starts_with(R"({"ok":{"id":)")) << answer;
  }
  static void sign_out() { EXPECT_EQ(serve().call("profile_logout"), R"({"ok":null})"); }
  // The ok value of a call; fails the test on an error answer.
  static json::Value ok(const std::string& name, const std::string& args = "{}") {
    const std::string envelope = serve().call(name, args);
    auto parsed = json::parse(envelope);
    const json::Value* value = parsed ? parsed->find("ok") : nullptr;
    // Not fatal, since an ASSERT cannot be used in a function that returns a value. The caller
    // goes on with a default json::Value.
    EXPECT_TRUE(value) << name << " " << args << " -> " << envelope;
    // Returned as a copy, because `value` points into `parsed`, which ends with this function.
    return value ? *value : json::Value();
  }
  // Gives an empty string for a missing id and for one that is not a text, such as a profile's,
  // which is a number.
  static std::string id_of(const json::Value& record) {
    const json::Value* id = record.find("id");
    return id && id->is_string() ? id->as_string() : std::string();
  }

  static ServeProcess* serve_;
};
ServeProcess* DispatcherOverHttp::serve_ = nullptr;

TEST_F(DispatcherOverHttp, NamesThatAreNoCommandAreNotFound) {
  // The name travels percent-encoded in the path and is matched decoded.
  for (const char* name : {"Get_document", "get_documen", "get_documents", "get_document%20", "", "%20get_document",
                           "get%5Fdocument%00"}) {
    // The answer quotes the decoded name as a JSON string, so the expectation is built with the
    // same decoder and writer. In the last name %5F becomes the underscore, which leaves only the
    // NUL from %00 to tell it from get_document; the writer has to escape that NUL.
    std::string expected = R"({"err":)";
    json::write_string(expected, "Command " + shell::percent_decode(name) + " not found");
    EXPECT_EQ(serve().call(name), expected + "}") << name;
  }
  // Decodes to "plugin:app|version". The prefix is answered with a sentence of its own, not with
  // "not found".
  EXPECT_EQ(serve().call("plugin%3Aapp%7Cversion"), R"({"err":"Command plugin:app|version not allowed by ACL"})");
}

TEST_F(DispatcherOverHttp, SignedOutEveryGatedCommandAnswersSignInFirstBeforeItsArguments) {
  // Runs over the program's own table, so a command added with gated access is covered without a
  // change here. Public commands are skipped, as they need no session.
  for (const Command& command : command_table()) {
    if (command.access == Access::Public) continue;
    const std::string name(command.name);
    // The three bodies have no keys, keys with unfit values, and raw bytes. If arguments were read
    // before the session was checked, many commands would answer these with an argument refusal
    // instead.
    EXPECT_EQ(serve().call(name, "{}"), R"({"err":"Sign in first."})") << name;
    EXPECT_EQ(serve().call(name, R"({"id":null,"documentId":5})"), R"({"err":"Sign in first."})") << name;
    auto bytes = serve().post(name, "\x01", "application/octet-stream");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->body, R"({"err":"Sign in first."})") << name;
  }
}

// No one is signed in here, yet the answer is about the JSON and not "Sign in first.": the body is
// parsed before the session is checked. Column 2 is the "n" right after the brace, where a quoted
// key should begin.
TEST_F(DispatcherOverHttp, ArgumentsThatAreNoJsonAreAnsweredWithTheReadersFault) {
  EXPECT_EQ(serve().call("list_documents", "{not json"),
            R"({"err":"The arguments are not JSON: key must be a string at line 1 column 2"})");
}

TEST_F(DispatcherOverHttp, ArgumentRefusalsWithTheirExactTexts) {
  sign_in();
  // Each row is a command, its body and the whole answer. `folderId` may be missing or null but
  // not a number. For `position`, 1.0 and "1" have the wrong type, while 2147483648 is an integer
  // one above the largest i32 and so an invalid value. The empty lists need a program that holds
  // no documents yet; the test that creates one comes later.
  const struct {
    const char* name;
    const char* body;
    const char* answer;
  } cases[] = {
      {"get_task", R"({"id":null})",
       R"({"err":"invalid args `id` for command `get_task`: invalid type: null, expected a string"})"},
      {"get_task", R"({})",
       R"({"err":"invalid args `id` for command `get_task`: command get_task missing required key id"})"},
      // Keys match byte for byte.
      {"get_document_blocks", R"({"document_id":"x","DocumentId":"y"})",
       R"({"err":"invalid args `documentId` for command `get_document_blocks`: command get_document_blocks missing required key documentId"})"},
      // Extra keys change nothing.
      {"get_document", R"({"id":"none","extra":[1,{"a":2}]})", R"({"ok":null})"},
      {"list_documents", R"({})", R"({"ok":[]})"},
      {"list_documents", R"({"folderId":null})", R"({"ok":[]})"},
      {"list_documents", R"({"folderId":5})",
       R"({"err":"invalid args `folderId` for command `list_documents`: invalid type: integer `5`, expected a string"})"},
      {"create_block", R"({"documentId":"d","blockType":"text","content":"","position":1.0})",
       R"({"err":"invalid args `position` for command `create_block`: invalid type: floating point `1.0`, expected i32"})"},
      {"create_block", R"({"documentId":"d","blockType":"text","content":"","position":"1"})",
       R"({"err":"invalid args `position` for command `create_block`: invalid type: string \"1\", expected i32"})"},
      {"create_block", R"({"documentId":"d","blockType":"text","content":"","position":2147483648})",
       R"({"err":"invalid args `position` for command `create_block`: invalid value: integer `2147483648`, expected i32"})"},
      // The first missing argument is refused, not the mistyped one after it.
      {"create_block", R"({"blockType":"text","content":"","position":"1"})",
       R"({"err":"invalid args `documentId` for command `create_block`: command create_block missing required key documentId"})"},
      // Bodies that are no object hold no keys.
      {"get_task", R"([1])",
       R"({"err":"invalid args `id` for command `get_task`: command get_task missing required key id"})"},
      {"get_task", R"("id")",
       R"({"err":"invalid args `id` for command `get_task`: command get_task missing required key id"})"},
      {"get_task", R"(null)",
       R"({"err":"invalid args `id` for command `get_task`: command get_task missing required key id"})"},
      {"list_documents", R"(42)", R"({"ok":[]})"},
      {"list_documents", "", R"({"ok":[]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(serve().call(c.name, c.body), c.answer) << c.name << " " << c.body;

  // The length is given because the first byte is a NUL, at which a plain literal would end.
  auto bytes = serve().post("list_documents", std::string("\x00\x01", 2), "application/octet-stream");
  ASSERT_TRUE(bytes);
  // A bytes payload is refused even though `folderId` is optional: a JSON body without the key
  // gets the empty list above.
  EXPECT_EQ(
      bytes->body,
      R"({"err":"invalid args `folderId` for command `list_documents`: command list_documents expected a value for key folderId but the IPC call used a bytes payload"})");
  sign_out();
}

TEST_F(DispatcherOverHttp, CommandsOfEachFamilyAnswerTheirRecordsAndMessages) {
  sign_in();
  // The steps build on each other: the note is created inside this folder, and that decides how
  // the calls to delete_folder below turn out.
  const std::string folder = id_of(ok("create_folder", R"({"name":"Work"})"));
  const std::string note =
      id_of(ok("create_document", R"({"title":"Plan","folderId":")" + folder + R"(","templateId":""})"));
  // The refused move leaves the note where it was, so the folder is still referred to and the
  // database rejects its deletion.
  EXPECT_EQ(serve().call("move_document", R"({"id":")" + note + R"(","folderId":"gone"})"),
            R"({"err":"That folder no longer exists."})");
  EXPECT_EQ(serve().call("delete_folder", R"({"id":")" + folder + R"("})"),
            R"({"err":"Failed to delete folder: FOREIGN KEY constraint failed"})");
  // Without `folderId` the note is taken out of its folder. Nothing refers to the folder any more,
  // and the same deletion now succeeds.
  EXPECT_EQ(serve().call("move_document", R"({"id":")" + note + R"("})"), R"({"ok":null})");
  EXPECT_EQ(serve().call("delete_folder", R"({"id":")" + folder + R"("})"), R"({"ok":null})");

  const json::Value version = ok("snapshot_document", R"({"id":")" + note + R"("})");
  EXPECT_EQ(version.find("reason")->as_string(), "edit");
  // This deletion answers with a number, 1 for the one version just made, where deleting a folder
  // or a collection answers null.
  EXPECT_EQ(serve().call("delete_document_version", R"({"id":")" + id_of(version) + R"("})"), R"({"ok":1})");
  EXPECT_EQ(serve().call("duplicate_document", R"({"id":"none"})"),
            R"({"err":"Failed to duplicate document: Query returned no rows"})");

  const json::Value task =
      ok("create_task", R"({"title":"Call","documentId":")" + note + R"(","priority":1,"tags":[]})");
  // Arguments are spelled `documentId`, but the record that comes back spells it `document_id`.
  EXPECT_EQ(task.find("document_id")->as_string(), note);
  EXPECT_EQ(serve().call("update_task", R"({"id":"none"})"), R"({"err":"Task not found"})");

  const std::string collection = id_of(ok("create_collection", R"({"name":"Books","description":"read"})"));
  // The number given for `values` is not refused as a wrong type; the unknown id decides the
  // answer.
  EXPECT_EQ(serve().call("update_collection_item", R"({"id":"none","values":1})"), R"({"err":"Item not found"})");
  EXPECT_EQ(serve().call("delete_collection", R"({"id":")" + collection + R"("})"), R"({"ok":null})");

  // The administrator's is the only profile. Its id is 1 and it is the one signed in, so the
  // deletion below meets that refusal.
  EXPECT_EQ(ok("profile_list").as_array().size(), 1u);
  EXPECT_EQ(serve().call("profile_delete", R"({"id":1})"),
            R"({"err":"You cannot delete the profile you are signed in with."})");
  sign_out();
}

TEST_F(DispatcherOverHttp, ASlowTaskIsAnsweredAfterALaterSynchronousCall) {
  sign_in();
  // Signing in derives the key with the full round count: the task takes its
  // time. Its request is written whole before the synchronous call is made,
  // and its answer has not come when that call is answered.
  const std::string body = std::string(R"({"username":"admin","password":")") + testing_support::kAdminPassword + "\"}";
  // A raw socket, because the login has to stay unanswered while another call is made, and `call`
  // returns only with its answer.
  testing_support::LoopbackSocket task(serve().port());
  // Content-Length is the exact size of the body, so the program has the whole request and can
  // start the login without waiting for more.
  ASSERT_TRUE(task.send("POST /ipc/profile_login HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(serve().port()) +
                        "\r\nX-Ostravellium-Key: " + serve().key() +
                        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n" + body));
  // Only the six characters of {"ok": are compared, since an earlier test may have left tasks in
  // the list.
  EXPECT_EQ(serve().call("list_tasks", R"({"completed":false})").substr(0, 6), R"({"ok":)");
  // Takes in what has already arrived, with no time to wait, so that the check below would see an
  // answer that came first.
  task.pump(std::chrono::milliseconds(0));
  EXPECT_EQ(task.received(), "") << "the task was answered before the later synchronous call";
  const auto answers = task.answers(1);
  // Fatal, because the next line reads the first answer.
  ASSERT_EQ(answers.size(), 1u) << testing_support::waited_for("the task's answer") << "; read " << task.received();
  EXPECT_TRUE(answers[0].body.starts_with(R"({"ok":{"id":1,"username":"admin")")) << answers[0].body;
  sign_out();
}

// A fresh installation of its own: nobody has signed in yet.
TEST(SignInOverHttp, TheAdministratorSignsInWithTheInitialPasswordAndMustChangeIt) {
  // `first_run` is true only until the first sign-in, so the shared program of the suite above
  // would not do.
  ServeProcess serve;
  EXPECT_EQ(serve.call("profiles_bootstrap"), R"({"ok":{"first_run":true,"profile_count":1}})");
  EXPECT_EQ(serve.call("profile_session"), R"({"ok":null})");
  EXPECT_EQ(serve.call("list_documents"), R"({"err":"Sign in first."})");
  // A failed login does not open a session or use up the first run: the initial password still
  // works in the next step.
  EXPECT_EQ(serve.call("profile_login", R"({"username":"admin","password":"Initial-Admin-Pass-8"})"),
            R"({"err":"That username and password do not match."})");

  const std::string admin = serve.sign_in_as_admin();
  EXPECT_TRUE(admin.starts_with(R"({"ok":{"id":1,"username":"admin","display_name":)")) << admin;
  EXPECT_NE(admin.find(R"("role":"admin","features":null,"must_change_password":true,)"), std::string::npos) << admin;
  // The record goes to the page, so the password's hash must not be in it under this name.
  EXPECT_EQ(admin.find("password_hash"), std::string::npos);
  EXPECT_EQ(serve.call("profiles_bootstrap"), R"({"ok":{"first_run":false,"profile_count":1}})");
  EXPECT_TRUE(serve.call("profile_session").starts_with(R"({"ok":{"id":1,)"));
  // A pending password change does not lock the other commands: documents can be listed while
  // `must_change_password` is still true.
  EXPECT_EQ(serve.call("list_documents"), R"({"ok":[]})");

  // The initial password cannot be kept.
  const std::string keep = std::string(R"({"currentPassword":")") + testing_support::kAdminPassword +
                           R"(","newPassword":")" + testing_support::kAdminPassword + "\"}";
  // The current password given is the right one, so this refusal is about the new one alone.
  EXPECT_EQ(serve.call("profile_change_password", keep),
            R"({"err":"That password is the default and cannot be kept. Choose something else."})");
  const std::string change = std::string(R"({"currentPassword":")") + testing_support::kAdminPassword +
                             R"(","newPassword":"Admin-own-pass-42"})";
  const std::string changed = serve.call("profile_change_password", change);
  EXPECT_NE(changed.find(R"("must_change_password":false)"), std::string::npos) << changed;

  // Signed out first, so that the two logins below are decided by their passwords and not by an
  // open session.
  EXPECT_EQ(serve.call("profile_logout"), R"({"ok":null})");
  EXPECT_EQ(serve.call("list_documents"), R"({"err":"Sign in first."})");
  // The helper sends the initial password, which has stopped working now that it has been changed.
  EXPECT_EQ(serve.sign_in_as_admin(), R"({"err":"That username and password do not match."})");
  EXPECT_TRUE(serve.call("profile_login", R"({"username":"admin","password":"Admin-own-pass-42"})")
                  .starts_with(R"({"ok":{"id":1,)"));
}

}  // namespace
}  // namespace app
