// Test fixture: the real dispatcher over a fresh database in a temporary
// folder, answering calls in process, with a real administrator profile
// signed in (its password record takes one round, so signing in is quick).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "json/reader.h"
#include "main/dispatcher.h"
#include "testing/testing_profiles.h"
#include "testing/fresh_app_state.h"
#include "testing/json_text.h"
#include "testing/temp_dir.h"
#include "testing/waiting.h"

namespace app {

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() {
    state_ = testing_support::fresh_app_state(dir_.path());
    state_->initial_password = profiles::InitialPassword(std::string(kInitialPassword));
    admin_id_ = add_profile("admin", "admin", kAdminPassword);
    state_->session.store(admin_id_);
  }

  static constexpr std::string_view kInitialPassword = "Initial-Admin-Pass-7";
  static constexpr std::string_view kAdminPassword = "Fixture-Admin-Pass-1";

  // A profile row of one round; its id.
  std::int64_t add_profile(std::string_view username, std::string_view role, std::string_view password) {
    return profiles::test_support::add_test_profile(*state_->db, username, role, password);
  }

  // Sends one call; its answer comes in the future (a task's while it runs on).
  std::future<Answer> start(const std::string& name, std::string_view args = "{}") {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto answered = promise->get_future();
    handle_invoke(state_, CommandCall{name, testing_support::parsed(args),
                                      Responder([promise](Answer a) { promise->set_value(std::move(a)); })});
    return answered;
  }

  // The reply envelope of one call; waits for a task's answer.
  std::string call(const std::string& name, std::string_view args = "{}") {
    auto answered = start(name, args);
    if (answered.wait_for(testing_support::kDeadline) != std::future_status::ready) {
      ADD_FAILURE() << testing_support::waited_for("the answer to " + name);
      return {};
    }
    return answered.get().envelope();
  }

  // The ok value of a call; fails the test on an error answer.
  json::Value ok(const std::string& name, std::string_view args = "{}") {
    const std::string envelope = call(name, args);
    auto parsed = json::parse(envelope);
    const json::Value* value = parsed ? parsed->find("ok") : nullptr;
    EXPECT_TRUE(value) << name << " " << args << " -> " << envelope;
    return value ? *value : json::Value();
  }

  // The error message of a call; fails the test on an ok answer.
  std::string err(const std::string& name, std::string_view args = "{}") {
    const std::string envelope = call(name, args);
    auto parsed = json::parse(envelope);
    const json::Value* value = parsed ? parsed->find("err") : nullptr;
    EXPECT_TRUE(value && value->is_string()) << name << " " << args << " -> " << envelope;
    return value && value->is_string() ? value->as_string() : std::string();
  }

  db::Database& db() { return *state_->db; }

  // A new empty note made by the command; its id.
  std::string new_note(const std::string& title) {
    return text_of(ok("create_document", R"({"title":")" + title + R"(","templateId":""})"), "id");
  }

  // {"<key>":"<id>"}
  static std::string id_args(std::string_view key, const std::string& id) {
    return "{\"" + std::string(key) + "\":\"" + id + "\"}";
  }

  static std::string text_of(const json::Value& v, std::string_view key) {
    const json::Value* field = v.find(key);
    return field && field->is_string() ? field->as_string() : std::string();
  }

  testing_support::TempDir dir_;
  std::shared_ptr<AppState> state_;
  std::int64_t admin_id_ = 0;
};

}  // namespace app
