/*
 * Drives the dispatcher in process, over a fresh database, and checks what it answers, when and
 * how often. A test makes a Pending, passes its call to dispatch_command, handle_invoke or
 * run_command, and reads the answer from the future that the call's responder fills. Rows made up
 * in the tests go straight to run_command, since the table has no such names. One slow body waits
 * at a shared gate, so a test can look at the dispatcher while a task is still running.
 */
#include "main/dispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>

#include "base/outcome.h"
#include "main/task_runtime.h"
#include "testing/testing_profiles.h"
#include "testing/fresh_app_state.h"
#include "testing/json_text.h"
#include "testing/sql.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace app {
namespace {

using testing_support::kDeadline;
using testing_support::parsed;
using testing_support::run_sql;

// A state over a fresh database, and calls whose answers can be awaited.
class DispatcherTest : public ::testing::Test {
 protected:
  // dir_ is declared before state_, so the folder exists when the state is made and is removed
  // from scope after this member.
  DispatcherTest() : state_(testing_support::fresh_app_state(dir_.path())) {}

  // The promise and the count are shared with the responder, which a task may still hold after
  // this object is gone. The future is taken from the promise, so it has to be declared after it.
  struct Pending {
    std::shared_ptr<std::promise<Answer>> promise = std::make_shared<std::promise<Answer>>();
    std::future<Answer> future = promise->get_future();
    std::shared_ptr<int> deliveries = std::make_shared<int>(0);

    CommandCall call(std::string name, Payload payload) {
      return CommandCall{std::move(name), std::move(payload), Responder([p = promise, d = deliveries](Answer a) {
                           // Counted before the promise is set, since a second set_value would
                           // throw.
                           ++*d;
                           p->set_value(std::move(a));
                         })};
    }
    bool answered() { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // Blocks until there is an answer and takes it out of the future, so it can be called once and
    // answered() has to be asked before it.
    std::string envelope() { return future.get().envelope(); }
  };

  // Dispatches and returns the envelope of a call that is answered at once.
  std::string dispatch_now(std::string name, std::string_view body = "{}") {
    Pending pending;
    EXPECT_TRUE(dispatch_command(state_, pending.call(std::move(name), parsed(body))));
    EXPECT_TRUE(pending.answered());
    return pending.envelope();
  }

  // Signs in a real administrator profile; its id.
  std::int64_t sign_in() {
    const std::int64_t id = profiles::test_support::add_test_profile(*state_->db, "admin", "admin", "Admin-pass-1");
    // The session is given only the id; the gate loads the profile from the database at each call.
    state_->session.store(id);
    return id;
  }

