// A rename that a thousand notes link to, in a process killed with SIGKILL at
// moments spread over the rename's time, round after round on one file:
// after every kill the file holds the old title with every link spelling it,
// or the new title with every link spelling that, and the stored links are
// exactly those a rebuild of every note derives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "database/database.h"
#include "database/document_update.h"
#include "database/links.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace db {
namespace {

using namespace std::chrono_literals;
using testing_support::count;
using testing_support::texts;

constexpr int kLinkingNotes = 1000;
constexpr int kKillsDuringRename = 30;
constexpr int kMostRounds = 150;
constexpr const char* kTitles[] = {"Travel plan", "Road map"};
constexpr const char* kTarget = "target";

// The renamed note and the notes that link to it by title, each with one
// block, the links as a rebuild makes them.
void write_vault(const std::filesystem::path& dir) {
  auto database = testing_support::open_database(dir);
  testing_support::run_sql(*database,
                           "BEGIN;"
                           "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('target', "
                           "'Travel plan', '2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00');"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                           "INSERT INTO documents (id, title, created_at, updated_at) SELECT 'note-' || i, "
                           "'Note ' || i, '2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00' FROM n;"
                           "INSERT INTO blocks (id, document_id, block_type, content, position) SELECT 'block-' || "
                           "substr(id, 6), id, 'text', 'On the way: see [[Travel plan]] and the bags.', 0 FROM "
                           "documents WHERE id LIKE 'note-%';"
                           "COMMIT");
  ASSERT_EQ(count(*database, "SELECT count(*) FROM documents WHERE id LIKE 'note-%'"), kLinkingNotes);
  for (const std::string& id : texts(*database, "SELECT id FROM documents")) {
    ASSERT_TRUE(rebuild_document_links(*database, id)) << id;
  }
}

struct LinkState {
  std::vector<std::string> links;  // source>target
  std::vector<std::string> keys;   // source|name|target
  bool operator==(const LinkState&) const = default;
};

constexpr const char* kLinkRows = "SELECT source_document_id || '>' || target_document_id FROM links ORDER BY 1";
constexpr const char* kKeyRows =
    "SELECT source_document_id || '|' || link_key || '|' || ifnull(target_document_id, '-') "
    "FROM wiki_link_keys ORDER BY 1";

LinkState link_state(Database& database) { return {texts(database, kLinkRows), texts(database, kKeyRows)}; }

// What a rebuild of every note derives, read inside the rebuild's own
// transaction, which is then rolled back: the file stays as the kill left it.
LinkState rebuilt_link_state(Database& database) {
  const std::vector<std::string> ids = texts(database, "SELECT id FROM documents");
  LinkState state;
  database.locked([&](Connection& conn) {
    auto transaction = Transaction::begin_immediate(conn);
    ASSERT_TRUE(transaction);
    for (const std::string& id : ids) {
      auto rebuilt = rebuild_links_in_transaction(conn, id);
      ASSERT_TRUE(rebuilt) << rebuilt.error();
    }
    const auto read = [&](std::string_view sql) {
      auto rows = conn.query(sql, {}, [](const Row& row) { return row.text(0); });
      EXPECT_TRUE(rows);
      return rows ? *rows : std::vector<std::string>{};
    };
    state = {read(kLinkRows), read(kKeyRows)};
  });
  return state;
}

// The title the file holds after the kill; fails the test unless the note
// and every link are all of the old title or all of the new one, and the
// links are a rebuild's.
std::string expect_whole_rename(const std::filesystem::path& dir, int round) {
  auto database = testing_support::open_database(dir);
  EXPECT_EQ(texts(*database, "PRAGMA integrity_check"), std::vector<std::string>{"ok"}) << "round " << round;
  const std::vector<std::string> title = texts(*database, "SELECT title FROM documents WHERE id = ?1", {kTarget});
  if (title.size() != 1) {
    ADD_FAILURE() << "round " << round << ": the renamed note is gone";
    return kTitles[0];
  }
  const auto spelling = [&](const char* name) {
    return count(*database, "SELECT count(*) FROM blocks WHERE instr(content, ?1) > 0",
                 {"[[" + std::string(name) + "]]"});
  };
  const std::string other = title[0] == kTitles[0] ? kTitles[1] : kTitles[0];
  EXPECT_EQ(spelling(title[0].c_str()), kLinkingNotes) << "round " << round << ": the title is " << title[0];
  EXPECT_EQ(spelling(other.c_str()), 0) << "round " << round << ": the title is " << title[0];
  EXPECT_EQ(count(*database, "SELECT count(*) FROM links WHERE target_document_id = ?1", {kTarget}), kLinkingNotes)
      << "round " << round;
  const LinkState stored = link_state(*database);
  EXPECT_TRUE(stored == rebuilt_link_state(*database)) << "round " << round << ": the links are not a rebuild's";
  return title[0];
}

// A process that opens the file, says so with a byte, renames the note to
// `to`, and says so with another byte.
pid_t start_rename(const std::filesystem::path& dir, const std::string& to, int& said) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_ends[0]);
    auto database = Database::open(dir);
    if (!database) _exit(2);
    if (write(pipe_ends[1], "r", 1) != 1) _exit(3);
    DocumentUpdate update;
    update.title = to;
    if (!apply_document_update(**database, kTarget, update)) _exit(4);
    if (write(pipe_ends[1], "d", 1) != 1) _exit(5);
    _exit(0);
  }
  close(pipe_ends[1]);
  said = pipe_ends[0];
  return pid;
}

