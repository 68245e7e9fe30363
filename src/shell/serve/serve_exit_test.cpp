// A clean stop of the loopback shell (SIGTERM, SIGINT) folds the write-ahead
// log into the database file and closes it: a copy of "ostravellium.db"
// alone, made after the program ended, holds the last note written, and no
// log is left beside the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "database/database.h"
#include "testing/serve_process.h"
#include "testing/sql.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace {

using testing_support::ServeProcess;
using testing_support::TempDir;

TEST(ServeExit, AfterACleanStopTheDatabaseFileAloneHoldsTheLastNote) {
  const struct {
    int signal;
    const char* name;
  } stops[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
  for (const auto& stop : stops) {
    ServeProcess serve;
    ASSERT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":)")) << stop.name;
    const std::string title = std::string("Written before ") + stop.name;
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(serve.call("create_document", R"({"title":"Earlier )" + std::to_string(i) + R"(","templateId":""})")
                      .starts_with(R"({"ok":)"));
    }
    ASSERT_TRUE(
        serve.call("create_document", R"({"title":")" + title + R"(","templateId":""})").starts_with(R"({"ok":)"))
        << stop.name;

    ASSERT_EQ(kill(serve.pid(), stop.signal), 0);
    // Seen ended, and left for `stop` to reap (its SIGTERM then finds it gone).
    ASSERT_TRUE(testing_support::eventually(std::string("the program to end on ") + stop.name, [&] {
      siginfo_t info{};
      return waitid(P_PID, static_cast<id_t>(serve.pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
    }));
    EXPECT_EQ(serve.stop(), 0) << stop.name;

    const auto file = serve.data_dir() / "ostravellium.db";
    std::error_code error;
    const auto log_size = std::filesystem::file_size(file.string() + "-wal", error);
    EXPECT_TRUE(error || log_size == 0) << stop.name << ": the log still holds " << log_size << " bytes";

    TempDir copy;
    std::filesystem::copy_file(file, copy.path() / "ostravellium.db");
    auto database = db::Database::open(copy.path());
    ASSERT_TRUE(database) << stop.name << ": " << database.error().message;
    EXPECT_EQ(testing_support::count(**database, "SELECT count(*) FROM documents WHERE title = ?1", {title}), 1)
        << stop.name << ": the copy of the database file lacks the last note";
    EXPECT_EQ(testing_support::count(**database, "SELECT count(*) FROM documents WHERE title LIKE 'Earlier %'"), 20)
        << stop.name;
    EXPECT_EQ(testing_support::texts(**database, "PRAGMA integrity_check"), std::vector<std::string>{"ok"})
        << stop.name;
  }
}

}  // namespace
