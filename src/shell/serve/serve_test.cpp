// The loopback shell as a child process: its output line, start-up, the
// security checks and the end on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "database/database.h"
#include "shell/serve/http_limits.h"
#include "shell/serve/request_checks.h"
#include "testing/loopback_socket.h"
#include "testing/serve_process.h"
#include "text/utf8.h"
#include "profiles/profile_store.h"

namespace {

using testing_support::LoopbackSocket;
using testing_support::ProgramExit;
using testing_support::ServeProcess;
using testing_support::TempDir;

// Holds when no character lies outside 0-9 and a-f. An empty string passes as well, so the caller
// has to check the length apart, as the key test does with 64.
bool is_lower_hex(std::string_view s) {
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The page names its module script; the front-end's build gives it a hashed name.
std::string module_script_path(const std::string& page) {
  // The marker reaches into the path itself, so a src that points outside /assets/ is not taken
  // for the module script.
  const std::string marker = "src=\"/assets/";
  const auto start = page.find(marker);
  if (start == std::string::npos) return {};
  // The step skips only src=" and keeps /assets/ in the result. In `<script src="/assets/a.js">`
  // the marker is found at 8, the path starts at 13, the closing quote is at 25, and the 12
  // characters between them are returned.
  const auto path_start = start + 5;  // after src="
  const auto end = page.find('"', path_start);
  // Both failures give an empty path, which the caller's check for the /assets/ prefix turns into
  // a failed assertion that prints the page.
  if (end == std::string::npos) return {};
  return page.substr(path_start, end - path_start);
}

// Only the nine permission bits are kept. Without the mask the file type bits would stay in, and a
// folder would never compare equal to 0700.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat info {};
  stat(p.c_str(), &info);
  return info.st_mode & 0777;
}

TEST(Serve, PrintsOneLineWithPortAndAFreshKeyAndEndsOnSigterm) {
  ServeProcess first;
  // Both programs run at the same time, so the ports compared below are held together and have to
  // differ.
  ServeProcess second;
  // The whole line is rebuilt from the parsed port and key and compared with its newline, so extra
  // text before, between or after them fails.
  EXPECT_EQ(first.first_line(), "http://127.0.0.1:" + std::to_string(first.port()) + "/#key=" + first.key() + "\n");
  EXPECT_EQ(first.key().size(), 64u);
  EXPECT_TRUE(is_lower_hex(first.key()));
  EXPECT_NE(first.key(), second.key());
  EXPECT_NE(first.port(), second.port());
  EXPECT_EQ(first.stop(), 0);
}

TEST(Serve, FirstStartCreatesThePrivateFolderAndDatabase) {
  TempDir home;
  ServeProcess serve(home.path());
  const auto data_dir = serve.data_dir();
  EXPECT_TRUE(std::filesystem::is_directory(data_dir));
  // The modes are compared for equality, so one bit granted to the group or to others fails just
  // as a missing owner bit does.
  EXPECT_EQ(mode_of(data_dir), 0700u);
  EXPECT_EQ(mode_of(home.path() / "data"), 0700u);  // a missing parent made on the way
  EXPECT_TRUE(std::filesystem::is_regular_file(data_dir / "ostravellium.db"));
  EXPECT_EQ(mode_of(data_dir / "ostravellium.db"), 0600u);
  // The write-ahead log and its shared memory, made by the first write.
  EXPECT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":)"));
  EXPECT_EQ(mode_of(data_dir / "ostravellium.db-wal"), 0600u);
  EXPECT_EQ(mode_of(data_dir / "ostravellium.db-shm"), 0600u);
}

TEST(Serve, AFileWhereTheDataFolderShouldBeEndsWithExit101) {
  TempDir home;
  std::filesystem::create_directories(home.path() / "data");
  const auto blocked = home.path() / "data" / "com.ostravellium.pro";
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the program starts. The folder cannot be made over it, and the system's text for that
  // error comes back with the path.
  std::ofstream(blocked) << "not a folder";
  const ProgramExit exit = testing_support::run_serve_to_exit(testing_support::serve_environment(home.path()));
  EXPECT_EQ(exit.status, 101);
  EXPECT_EQ(exit.out, "");
  EXPECT_EQ(exit.err, "Failed to set up the application: File exists: " + blocked.string() + "\n");
}

