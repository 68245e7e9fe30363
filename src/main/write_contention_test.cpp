// The commands that change a note in several steps (duplicate, split,
// merge, version restore, bulk tagging, moving and trashing), each run a
// hundred times through the dispatcher while another connection to the same
// file commits in a loop, as the text index's background work or another
// program does: every call succeeds. A transaction that read first and wrote
// later would fail at once with "database is locked" whenever the other
// connection committed in between.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "testing/command_test_fixture.h"

namespace app {
namespace {

// A second connection to the data folder's file that commits a small write
// again and again until it is destroyed, waiting for the lock as any writer.
class CommittingNeighbour {
 public:
  explicit CommittingNeighbour(const std::filesystem::path& dir) {
    EXPECT_EQ(sqlite3_open((dir / "ostravellium.db").string().c_str(), &handle_), SQLITE_OK);
    sqlite3_busy_timeout(handle_, 5000);
    EXPECT_EQ(
        sqlite3_exec(handle_, "CREATE TABLE IF NOT EXISTS neighbour_writes (n INTEGER)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    thread_ = std::thread([this] {
      while (!stopping_) {
        if (sqlite3_exec(handle_, "INSERT INTO neighbour_writes (n) VALUES (1)", nullptr, nullptr, nullptr) ==
            SQLITE_OK) {
          ++commits_;
        }
        std::this_thread::yield();  // the file free for a moment, as a background writer leaves it between commits
      }
    });
  }
  ~CommittingNeighbour() {
    stopping_ = true;
    thread_.join();
    sqlite3_close(handle_);
  }
  int commits() const { return commits_; }

 private:
  sqlite3* handle_ = nullptr;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> commits_ = 0;
  std::thread thread_;
};

class WritesUnderContention : public CommandTest {
 protected:
  // A note with `count` text blocks; the ids of its blocks in order.
  std::vector<std::string> add_blocks(const std::string& note, int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
      const json::Value block =
          ok("create_block", R"({"documentId":")" + note + R"(","blockType":"text","content":"line )" +
                                 std::to_string(i) + R"(","position":)" + std::to_string(i) + "}");
      ids.push_back(text_of(block, "id"));
    }
    return ids;
  }

  static std::string id_list(const std::vector<std::string>& ids) {
    std::string out = "[";
    for (const auto& id : ids) out += (out.size() > 1 ? ",\"" : "\"") + id + "\"";
    return out + "]";
  }
};

TEST_F(WritesUnderContention, EveryMultiStepCommandSucceedsWhileAnotherConnectionCommits) {
  constexpr int kRuns = 100;
  const std::string plan = new_note("Plan");
  add_blocks(plan, 3);
  const std::string long_note = new_note("Long");
  const std::vector<std::string> long_blocks = add_blocks(long_note, kRuns + 1);
  const std::string target = new_note("Target");
  add_blocks(target, 1);
  const std::string version = text_of(ok("snapshot_document", id_args("id", plan)), "id");
  ASSERT_FALSE(version.empty());
  std::vector<std::string> tagged;
  for (int i = 0; i < 20; ++i) tagged.push_back(new_note("Tagged " + std::to_string(i)));
  const std::string folder = text_of(ok("create_folder", R"({"name":"Moved"})"), "id");

  struct Case {
    std::string name;
    // The arguments of run `i`; made just before that run.
    std::function<std::string(int)> args;
  };
  const std::vector<Case> cases = {
      {"duplicate_document", [&](int) { return id_args("id", plan); }},
      // Each split takes the last block left of the long note.
      {"split_document",
       [&](int i) {
         return R"({"id":")" + long_note + R"(","blockId":")" + long_blocks[long_blocks.size() - 1 - i] + R"("})";
       }},
      {"merge_documents",
       [&](int i) {
         const std::string source = new_note("Source " + std::to_string(i));
         add_blocks(source, 2);
         return R"({"sourceId":")" + source + R"(","targetId":")" + target + R"("})";
       }},
      // Each restore keeps the note as it was as a version, and old versions
      // are let go: the newest is restored.
      {"restore_document_version",
       [&](int) {
         const json::Value versions = ok("list_document_versions", id_args("documentId", plan));
         return id_args("id", versions.as_array().empty() ? version : text_of(versions.as_array()[0], "id"));
       }},
      {"bulk_tag_documents",
       [&](int i) {
         return R"({"ids":)" + id_list(tagged) + R"(,"tag":"busy","add":)" + (i % 2 ? "false" : "true") + "}";
       }},
      {"bulk_move_documents",
       [&](int i) {
         return R"({"ids":)" + id_list(tagged) + R"(,"folderId":)" +
                (i % 2 ? std::string("null") : "\"" + folder + "\"") + "}";
       }},
      {"bulk_trash_documents",
       [&](int i) { return R"({"ids":)" + id_list({new_note("Trashed " + std::to_string(i))}) + "}"; }},
  };

  for (const Case& c : cases) {
    std::vector<std::string> failures;
    {
      CommittingNeighbour neighbour(dir_.path());
      ASSERT_TRUE(testing_support::eventually("the neighbour's first commit", [&] { return neighbour.commits() > 0; }));
      for (int i = 0; i < kRuns; ++i) {
        const std::string args = c.args(i);
        const std::string envelope = call(c.name, args);
        if (!envelope.starts_with(R"({"ok":)")) failures.push_back("run " + std::to_string(i) + ": " + envelope);
      }
    }
    EXPECT_TRUE(failures.empty()) << c.name << " failed " << failures.size() << " of " << kRuns
                                  << " runs; the first: " << failures.front();
  }
}

}  // namespace
}  // namespace app
