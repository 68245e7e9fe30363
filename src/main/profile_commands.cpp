#include "main/profile_commands.h"

#include "base/outcome.h"
#include "base/try.h"
#include "json/record_reader.h"
#include "main/task_runtime.h"
#include "profiles/profile_jobs.h"

namespace app::commands {
namespace {

// The profile bodies hand their key derivation to this: one job on the
// blocking pool. A job that does not complete gives the runtime's
// description, behind which the body puts its own join-failure text.
ov::Outcome<ov::Outcome<profiles::Profile>> run_profile_job(profiles::ProfileJob job) {
  return run_blocking("", std::move(job));
}

const profiles::BlockingRunner& blocking_pool_runner() {
  static const profiles::BlockingRunner runner = run_profile_job;
  return runner;
}

}  // namespace

ov::Outcome<std::string> profiles_bootstrap(const CommandContext& c) {
  return reply(profiles::run_profiles_bootstrap(c.db()));
}

ov::Outcome<std::string> profile_session(const CommandContext& c) {
  return reply(profiles::run_profile_session(c.state.session, c.db()));
}

ov::Outcome<std::string> profile_login(const CommandContext& c) {
  OV_TRY(auto username, c.args.text("username"));
  OV_TRY(auto password, c.args.text("password"));
  return reply(profiles::run_profile_login(c.state.db, c.state.session, profiles::SignInThrottle::process(), username,
                                           password, blocking_pool_runner()));
}

ov::Outcome<std::string> profile_logout(const CommandContext& c) {
  profiles::run_profile_logout(c.state.session);
  return reply(ov::Outcome<void>());
}

ov::Outcome<std::string> profile_list(const CommandContext& c) {
  return reply(profiles::run_profile_list(c.state.session, c.db()));
}

ov::Outcome<std::string> profile_create(const CommandContext& c) {
  OV_TRY(auto profile, c.args.record("profile", json::from_value<profiles::NewProfile>));
  return reply(profiles::run_profile_create(c.state.db, c.state.session, profile, c.state.initial_password,
                                            blocking_pool_runner()));
}

ov::Outcome<std::string> profile_update(const CommandContext& c) {
  OV_TRY(auto id, c.args.int64("id"));
  OV_TRY(auto display_name, c.args.text("displayName"));
  OV_TRY(auto role, c.args.text("role"));
  OV_TRY(auto features, c.args.optional_text_list("features"));
  return reply(profiles::run_profile_update(c.state.session, c.db(), id, display_name, role, features));
}

ov::Outcome<std::string> profile_delete(const CommandContext& c) {
  OV_TRY(auto id, c.args.int64("id"));
  return reply(profiles::run_profile_delete(c.state.session, c.db(), id));
}

ov::Outcome<std::string> profile_set_features(const CommandContext& c) {
  OV_TRY(auto features, c.args.text_list("features"));
  return reply(profiles::run_profile_set_features(c.state.session, c.db(), features));
}

ov::Outcome<std::string> profile_change_password(const CommandContext& c) {
  OV_TRY(auto current, c.args.text("currentPassword"));
  OV_TRY(auto new_password, c.args.text("newPassword"));
  return reply(profiles::run_profile_change_password(c.state.db, c.state.session, current, new_password,
                                                     c.state.initial_password, blocking_pool_runner()));
}

ov::Outcome<std::string> profile_reset_password(const CommandContext& c) {
  OV_TRY(auto id, c.args.int64("id"));
  OV_TRY(auto new_password, c.args.text("newPassword"));
  return reply(profiles::run_profile_reset_password(c.state.db, c.state.session, id, new_password,
                                                    c.state.initial_password, blocking_pool_runner()));
}

}  // namespace app::commands