TEST(Serve, ASecondProgramOnTheSameDataFolderStopsWithExit101AndTheFirstGoesOn) {
  TempDir home;
  testing_support::ServeProcess first(home.path());
  // The first program is still running here. The second has to end by itself, with nothing on
  // standard output, so no address is announced for a program that does not serve.
  const ProgramExit second = testing_support::run_serve_to_exit(testing_support::serve_environment(home.path()));
  EXPECT_EQ(second.status, 101);
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(second.err, "Failed to start: Another Ostravellium Pro program is already using the data folder " +
                            first.data_dir().string() + "; close it first.\n");
  // The refused start must not disturb the holder: the first program still signs in and so still
  // works on its database.
  EXPECT_NE(first.sign_in_as_admin().find(R"({"ok":)"), std::string::npos);
  // The lock goes with its holder, however it ends: a SIGKILL leaves none behind.
  kill(first.pid(), SIGKILL);
  // The result is not compared with 0 as in the other tests, because a program ended by SIGKILL
  // does not exit with a code of its own.
  first.stop();
  testing_support::ServeProcess after(home.path());
  EXPECT_NE(after.sign_in_as_admin().find(R"({"ok":)"), std::string::npos);
}

TEST(Serve, AnUnreadableDatabaseEndsWithExit101) {
  TempDir home;
  const auto data_dir = home.path() / "data" / "com.ostravellium.pro";
  std::filesystem::create_directories(data_dir);
  // The file has content but does not begin with SQLite's header, so it is rejected as no
  // database. An empty file would not do here, since SQLite takes one for a new database.
  std::ofstream(data_dir / "ostravellium.db") << std::string(4096, 'x');
  const ProgramExit exit = testing_support::run_serve_to_exit(testing_support::serve_environment(home.path()));
  EXPECT_EQ(exit.status, 101);
  EXPECT_EQ(exit.out, "");
  EXPECT_EQ(exit.err, "Failed to initialize database: file is not a database\n");
}

// Opens the database from the test's own process; both callers do so after the program on that
// folder has ended. A failure gives -1, which matches neither expected count. EXPECT is used
// because a fatal ASSERT can only stand in a function returning void.
std::int64_t profile_count(const std::filesystem::path& data_dir) {
  auto database = db::Database::open(data_dir);
  EXPECT_TRUE(database.has_value());
  if (!database) return -1;
  auto count = profiles::count_profiles(*(*database));
  EXPECT_TRUE(count.has_value());
  return count ? static_cast<std::int64_t>(*count) : -1;
}

// The password is pasted into the JSON unescaped, so it must hold no quote, backslash or control
// character.
std::string login(const std::string& password) { return R"({"username":"admin","password":")" + password + "\"}"; }

TEST(Serve, FirstStartCreatesOneAdministratorAndASecondStartCreatesNothing) {
  TempDir home;
  {
    // The inner block ends the first program before the count below opens the same database.
    ServeProcess first(home.path());
    EXPECT_EQ(first.call("profiles_bootstrap"), R"({"ok":{"first_run":true,"profile_count":1}})");
    ASSERT_TRUE(first.sign_in_as_admin().starts_with(R"({"ok":{"id":1,)"));
    // The folder is the mark looked for after the restart: finding it again shows that the second
    // start used the same database and did not make a new one.
    EXPECT_TRUE(first.call("create_folder", R"({"name":"Kept"})").starts_with(R"({"ok":{)"));
    EXPECT_EQ(first.stop(), 0);
  }
  EXPECT_EQ(profile_count(home.path() / "data" / "com.ostravellium.pro"), 1);

  // Once an administrator exists the setting is not needed, and a different
  // one changes nothing.
  auto env = testing_support::serve_environment(home.path());
  env["OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD"] = "Another-Initial-99";
  ServeProcess second(home.path(), env);
  EXPECT_EQ(second.call("profile_session"), R"({"ok":null})");  // nobody is signed in after a restart
  EXPECT_EQ(second.call("profiles_bootstrap"), R"({"ok":{"first_run":false,"profile_count":1}})");
  // The password in the environment differs from the stored one and is refused, while the first
  // one still signs in below. The setting is thus used to create the administrator and not to
  // reset it.
  EXPECT_EQ(second.call("profile_login", login("Another-Initial-99")),
            R"({"err":"That username and password do not match."})");
  ASSERT_TRUE(second.sign_in_as_admin().starts_with(R"({"ok":{"id":1,)"));
  EXPECT_NE(second.call("list_folders").find(R"("name":"Kept")"), std::string::npos);
  // The object stays in scope to the end of the test, so the program is stopped by hand. Were it
  // still running, the third start would find the data folder in use and end with 101.
  second.stop();

  env.erase("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD");
  // With an administrator stored, a start without the variable has to succeed, whereas the same
  // environment on a fresh folder ends with 101.
  ServeProcess third(home.path(), env);
  EXPECT_EQ(third.call("profiles_bootstrap"), R"({"ok":{"first_run":false,"profile_count":1}})");
}