  testing_support::TempDir dir_;
  std::shared_ptr<AppState> state_;
};

TEST_F(DispatcherTest, NamesMatchOnlyByteForByte) {
  sign_in();
  for (const char* name : {"Get_document", "get_documen", "get_documents", "get_document ", "", " get_document"}) {
    Pending pending;
    CommandCall call = pending.call(name, parsed("{}"));
    EXPECT_FALSE(dispatch_command(state_, std::move(call))) << name;
    // Asked while call is still alive: a responder destroyed without an answer sends one of its
    // own.
    EXPECT_FALSE(pending.answered()) << name;
    EXPECT_EQ(call.name, name);  // still the caller's
  }
}

TEST_F(DispatcherTest, HandleInvokeAnswersUnknownNamesAndBuiltInShellCommands) {
  for (auto [name, expected] :
       {std::pair{"get_tas", R"({"err":"Command get_tas not found"})"},
        std::pair{"", R"({"err":"Command  not found"})"},
        std::pair{"plugin:app|version", R"({"err":"Command plugin:app|version not allowed by ACL"})"}}) {
    Pending pending;
    handle_invoke(state_, pending.call(name, parsed("{}")));
    ASSERT_TRUE(pending.answered()) << name;
    EXPECT_EQ(pending.envelope(), expected);
    EXPECT_EQ(*pending.deliveries, 1);
  }
}

TEST_F(DispatcherTest, GateComesBeforeTheArguments) {
  EXPECT_EQ(dispatch_now("get_document", "{}"), R"({"err":"Sign in first."})");
  EXPECT_EQ(dispatch_now("list_documents", R"({"folderId":5})"), R"({"err":"Sign in first."})");
  sign_in();
  EXPECT_EQ(dispatch_now("get_document", "{}"),
            R"({"err":"invalid args `id` for command `get_document`: command get_document missing required key id"})");
}

TEST_F(DispatcherTest, TheGateAnswersTaskCommandsAtOnceAndReloadsTheProfileEveryTime) {
  // Refused on the calling thread: no task is started, so the answer is there on return.
  EXPECT_EQ(dispatch_now("profile_create", "{}"), R"({"err":"Sign in first."})");
  const std::int64_t id = sign_in();
  EXPECT_EQ(dispatch_now("list_documents"), R"({"ok":[]})");
  // The session still holds the id; only the row behind it goes.
  run_sql(*state_->db, "DELETE FROM profiles WHERE id = ?1", {id});
  for (const char* name : {"list_documents", "get_document", "profile_logout", "profile_create"}) {
    EXPECT_EQ(dispatch_now(name, "{}"), R"({"err":"That profile no longer exists."})") << name;
  }
  // The three commands that answer signed out still do.
  EXPECT_EQ(dispatch_now("profile_session"), R"({"ok":null})");
}

TEST_F(DispatcherTest, SynchronousCommandsAnswerOnceBeforeReturning) {
  sign_in();
  EXPECT_EQ(dispatch_now("list_documents", "{}"), R"({"ok":[]})");
  EXPECT_EQ(dispatch_now("list_documents", R"({"folderId":null})"), R"({"ok":[]})");
  EXPECT_EQ(dispatch_now("get_document", R"({"id":"nope"})"), R"({"ok":null})");
  EXPECT_EQ(dispatch_now("empty_trash"), R"({"ok":0})");
  EXPECT_EQ(dispatch_now("trash_document", R"({"id":"nope"})"), R"({"ok":null})");
}

ov::Outcome<std::string> throwing_body(const CommandContext&) { throw std::runtime_error("lock poisoned"); }

// Where the slow task waits until its test lets it go: the task is slow for
// exactly as long as the test needs, whatever the machine's pace.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  // Guarded by mutex. Nothing closes the gate again, so once it is open a later wait returns at
  // once.
  bool open = false;
};
Gate slow_gate;

void open_slow_gate() {
  {
    // Setting the flag under the lock keeps the change from falling between a waiter's test of it
    // and its going to sleep, when the notify would be lost.
    std::lock_guard lock(slow_gate.mutex);
    slow_gate.open = true;
  }
  slow_gate.opened.notify_all();
}

// Waits at the gate, at most `ms` milliseconds.
ov::Outcome<std::string> slow_body(const CommandContext& c) {
  // Read before the wait, so a bad `ms` is refused without touching the gate.
  auto wait = c.args.int32("ms");
  if (!wait) return std::unexpected(wait.error());
  std::unique_lock lock(slow_gate.mutex);
  // The result is dropped: a wait that times out answers "slow" as well.
  slow_gate.opened.wait_for(lock, std::chrono::milliseconds(*wait), [] { return slow_gate.open; });
  return std::string("\"slow\"");
}
ov::Outcome<std::string> blocking_fault_body(const CommandContext&) {
  auto outcome = run_blocking("The sign-in could not run: ", []() -> ov::Outcome<int> {
    throw std::runtime_error("key \"derivation\" failed");
  });
  if (!outcome) return std::unexpected(outcome.error());
  return reply(std::move(*outcome));
}

TEST_F(DispatcherTest, AFaultInsideACommandAnswersAnError) {
  sign_in();
  // Static, because the task keeps a pointer to the row and not a copy.
  static constexpr Command sync_fault{"fault_sync", Runs::Sync, Access::SignedIn, Effect::MayChange, throwing_body};
  static constexpr Command task_fault{"fault_task", Runs::Task, Access::SignedIn, Effect::MayChange, throwing_body};
  for (const Command* command : {&sync_fault, &task_fault}) {
    Pending pending;
    run_command(*command, state_, pending.call(std::string(command->name), parsed("{}")));
    ASSERT_EQ(pending.future.wait_for(kDeadline), std::future_status::ready) << command->name;
    EXPECT_EQ(pending.envelope(), std::string(R"({"err":"The command )") + std::string(command->name) +
                                      R"( failed unexpectedly: lock poisoned"})");
  }
}

