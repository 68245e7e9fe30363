#include "main/network_waits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "main/dispatcher.h"
#include "main/shared_jobs.h"
#include "main/task_runtime.h"
#include "testing/fresh_app_state.h"
#include "testing/json_text.h"
#include "testing/loopback_http_server.h"
#include "testing/temp_dir.h"
#include "testing/testing_profiles.h"
#include "testing/waiting.h"

namespace app {
namespace {

using testing_support::CannedReply;
using testing_support::kDeadline;
using testing_support::LoopbackHttpServer;
using testing_support::parsed;
using testing_support::ReceivedRequest;

// A call whose answer the test awaits.
struct Pending {
  std::shared_ptr<std::promise<Answer>> promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> future = promise->get_future();

  Responder responder() {
    return Responder([p = promise](Answer a) { p->set_value(std::move(a)); });
  }
  bool answered() { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  // The envelope, once the call has been answered (within the deadline).
  std::string envelope() {
    if (future.wait_for(kDeadline) != std::future_status::ready) return "no answer within the deadline";
    return future.get().envelope();
  }
};

const std::string kRefused =
    R"({"err":"Too many calls are waiting for another server (1 at once). Try again when one of them has answered."})";

TEST(NetworkWaits, ACallTakesAPlaceWhenItStartsToWaitAndGivesItBackWhenAnswered) {
  testing_support::TempDir dir;
  auto state = testing_support::fresh_app_state(dir.path());
  state->network_wait_places = std::make_shared<NetworkWaitPlaces>(1);
  state->session.store(profiles::test_support::add_test_profile(*state->db, "admin", "admin", "Admin-pass-1"));
  // A model server that holds its first request until the test lets it go.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  LoopbackHttpServer server([released](const ReceivedRequest&) {
    released.wait();
    return CannedReply{.body = R"({"object":"list","data":[{"id":"llama3"}]})"};
  });
  const std::string list_models = R"({"baseUrl":")" + server.base_url() + R"(/v1"})";
  const auto call = [&](const std::string& name, const std::string& args) {
    auto pending = std::make_unique<Pending>();
    handle_invoke(state, CommandCall{name, parsed(args), pending->responder()});
    return pending;
  };

  auto waiting = call("list_local_models", list_models);
  ASSERT_TRUE(testing_support::eventually_equals(
      "the first call to reach the model server", [&] { return server.requests().size(); }, std::size_t{1}));
  // The one place is held: a second call that would wait is refused before
  // it goes out, while calls that answer without going out are answered.
  EXPECT_EQ(call("list_local_models", list_models)->envelope(), kRefused);
  EXPECT_EQ(call("semantic_search", R"({"query":"q"})")->envelope(),
            R"({"err":"The semantic index is empty. Open Search → Semantic index and build it first."})");
  EXPECT_EQ(call("ask_notes", R"({"question":"q"})")->envelope(),
            R"({"err":"The semantic index is empty. Open Search → Semantic index and build it, then ask again."})");
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_FALSE(waiting->answered());

  release.set_value();
  EXPECT_EQ(waiting->envelope(), R"({"ok":["llama3"]})");
  // The place came back before the answer: a call sent on it may wait.
  EXPECT_EQ(call("list_local_models", list_models)->envelope(), R"({"ok":["llama3"]})");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(NetworkWaits, WorkOnTheBlockingPoolAndJoiningARunCountForTheCall) {
  auto places = std::make_shared<NetworkWaitPlaces>(1);
  // One call holds the place, however often it waits.
  Pending holder_call;
  CallWaitWatch holder(places, holder_call.responder());
  {
    const net::WatchedWaits watched(&holder);
    EXPECT_TRUE(net::may_wait_now());
    EXPECT_TRUE(*run_blocking("", [] { return net::may_wait_now(); }));
  }
  EXPECT_FALSE(holder_call.answered());

  // Another call is refused on the pool's thread as on its own, and
  // answered with the refusal once.
  Pending refused_call;
  {
    CallWaitWatch refused(places, refused_call.responder());
    const net::WatchedWaits watched(&refused);
    EXPECT_FALSE(*run_blocking("", [] { return net::may_wait_now(); }));
    EXPECT_FALSE(net::may_wait_now());
  }
  EXPECT_EQ(refused_call.envelope(), kRefused);

  // Joining a run that lasts, or waiting for one's turn after it, is
  // waiting: refused while the place is held.
  SharedJobs jobs;
  std::promise<void> release;
  std::promise<void> started;
  std::thread runner([&] {
    auto answer = jobs.run_or_join("lane", "job", [&] {
      started.set_value();
      release.get_future().wait();
      return ov::Outcome<std::string>("done");
    });
    EXPECT_EQ(answer, ov::Outcome<std::string>("done"));
  });
  started.get_future().wait();
  for (const char* key : {"job", "other work"}) {
    Pending waiter_call;
    {
      CallWaitWatch waiter(places, waiter_call.responder());
      const net::WatchedWaits watched(&waiter);
      EXPECT_FALSE(jobs.run_or_join("lane", key, [] { return ov::Outcome<std::string>("ran"); })) << key;
    }
    EXPECT_EQ(waiter_call.envelope(), kRefused) << key;
  }
  release.set_value();
  runner.join();
  // The refused start left no run behind to join.
  EXPECT_EQ(jobs.run_or_join("lane", "other work", [] { return ov::Outcome<std::string>("ran"); }),
            ov::Outcome<std::string>("ran"));

  // Without a watch, or without places, nothing is counted or refused.
  EXPECT_TRUE(net::may_wait_now());
  Pending unbounded_call;
  CallWaitWatch unbounded(nullptr, unbounded_call.responder());
  const net::WatchedWaits watched(&unbounded);
  EXPECT_TRUE(net::may_wait_now());
  EXPECT_FALSE(unbounded_call.answered());
}

}  // namespace
}  // namespace app