TEST(Serve, WithoutAnInitialPasswordAFreshStartCreatesNoAdministratorAndEndsWithExit101) {
  TempDir home;
  auto env = testing_support::serve_environment(home.path());
  env.erase("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD");
  const ProgramExit exit = testing_support::run_serve_to_exit(env);
  EXPECT_EQ(exit.status, 101);
  EXPECT_EQ(exit.out, "");
  // The message says where the password goes, by the file's whole path.
  const auto password_file = home.path() / "config" / "com.ostravellium.pro" / "initial_admin_password";
  EXPECT_EQ(exit.err,
            "Failed to prepare the admin profile: No initial admin password was supplied; set the "
            "environment variable OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD or write the password to the file " +
                password_file.string() + ", then start the program again and sign in as \"admin\" with it.\n");
  // The count is 0 and not -1: the database opens and has its profiles table, but no half-made
  // administrator was left in it.
  EXPECT_EQ(profile_count(home.path() / "data" / "com.ostravellium.pro"), 0);

  // An empty variable counts as none.
  env["OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD"] = "";
  // The same home can be used again because the failed start stored no profile, so this start
  // needs a password just as the first did.
  EXPECT_EQ(testing_support::run_serve_to_exit(env).status, 101);
}

TEST(Serve, TheInitialPasswordComesFromTheVariableElseFromTheConfigurationFile) {
  const auto write_file = [](const TempDir& home, const std::string& text) {
    const auto config = home.path() / "config" / "com.ostravellium.pro";
    std::filesystem::create_directories(config);
    // Binary mode writes the text as given, so the line ending under test reaches the file
    // unchanged.
    std::ofstream(config / "initial_admin_password", std::ios::binary) << text;
  };
  TempDir from_file;
  // The file ends in a carriage return and a newline, yet the login below sends the bare password:
  // the line ending must not become part of it.
  write_file(from_file, "File-Pass-1234\r\n");
  auto env = testing_support::serve_environment(from_file.path());
  // The prepared environment carries a password of its own, which would win over the file, so it
  // has to go before the file can be tested.
  env.erase("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD");
  {
    ServeProcess serve(from_file.path(), env);
    EXPECT_TRUE(serve.call("profile_login", login("File-Pass-1234")).starts_with(R"({"ok":{"id":1,)"));
  }

  TempDir both;
  write_file(both, "File-Pass-1234\n");
  ServeProcess serve(both.path());  // the variable is set too, and wins
  // The two sources hold different passwords, so one refusal and one successful sign-in show which
  // was used. A check of the sign-in alone would not show that the file's password is turned down.
  EXPECT_EQ(serve.call("profile_login", login("File-Pass-1234")),
            R"({"err":"That username and password do not match."})");
  EXPECT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":{"id":1,)"));
}

TEST(Serve, AnUnreadableInitialPasswordFileEndsWithExit101) {
  TempDir home;
  const auto file = home.path() / "config" / "com.ostravellium.pro" / "initial_admin_password";
  // A path that exists but cannot be read as a file must be reported with its own error. Treating
  // it like an absent file would give the message that no password was supplied.
  std::filesystem::create_directories(file);  // a folder where the file should be
  auto env = testing_support::serve_environment(home.path());
  env.erase("OSTRAVELLIUM_INITIAL_ADMIN_PASSWORD");
  const ProgramExit exit = testing_support::run_serve_to_exit(env);
  EXPECT_EQ(exit.status, 101);
  EXPECT_EQ(exit.err, "Failed to prepare the admin profile: Could not read " + file.string() + ": Is a directory\n");
}

TEST(Serve, ANonAbsoluteXdgDataHomeFallsBackToHome) {
  TempDir home;
  auto env = testing_support::serve_environment(home.path());
  // The XDG rules tell programs to ignore a relative path here. HOME is pointed at the temporary
  // folder too, so the fallback to .local/share lands inside it and not in the home of whoever
  // runs the test.
  env["XDG_DATA_HOME"] = "relative/data";
  env["HOME"] = home.path().string();
  ServeProcess serve(home.path(), env);
  EXPECT_TRUE(std::filesystem::is_regular_file(home.path() / ".local/share/com.ostravellium.pro/ostravellium.db"));
}