// The next byte the process says, waiting at most `limit`; none.
std::optional<char> next_said(int fd, std::chrono::milliseconds limit) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(limit.count())) != 1) return std::nullopt;
  char c = 0;
  if (read(fd, &c, 1) != 1) return std::nullopt;
  return c;
}

TEST(RenameKilled, EveryKillLeavesTheTitleAndItsLinksAllOldOrAllNew) {
  testing_support::TempDir dir;
  write_vault(dir.path());
  std::string title = kTitles[0];

  // One whole rename first, for its time.
  std::chrono::nanoseconds rename_time{};
  {
    int said = -1;
    const pid_t pid = start_rename(dir.path(), kTitles[1], said);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(next_said(said, testing_support::kDeadline), 'r');
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(next_said(said, testing_support::kDeadline), 'd');
    rename_time = std::chrono::steady_clock::now() - started;
    close(said);
    const auto status = testing_support::wait_for_child(pid);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    title = expect_whole_rename(dir.path(), 0);
    ASSERT_EQ(title, kTitles[1]);
  }

  int during = 0, found_old = 0, found_new = 0, after = 0;
  for (int round = 1; during < kKillsDuringRename && round <= kMostRounds; ++round) {
    const std::string to = title == kTitles[0] ? kTitles[1] : kTitles[0];
    int said = -1;
    const pid_t pid = start_rename(dir.path(), to, said);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(next_said(said, testing_support::kDeadline), 'r') << "round " << round;
    // The kill falls at another share of the rename's time each round, a
    // few of them just past its end.
    const auto started = std::chrono::steady_clock::now();
    const double share = ((round * 7) % 37 + 0.5) / 32;
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::nanoseconds>(rename_time * share));
    kill(pid, SIGKILL);
    const auto status = testing_support::wait_for_child(pid);
    ASSERT_TRUE(status) << "round " << round;
    const bool finished = next_said(said, 0ms) == 'd';
    close(said);
    if (finished) {
      // The rename was quicker than the last one: the next kills come sooner.
      ++after;
      rename_time = std::chrono::steady_clock::now() - started;
    } else {
      ++during;
      EXPECT_TRUE(WIFSIGNALED(*status)) << "round " << round;
    }
    const std::string found = expect_whole_rename(dir.path(), round);
    if (!finished) ++(found == title ? found_old : found_new);
    if (finished) {
      EXPECT_EQ(found, to) << "round " << round << ": an answered rename was lost";
    }
    title = found;
    if (HasFailure()) break;
  }
  std::printf("kills during the rename: %d (all old: %d, all new: %d); after it: %d; a rename of %d links: %.1f ms\n",
              during, found_old, found_new, after, kLinkingNotes,
              std::chrono::duration<double, std::milli>(rename_time).count());
  EXPECT_GE(during, kKillsDuringRename);
}

}  // namespace
}  // namespace db
