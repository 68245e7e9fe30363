/*
 * Checks that stalled work never holds up new work, and that a blocking job's exception comes back
 * as an error text. The first test fills each pool with jobs held at a Gate and submits one more.
 * The last does the same through the dispatcher: a fake model server keeps the summaries
 * unanswered while a sign-in and a password change go through, then goes away so that each summary
 * ends with an error.
 */
#include "main/task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "json/writer.h"
#include "testing/command_test_fixture.h"
#include "testing/fake_model_server.h"
#include "testing/waiting.h"

namespace app {
namespace {

using testing_support::eventually;

// Jobs that wait until the test lets them go, as calls to a server that does
// not answer do.
class Gate {
 public:
  // The count goes up under the mutex before the sleep and down only once the gate is open, so
  // waiting() tells how many jobs are held inside at that moment.
  void wait() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    open_signal_.wait(lock, [&] { return open_; });
    --waiting_;
  }
  int waiting() {
    std::lock_guard lock(mutex_);
    return waiting_;
  }
  void open() {
    {
      std::lock_guard lock(mutex_);
      // Never set back, so a job that arrives after the opening passes straight through.
      open_ = true;
    }
    open_signal_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_signal_;
  int waiting_ = 0;
  bool open_ = false;
};

TEST(TaskRuntime, AJobStartsAtOnceWhileHundredsOfOthersWait) {
  for (ThreadPool* pool : {&task_pool(), &blocking_pool()}) {
    // Shared with the jobs, which still hold it for a moment after leaving it.
    auto gate = std::make_shared<Gate>();
    constexpr int kStalled = 600;
    // No job here ends before the gate opens, so the pool can serve them all only with 600 threads
    // at once; a capped pool would never reach the count awaited below.
    for (int i = 0; i < kStalled; ++i) pool->submit([gate] { gate->wait(); });
    EXPECT_TRUE(eventually("every stalled job running", [&] { return gate->waiting() == kStalled; }));
    // Shared with the job, since a failed EXPECT lets the loop go on and the job may then run
    // after this scope has ended.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    pool->submit([ran] { *ran = true; });
    EXPECT_TRUE(eventually("the job after them", [&] { return ran->load(); }));
    gate->open();
    EXPECT_TRUE(eventually("the stalled jobs released", [&] { return gate->waiting() == 0; }));
  }
}

TEST(TaskRuntime, AThrowingBlockingJobAnswersTheJoinFailureText) {
  auto ran = run_blocking("The voice install failed: ", []() -> int { throw std::runtime_error("boom"); });
  ASSERT_FALSE(ran);
  // The task number comes from a counter shared by the whole process, so only the text on either
  // side of it is fixed.
  EXPECT_TRUE(ran.error().starts_with("The voice install failed: task ")) << ran.error();
  EXPECT_TRUE(ran.error().ends_with(" panicked with message \"boom\"")) << ran.error();
  auto fine = run_blocking("unused: ", [] { return 7; });
  EXPECT_EQ(fine, 7);
}

// The real dispatcher, with a model server that takes every chat and never
// answers until it is stopped.
class StalledModelCalls : public CommandTest {
 protected:
  StalledModelCalls() {
    server_->on_chat(
        [](const testing_support::ReceivedRequest&) { return testing_support::CannedReply{.never_answer = true}; });
    std::string args = "{\"baseUrl\":";
    json::write_string(args, server_->base_url());
    EXPECT_EQ(call("set_agent_settings", args + ",\"model\":\"llama3\"}"), R"({"ok":null})");
  }

  // Optional, so that the test can destroy the server midway and so release the stalled calls.
  std::optional<testing_support::FakeModelServer> server_{std::in_place};
};

TEST_F(StalledModelCalls, SignInAndPasswordChangesAnswerWhile200SummariesWait) {
  const std::string note = new_note("Waiting");
  ok("create_block", R"({"documentId":")" + note + R"(","blockType":"text","content":"Text to sum up.","position":1})");
  constexpr std::size_t kStalled = 200;
  std::vector<std::future<Answer>> summaries;
  for (std::size_t i = 0; i < kStalled; ++i) {
    auto promise = std::make_shared<std::promise<Answer>>();
    summaries.push_back(promise->get_future());
    handle_invoke(state_, CommandCall{"summarize_document", testing_support::parsed(id_args("id", note)),
                                      Responder([promise](Answer a) { promise->set_value(std::move(a)); })});
  }
  // Every one of them is in flight at the server: none waits for another.
  EXPECT_TRUE(eventually("every summary's request at the model server",
                         [&] { return server_->requests_to("/v1/chat/completions").size() == kStalled; }));

  const auto start = std::chrono::steady_clock::now();
  const json::Value signed_in = ok("profile_login", R"({"username":"admin","password":"Fixture-Admin-Pass-1"})");
  EXPECT_EQ(text_of(signed_in, "username"), "admin");
  ok("profile_change_password", R"({"currentPassword":"Fixture-Admin-Pass-1","newPassword":"Another-Admin-Pass-2"})");
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // The time is only recorded; what the test demands is that the summaries are still unanswered
  // afterwards.
  RecordProperty("sign_in_and_password_change_ms", static_cast<int>(took.count()));
  for (auto& summary : summaries) {
    // A wait of zero seconds only polls. The get() in the message runs only on failure, when the
    // answer is already there, so it cannot block.
    ASSERT_EQ(summary.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "a summary answered early: " << summary.get().envelope();
  }

  // The server goes away: every stalled call ends with its failure.
  server_.reset();
  for (auto& summary : summaries) {
    ASSERT_EQ(summary.wait_for(testing_support::kDeadline), std::future_status::ready)
        << testing_support::waited_for("a released summary");
    EXPECT_TRUE(summary.get().envelope().starts_with(R"({"err":"Could not reach )"));
  }
}

}  // namespace
}  // namespace app