// A call that must be refused: status 403, no envelope. The call would sign
// the session out, had it run.
void expect_forbidden(ServeProcess& serve, const httplib::Headers& headers, const std::string& why) {
  auto result = serve.post("profile_logout", "{}", "application/json", headers);
  // A fatal failure leaves only this helper, and the calling test goes on with its next case;
  // `why` tells in the output which case it was.
  ASSERT_TRUE(result) << why;
  EXPECT_EQ(result->status, 403) << why;
  EXPECT_EQ(result->body.find("\"ok\""), std::string::npos) << why;
  // Without this header a browser does not let a page from another origin read the answer.
  EXPECT_FALSE(result->has_header("Access-Control-Allow-Origin")) << why;
}

TEST(Serve, WrongKeyForeignHostOrOriginAreForbidden) {
  ServeProcess serve;
  // The session has to exist first. The refused calls are logouts, so a single one that ran would
  // show up as a lost session at the end.
  ASSERT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":{)"));
  const std::string port = std::to_string(serve.port());
  expect_forbidden(serve, {{"X-Ostravellium-Key", std::string(64, '0')}}, "wrong key");
  // Dropping one character leaves 63 that are right but shifted, so the length and the content are
  // both wrong.
  expect_forbidden(serve, {{"X-Ostravellium-Key", serve.key().substr(1)}}, "short key");
  expect_forbidden(serve, {{"X-Ostravellium-Key", ""}}, "empty key");
  expect_forbidden(serve, {{"Host", "evil.example:" + port}}, "foreign host");
  expect_forbidden(serve, {{"Host", "127.0.0.1:1"}}, "other port");
  expect_forbidden(serve, {{"Origin", "http://evil.example"}}, "foreign origin");
  expect_forbidden(serve, {{"Origin", "https://127.0.0.1:" + port}}, "other scheme");
  // Browsers send the literal word null for origins they will not name, such as a sandboxed frame.
  // It must not be read as an absent Origin, which is allowed.
  expect_forbidden(serve, {{"Origin", "null"}}, "null origin");
  // The first of two headers is ours: neither may be chosen, so both refuse.
  expect_forbidden(serve, {{"Host", "127.0.0.1:" + port}, {"Host", "evil.example"}}, "second host");
  // Either host would pass alone, so this refusal comes from the header being doubled and not from
  // a wrong value.
  expect_forbidden(serve, {{"Host", "127.0.0.1:" + port}, {"Host", "localhost:" + port}}, "two of our hosts");
  expect_forbidden(serve, {{"Origin", "http://127.0.0.1:" + port}, {"Origin", "http://evil.example"}}, "second origin");

  // A plain client sends no key header at all, which is a different case from the empty key above.
  httplib::Client bare("127.0.0.1", serve.port());
  auto keyless = bare.Post("/ipc/profile_logout", "{}", "application/json");
  ASSERT_TRUE(keyless);
  EXPECT_EQ(keyless->status, 403);
  // Nothing ran: the session is still signed in.
  EXPECT_TRUE(serve.call("profile_session").starts_with(R"({"ok":{"id":1,)"));

  // Our own names for the origin and host pass.
  for (const std::string& host : {"127.0.0.1:" + port, "localhost:" + port}) {
    // Host and Origin name the same address in each round, once by number and once as localhost.
    // Both have to reach the command and give 200.
    auto result =
        serve.post("list_documents", "{}", "application/json", {{"Host", host}, {"Origin", "http://" + host}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << host;
  }
}

TEST(RequestChecks, KeyHostAndOrigin) {
  const std::string key(64, 'a');
  using shell::call_allowed;
  // An absent origin is accepted, because a client other than a browser need not send one. An
  // absent key or host is refused in the cases below.
  EXPECT_TRUE(call_allowed({key, "127.0.0.1:80", std::nullopt}, key, 80));
  EXPECT_TRUE(call_allowed({key, "localhost:80", "http://127.0.0.1:80"}, key, 80));
  EXPECT_FALSE(call_allowed({std::nullopt, "127.0.0.1:80", std::nullopt}, key, 80));
  EXPECT_FALSE(call_allowed({key, std::nullopt, std::nullopt}, key, 80));
  // The port must be written out, even though 80 is the one HTTP assumes when none is given.
  EXPECT_FALSE(call_allowed({key, "127.0.0.1", std::nullopt}, key, 80));
  // The right host is a prefix of this one, so a comparison that stopped at its end would let port
  // 800 pass for port 80.
  EXPECT_FALSE(call_allowed({key, "127.0.0.1:800", std::nullopt}, key, 80));
  // An Origin has no path, so one trailing slash is enough to make it a different value.
  EXPECT_FALSE(call_allowed({key, "127.0.0.1:80", "http://127.0.0.1:80/"}, key, 80));
  EXPECT_FALSE(call_allowed({key + "a", "127.0.0.1:80", std::nullopt}, key, 80));
}

TEST(Serve, FilesAreServedByTheLookupRules) {
  ServeProcess serve;
  httplib::Client& client = serve.client();
  auto page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html");
  EXPECT_NE(page->body.find("<div id=\"root\"></div>"), std::string::npos);

  // None of these paths needs a file of its own: they all answer with the page and 200, so a
  // reload inside the front-end works. A command's path fetched with GET gives the page too,
  // because commands run by POST.
  for (const char* route : {"/index.html", "/graph", "/notes/3f2a-1b", "/reading/", "/index", "/ipc/list_documents"}) {
    auto result = client.Get(route);
    ASSERT_TRUE(result) << route;
    EXPECT_EQ(result->status, 200) << route;
    EXPECT_EQ(result->body, page->body) << route;
  }

  const std::string path = module_script_path(page->body);
  // A page without a module script gives an empty path and stops the test here, before that path
  // is requested.
  ASSERT_TRUE(path.starts_with("/assets/") && path.ends_with(".js")) << page->body;
  auto script = client.Get(path);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->get_header_value("Content-Type"), "text/javascript");
  // Unknown paths fall back to the page, so a status of 200 alone would not show that the script
  // was found.
  EXPECT_NE(script->body, page->body);
  const std::string name = path.substr(std::string_view("/assets/").size());
  char escaped[4];
  // Writes the name's first character as a percent escape: an `i` becomes %69, three characters
  // and the terminator, which fill the buffer. The cast keeps a negative char from being widened
  // into more than two digits.
  std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(name[0]));
  // Four spellings of one file: an escaped letter, an escaped slash, a trailing slash and a query.
  // The lookup must decode the path and drop the extras, or the page would come back in place of
  // the script.
  for (const std::string& same :
       {"/assets/" + std::string(escaped) + name.substr(1), "/assets%2F" + name, path + "/", path + "?v=1"}) {
    auto result = client.Get(same);
    ASSERT_TRUE(result) << same;
    EXPECT_EQ(result->body, script->body) << same;
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/javascript") << same;
  }
  EXPECT_FALSE(script->has_header("Content-Security-Policy"));
}

