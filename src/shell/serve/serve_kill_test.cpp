// The loopback shell killed with SIGKILL in the middle of a stream of writes,
// round after round on the same data folder: every write it answered is in
// the file afterwards, the file passes SQLite's integrity check, and the
// program starts on it again. OSTRAVELLIUM_KILL_ROUNDS sets the rounds
// (12 by default; more for a longer proof).
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "database/database.h"
#include "json/reader.h"
#include "testing/serve_process.h"
#include "testing/sql.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace {

using testing_support::ServeProcess;
using testing_support::TempDir;

int kill_rounds() {
  const char* text = std::getenv("OSTRAVELLIUM_KILL_ROUNDS");
  const int rounds = text ? std::atoi(text) : 0;
  return rounds > 0 ? rounds : 12;
}

// The id in an answer {"ok":{"id":...}}; empty for anything else.
std::string answered_id(const std::string& body) {
  auto envelope = json::parse(body);
  const json::Value* ok = envelope ? envelope->find("ok") : nullptr;
  const json::Value* id = ok ? ok->find("id") : nullptr;
  return id && id->is_string() ? id->as_string() : std::string();
}

// Checks the file as the killed program left it, before anything else opens it.
void expect_sound_file(const ServeProcess& serve, const std::vector<std::string>& answered, int round) {
  auto database = db::Database::open(serve.data_dir());
  ASSERT_TRUE(database) << "round " << round;
  EXPECT_EQ(testing_support::texts(**database, "PRAGMA integrity_check"), std::vector<std::string>{"ok"})
      << "round " << round;
  for (const auto& id : answered) {
    EXPECT_EQ(testing_support::count(**database, "SELECT count(*) FROM documents WHERE id = ?1", {id}), 1)
        << "round " << round << ": the answered note " << id << " is gone";
  }
}

TEST(ServeKilled, EveryAnsweredWriteSurvivesSigkillAndTheFileStaysWhole) {
  TempDir home;
  std::vector<std::string> answered;  // every note the program said it created, over all rounds
  const int rounds = kill_rounds();
  for (int round = 0; round < rounds; ++round) {
    ServeProcess serve(home.path());
    ASSERT_TRUE(serve.sign_in_as_admin().starts_with(R"({"ok":)")) << "round " << round;
    // The restarted program shows every note answered before.
    const std::string listed = serve.call("list_documents");
    for (const auto& id : answered) ASSERT_NE(listed.find(id), std::string::npos) << "round " << round << " " << id;

    std::mutex lock;
    std::atomic<int> answered_this_round = 0;
    std::atomic<bool> writer_stopped = false;
    std::thread writer([&] {
      struct Stopped {
        std::atomic<bool>& flag;
        ~Stopped() { flag = true; }
      } stopped{writer_stopped};
      for (int i = 0;; ++i) {
        const std::string title = "Kill " + std::to_string(round) + "-" + std::to_string(i);
        auto result = serve.post("create_document", R"({"title":")" + title + R"(","templateId":""})");
        if (!result || result->status != 200) return;  // the program is gone
        const std::string id = answered_id(result->body);
        if (id.empty()) {
          ADD_FAILURE() << "round " << round << ": " << result->body;
          return;
        }
        std::lock_guard guard(lock);
        answered.push_back(id);
        ++answered_this_round;
      }
    });
    // The kill falls at a different point of the stream each round.
    const int before_kill = 1 + (round * 7) % 23;
    EXPECT_TRUE(testing_support::eventually("answered writes before the kill", [&] {
      return answered_this_round.load() >= before_kill || writer_stopped;
    }));
    EXPECT_FALSE(writer_stopped) << "round " << round << ": the writes stopped before the kill";
    kill(serve.pid(), SIGKILL);
    writer.join();
    EXPECT_EQ(serve.stop(), -1) << "round " << round << ": the program was not ended by the kill";  // reaped here
    expect_sound_file(serve, answered, round);
  }
  EXPECT_GE(answered.size(), static_cast<std::size_t>(rounds));
}

}  // namespace
