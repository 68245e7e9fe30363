// The write-ahead log is copied into the file by the user's connection once
// a commit leaves it long, and by the copier instead while one runs: there
// the user's commits copy nothing, and the copier copies after each commit
// it is told of and once more when it ends.
#include "database/core/background_checkpoints.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace db {
namespace {

using testing_support::FreshDatabase;
using testing_support::run_sql;

// About 5 MB written in one commit: well past the log's length at which the
// user's connection copies it.
void write_a_long_log(Database& database) {
  run_sql(database, "CREATE TABLE IF NOT EXISTS filler (bytes BLOB)");
  run_sql(database,
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
          "INSERT INTO filler (bytes) SELECT randomblob(5000) FROM n");
}

std::uintmax_t file_size(const FreshDatabase& f) {
  return std::filesystem::file_size(f.dir.path() / "ostravellium.db");
}

TEST(LogCopying, TheUserCommitCopiesALongLogUnlessACopierRuns) {
  {
    FreshDatabase f;
    const std::uintmax_t before = file_size(f);
    write_a_long_log(*f.db);
    EXPECT_GT(file_size(f), before + 4'000'000) << "copied by the user's commit";
  }
  {
    FreshDatabase f;
    const std::uintmax_t before = file_size(f);
    {
      LogCopier copier((f.dir.path() / "ostravellium.db").string());
      write_a_long_log(*f.db);
      EXPECT_LT(file_size(f), before + 1'000'000) << "left to the copier";
    }
    EXPECT_GT(file_size(f), before + 4'000'000) << "copied by the copier as it ended";
    EXPECT_FALSE(checkpoints_left_to_background());
  }
}

}  // namespace
}  // namespace db