// The head announces exactly the body's length, so several of these can be joined into one write
// and still be told apart.
std::string call_request(const ServeProcess& serve, std::string_view name, std::string_view body) {
  return serve.call_head(name, body.size()) + std::string(body);
}

// For 3 this gives {"title":"Piped 3","templateId":""}. The number lets an answer be matched to
// its call.
std::string titled(int n) { return R"({"title":"Piped )" + std::to_string(n) + R"(","templateId":""})"; }

TEST(Serve, PipelinedCallsOnOneConnectionAreAllAnsweredInOrder) {
  ServeProcess serve;
  ASSERT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":{)"));
  LoopbackSocket socket(serve.port());
  std::string five;
  for (int n = 1; n <= 5; ++n) five += call_request(serve, "create_document", titled(n));
  ASSERT_TRUE(socket.send(five));  // one write
  const auto answers = socket.answers(5);
  ASSERT_EQ(answers.size(), 5u) << socket.received();
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(answers[n - 1].status, 200);
    EXPECT_EQ(answers[n - 1].headers.at("content-type"), "application/json");
    // The title is looked for in the answer at the same position as its call, so answers that are
    // complete but swapped fail.
    EXPECT_NE(answers[n - 1].body.find(R"("title":"Piped )" + std::to_string(n) + "\""), std::string::npos)
        << answers[n - 1].body;
  }

  // The connection stays open, and all five notes were stored.
  ASSERT_TRUE(socket.send(call_request(serve, "list_documents", "{}")));
  // The socket keeps what it has received, so the count includes the five earlier answers and the
  // list is the sixth, at index 5.
  const auto listed = socket.answers(6);
  ASSERT_EQ(listed.size(), 6u) << socket.received();
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NE(listed[5].body.find(R"("title":"Piped )" + std::to_string(n) + "\""), std::string::npos) << n;
  }
}