TEST_F(DispatcherTest, BlockingJobFaultGivesTheJoinFailureText) {
  sign_in();
  static constexpr Command command{"blocking_fault", Runs::Task, Access::SignedIn, Effect::MayChange,
                                   blocking_fault_body};
  Pending pending;
  run_command(command, state_, pending.call("blocking_fault", parsed("{}")));
  ASSERT_EQ(pending.future.wait_for(kDeadline), std::future_status::ready) << "the answer of blocking_fault";
  const std::string envelope = pending.envelope();
  // What stands between "task" and "panicked" is left open, so the text is checked from its two
  // ends.
  EXPECT_TRUE(envelope.starts_with(R"({"err":"The sign-in could not run: task )")) << envelope;
  // The quotes are escaped twice: the message puts a backslash before each, and JSON then writes
  // that backslash as two and puts another before the quote.
  EXPECT_TRUE(envelope.ends_with(R"( panicked with message \"key \\\"derivation\\\" failed\""})")) << envelope;
}

TEST_F(DispatcherTest, ATaskAnswersLaterAndItsArgumentRefusalComesFromTheTask) {
  sign_in();
  static constexpr Command slow{"slow_task", Runs::Task, Access::SignedIn, Effect::MayChange, slow_body};
  Pending task;
  // As long as the test itself is ready to wait, so the gate does not time out early and answer
  // before the test opens it.
  const std::string longest = std::to_string(std::chrono::milliseconds(kDeadline).count());
  run_command(slow, state_, task.call("slow_task", parsed(R"({"ms":)" + longest + "}")));
  EXPECT_FALSE(task.answered());
  // A synchronous command runs on this thread and is answered while the task waits.
  EXPECT_EQ(dispatch_now("list_documents"), R"({"ok":[]})");
  EXPECT_FALSE(task.answered());
  open_slow_gate();
  ASSERT_EQ(task.future.wait_for(kDeadline), std::future_status::ready) << "the answer of slow_task";
  EXPECT_EQ(task.envelope(), R"({"ok":"slow"})");

  Pending refused;
  // The string "1" is not turned into a number. The refusal is made by the body, so it comes from
  // the task and has to be awaited.
  run_command(slow, state_, refused.call("slow_task", parsed(R"({"ms":"1"})")));
  ASSERT_EQ(refused.future.wait_for(kDeadline), std::future_status::ready) << "the refusal of slow_task";
  EXPECT_EQ(refused.envelope(),
            R"({"err":"invalid args `ms` for command `slow_task`: invalid type: string \"1\", expected i32"})");
}

TEST(Responder, TheFirstAnswerWinsAndAnUnansweredCallStillGetsOne) {
  std::vector<std::string> delivered;
  {
    Responder responder([&](Answer a) { delivered.push_back(a.envelope()); });
    EXPECT_TRUE(responder.send(ok_answer("1")));
    // The second answer is dropped, as the false says; the list below holds no "2".
    EXPECT_FALSE(responder.send(ok_answer("2")));
  }
  {
    // Goes out of scope unanswered, and its end delivers the error.
    Responder forgotten([&](Answer a) { delivered.push_back(a.envelope()); });
  }
  EXPECT_EQ(delivered, (std::vector<std::string>{R"({"ok":1})", R"({"err":"The command ended without an answer."})"}));
}

TEST(CommandTable, EveryRowIsFoundByItsName) {
  for (const Command& command : command_table()) {
    // Compares addresses, so the row found must be the table's own and not an equal one.
    ASSERT_EQ(find_command(command.name), &command);
  }
}

}  // namespace
}  // namespace app