TEST(Serve, EveryCallIsAnsweredWithTheEnvelopeInValidUtf8) {
  ServeProcess serve;
  // The body is read as JSON whatever its content type says. In {not json the `n` at column 2 is
  // no key, and in --b the second dash at column 2 cannot continue a number. In the last two rows
  // an undecodable byte becomes one U+FFFD, so %ff%fe gives two.
  const struct {
    const char* name;
    std::string body;
    const char* content_type;
    const char* envelope;
  } cases[] = {
      {"profiles_bootstrap", "{not json", "application/json",
       R"({"err":"The arguments are not JSON: key must be a string at line 1 column 2"})"},
      {"profiles_bootstrap", "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b--\r\n",
       "multipart/form-data; boundary=b", R"({"err":"The arguments are not JSON: invalid number at line 1 column 2"})"},
      // Bytes that are no UTF-8 in the name are answered as U+FFFD.
      {"%ff%fe", "{}", "application/json", "{\"err\":\"Command \xEF\xBF\xBD\xEF\xBF\xBD not found\"}"},
      {"get%C3", "{}", "application/json", "{\"err\":\"Command get\xEF\xBF\xBD not found\"}"},
  };
  for (const auto& c : cases) {
    auto result = serve.post(c.name, c.body, c.content_type);
    ASSERT_TRUE(result) << c.name;
    // A failed command still answers 200; the failure is told by "err" in the envelope. Other
    // statuses are for requests that never reach a command.
    EXPECT_EQ(result->status, 200) << c.name << " " << c.content_type;
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json") << c.name;
    EXPECT_EQ(result->body, c.envelope) << c.name << " " << c.content_type;
    EXPECT_TRUE(text::is_valid_utf8(result->body)) << c.name;
  }
}

TEST(Serve, AnOversizedHeadIsRefusedWith431AndAnOversizedBodyWith413BeforeItIsRead) {
  ServeProcess serve;
  const std::string host = "Host: 127.0.0.1:" + std::to_string(serve.port()) + "\r\n";
  // The filler alone is one byte over the limit. The requests built from it never reach the blank
  // line that ends a head, so the refusal cannot wait for that.
  const std::string endless(shell::kMaxHeadBytes + 1, 'a');
  std::string many_lines;
  while (many_lines.size() <= shell::kMaxHeadBytes) many_lines += "X-Line: a\r\n";
  // The repeated line is only 11 bytes long, so the third case is refused for the sum of its lines
  // and not for the length of one.
  const struct {
    const char* what;
    std::string request;
    int status;
  } cases[] = {
      {"a request line that never ends", "GET /" + endless, 431},
      {"a header that never ends", "POST /ipc/list_documents HTTP/1.1\r\n" + host + "X-Filler: " + endless, 431},
      {"too many header lines", "GET / HTTP/1.1\r\n" + host + many_lines + "\r\n", 431},
      // Only the head is sent: the answer must come before any body byte.
      {"a body over the limit", serve.call_head("list_documents", shell::kMaxBodyBytes + 1), 413},
  };
  for (const auto& c : cases) {
    LoopbackSocket socket(serve.port());
    // The result is not checked, because the server may refuse and close while the rest of the
    // request is still being sent.
    socket.send(c.request);
    const auto answers = socket.answers(1);
    ASSERT_EQ(answers.size(), 1u) << c.what << ": " << socket.received();
    EXPECT_EQ(answers[0].status, c.status) << c.what;
    EXPECT_TRUE(socket.closed_by_peer()) << c.what;
  }
  EXPECT_EQ(serve.call("profiles_bootstrap"), R"({"ok":{"first_run":true,"profile_count":1}})");
}

TEST(Serve, RequestsAreFramedByTheirLengthAndTheConnectionKeptAsAsked) {
  ServeProcess serve;
  const std::string host = "Host: 127.0.0.1:" + std::to_string(serve.port()) + "\r\n";
  const std::string call = call_request(serve, "profiles_bootstrap", "{}");
  const std::string bootstrap = R"({"ok":{"first_run":true,"profile_count":1}})";
  // Several rows add a valid call after the request under test. Where the connection must close,
  // that call has to stay unanswered: a refused body is left unread, and its bytes must not be
  // taken for the next request. A DELETE without a body leaves nothing behind, so there the call
  // is answered.
  const struct {
    const char* what;
    std::string request;
    std::vector<int> statuses;
    bool closed;  // by the server, after the last answer
  } cases[] = {
      {"two calls and a page, kept alive", call + call + "GET / HTTP/1.1\r\n" + host + "\r\n", {200, 200, 200}, false},
      {"HTTP/1.0 ends after its answer", "GET / HTTP/1.0\r\n\r\n", {200}, true},
      {"HTTP/1.0 kept alive when asked", "GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n" + call, {200, 200}, false},
      {"Connection: close", "GET / HTTP/1.1\r\n" + host + "Connection: close\r\n\r\n" + call, {200}, true},
      {"a refusal without a body keeps the connection",
       "DELETE / HTTP/1.1\r\n" + host + "\r\n" + call,
       {405, 200},
       false},
      {"a refusal of a body ends it",
       "POST /other HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n{}" + call,
       {404},
       true},
      {"lengths that disagree",
       "POST /ipc/x HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}",
       {400},
       true},
      {"a chunked body", "POST /ipc/x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", {501}, true},
      // Refused from the head alone: the body that would follow is never read.
      {"a GET with a body", "GET / HTTP/1.1\r\n" + host + "Content-Length: 536870912\r\n\r\n", {400}, true},
      {"a HEAD with a body", "HEAD / HTTP/1.1\r\n" + host + "Content-Length: 1\r\n\r\n", {400}, true},
      {"a GET with an empty body", "GET / HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n" + call, {200, 200}, false},
      {"no request line", "GET /\r\n\r\n", {400}, true},
  };
  for (const auto& c : cases) {
    LoopbackSocket socket(serve.port());
    ASSERT_TRUE(socket.send(c.request)) << c.what;
    const auto answers = socket.answers(c.statuses.size());
    std::vector<int> statuses;
    for (const auto& a : answers) statuses.push_back(a.status);
    EXPECT_EQ(statuses, c.statuses) << c.what << ": " << socket.received();
    // Only a command's answer is compared with the envelope; a page has another content type. The
    // status is tested first because `at` throws when the header is absent.
    if (!answers.empty() && answers[0].status == 200 && answers[0].headers.at("content-type") == "application/json") {
      EXPECT_EQ(answers[0].body, bootstrap) << c.what;
    }
    if (c.closed) {
      EXPECT_TRUE(socket.closed_by_peer()) << c.what;
      EXPECT_EQ(socket.received().size(),
                [&] {
                  // The length that parse_answers reports through `used` must equal the number of
                  // bytes received, so a stray tail after the answers fails.
                  std::size_t used = 0;
                  testing_support::parse_answers(socket.received(), &used);
                  return used;
                }())
          << c.what << ": nothing after the last answer";
    } else {
      // One more call shows that the connection is still usable. After three expected answers, for
      // example, the wait is for four, since the earlier ones are counted again.
      ASSERT_TRUE(socket.send(call)) << c.what;
      EXPECT_EQ(socket.answers(c.statuses.size() + 1).size(), c.statuses.size() + 1) << c.what << ": still open";
    }
  }

  // A page asked for its head only: its length and no body; the next answer follows at once.
  auto page = serve.client().Get("/");
  ASSERT_TRUE(page);
  LoopbackSocket socket(serve.port());
  ASSERT_TRUE(socket.send("HEAD / HTTP/1.1\r\n" + host + "\r\n" + call));
  // The raw text is searched here because the answer to HEAD names a length with no body after it.
  // Read without knowing the request, the next answer would be taken for that body.
  ASSERT_TRUE(socket.received_text(bootstrap)) << socket.received();
  const std::string& both = socket.received();
  // Four characters past the find is just behind the blank line. The second answer has to start
  // exactly there, which shows that no body was sent.
  const auto head_end = both.find("\r\n\r\n") + 4;
  EXPECT_NE(both.substr(0, head_end).find("Content-Length: " + std::to_string(page->body.size()) + "\r\n"),
            std::string::npos)
      << both;
  EXPECT_TRUE(both.substr(head_end).starts_with("HTTP/1.1 200 OK\r\n")) << both;

  // A client that waits for leave to send its body gets it, then the answer.
  LoopbackSocket waiting(serve.port());
  const std::string head = serve.call_head("profiles_bootstrap", 2);
  // The head ends in a blank line. Its last two characters are cut off so that the Expect header
  // can be added, and the blank line is then put back.
  ASSERT_TRUE(waiting.send(head.substr(0, head.size() - 2) + "Expect: 100-continue\r\n\r\n"));
  const auto leave = waiting.answers(1);
  ASSERT_EQ(leave.size(), 1u) << waiting.received();
  EXPECT_EQ(leave[0].status, 100);
  ASSERT_TRUE(waiting.send("{}"));
  // The interim answer 100 counts as the first, so the call's own answer is the second.
  const auto answered = waiting.answers(2);
  ASSERT_EQ(answered.size(), 2u) << waiting.received();
  EXPECT_EQ(answered[1].body, bootstrap);
}

// Sends one byte at a time, a few each second, until the server closes the
// connection or the wait's deadline passes; true when the server closed it.
bool trickle_until_closed(LoopbackSocket& socket, std::string_view start) {
  if (!socket.send(start)) return true;
  // The bound makes a server that never closes give false, where the loop would otherwise run for
  // ever.
  const auto deadline = std::chrono::steady_clock::now() + testing_support::kDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    if (!socket.send("a")) return !socket.open() || socket.closed_by_peer();
    if (!socket.pump(std::chrono::milliseconds(50))) return true;
  }
  return false;
}

TEST(Serve, ARequestThatTricklesIsCutOffAtItsDeadline) {
  TempDir home;
  auto env = testing_support::serve_environment(home.path());
  // The short deadline is set for this program only, through its environment, so the test need not
  // wait for the normal one.
  env[shell::kTestRequestDeadlineVariable] = "300";
  ServeProcess serve(home.path(), env);
  // Bytes keep arriving in both cases, so a limit on silence would not end them; the deadline has
  // to cover the request as a whole. The second case announces 1000 bytes of body and sends them
  // singly.
  const struct {
    const char* what;
    std::string start;
  } cases[] = {
      {"its head", "POST /ipc/profiles_bootstrap HTTP/1.1\r\nX-Slow: "},
      {"its body", serve.call_head("profiles_bootstrap", 1000)},
  };
  for (const auto& c : cases) {
    LoopbackSocket socket(serve.port());
    EXPECT_TRUE(trickle_until_closed(socket, c.start)) << c.what;
    // The connection is already closed, so what was gathered while trickling is parsed as it
    // stands, without a further wait.
    const auto answers = testing_support::parse_answers(socket.received());
    ASSERT_EQ(answers.size(), 1u) << c.what << ": " << socket.received();
    EXPECT_EQ(answers[0].status, 408) << c.what;
  }
  // A call sent whole is not hurried by the short deadline.
  EXPECT_EQ(serve.call("profiles_bootstrap"), R"({"ok":{"first_run":true,"profile_count":1}})");
}

TEST(Serve, ACallIsAnsweredWhileStrangersTrickleOrSitIdle) {
  ServeProcess serve;
  std::vector<std::unique_ptr<LoopbackSocket>> idle;
  // These 640 connections send nothing and the 64 below never finish a head. A server that tied up
  // a worker for each connection would have to spend 704 on them before it came to the real call.
  for (int i = 0; i < 640; ++i) idle.push_back(std::make_unique<LoopbackSocket>(serve.port()));
  std::vector<std::unique_ptr<LoopbackSocket>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<LoopbackSocket>(serve.port()));
    slow.back()->send("POST /ipc/profiles_bootstrap HTTP/1.1\r\nX-Slow: ");
  }
  std::mutex mutex;
  std::condition_variable stop;
  bool stopping = false;
  // From here until the join the thread uses `slow`, the mutex and the flag by reference, so they
  // must outlive it and the main thread leaves the sockets alone.
  std::thread trickler([&] {
    std::unique_lock lock(mutex);
    // A byte from each slow client, ten times a second, until the call is in.
    while (!stop.wait_for(lock, std::chrono::milliseconds(100), [&] { return stopping; })) {
      for (auto& socket : slow) socket->send("a");
    }
  });

  // The call goes out on a new connection, opened after the strangers hold theirs. Its time limits
  // turn a server that never answers into a failed result in place of a hang.
  httplib::Client client("127.0.0.1", serve.port());
  client.set_connection_timeout(testing_support::kDeadline);
  client.set_read_timeout(testing_support::kDeadline);
  auto result = client.Post("/ipc/profiles_bootstrap", {{"X-Ostravellium-Key", serve.key()}}, "{}", "application/json");
  {
    // The flag changes under the mutex, so the change cannot fall between the thread's look at the
    // flag and its going to sleep, where the notification would be missed.
    std::lock_guard guard(mutex);
    stopping = true;
  }
  stop.notify_one();
  // The join has to come before the assertion: a fatal failure returns from the test, and
  // destroying a thread that was not joined ends the whole test program.
  trickler.join();
  ASSERT_TRUE(result) << "no answer while strangers held connections";
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body, R"({"ok":{"first_run":true,"profile_count":1}})");
}

}  // namespace
