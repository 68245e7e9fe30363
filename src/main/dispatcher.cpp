#include "main/dispatcher.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "app_config.h"
#include "base/format.h"
#include "main/command_table.h"
#include "main/network_waits.h"
#include "main/task_runtime.h"
#include "net/wait_watch.h"
#include "profiles/session.h"

namespace app {
namespace {

std::string fault_text(std::string_view command, std::exception_ptr fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    return ov::format("The command {} failed unexpectedly: {}", command, e.what());
  } catch (...) {
  }
  return ov::format("The command {} failed unexpectedly.", command);
}

// The access check of the row, before the body runs: a command that is not
// public needs a signed-in profile that still exists. The profile read here
// is the one the body is handed.
ov::Outcome<std::optional<profiles::Profile>> check_access(const Command& command, AppState& state) {
  if (command.access == Access::Public) return std::optional<profiles::Profile>();
  try {
    auto profile = profiles::require_signed_in(state.session, *state.db);
    if (!profile) return std::unexpected(std::move(profile.error()));
    return std::optional<profiles::Profile>(std::move(*profile));
  } catch (...) {
    return std::unexpected(fault_text(command.name, std::current_exception()));
  }
}

// The common steps: read the arguments and call the body (both inside the
// body), then answer the outcome once. While the body runs, its waits on
// other servers are counted against the shell's places.
void run_command_steps(const Command& command, AppState& state, const std::optional<profiles::Profile>& profile,
                       CommandCall& call) {
  CallWaitWatch watch(state.network_wait_places, call.responder);
  const net::WatchedWaits watched(&watch);
  Answer answer;
  try {
    const Args args = Args::taking(call.name, call.arguments);
    const CommandContext context{state, args, command.access, profile ? &*profile : nullptr};
    ov::Outcome<std::string> outcome = command.body(context);
    answer = outcome ? ok_answer(std::move(*outcome)) : error_answer(outcome.error());
  } catch (...) {
    answer = error_answer(fault_text(command.name, std::current_exception()));
  }
  watch.finish();
  call.responder.send(std::move(answer));
}

// What a task takes along to the task pool.
struct TaskCall {
  CommandCall call;
  std::optional<profiles::Profile> profile;
};

}  // namespace

const profiles::Profile& CommandContext::signed_in() const {
  if (!profile) throw std::logic_error("a public command has no signed-in profile");
  return *profile;
}

ov::Outcome<profiles::Profile> CommandContext::admin() const {
  if (access != Access::Admin || !profile) throw std::logic_error("the command is not an administrator's");
  return profiles::require_admin(*profile);
}

bool dispatch_command(const std::shared_ptr<AppState>& state, CommandCall&& call) {
  const Command* command = find_command(call.name);
  if (!command) return false;
  run_command(*command, state, std::move(call));
  return true;
}

void run_command(const Command& found, const std::shared_ptr<AppState>& state, CommandCall call) {
  const Command* command = &found;
  auto profile = check_access(*command, *state);
  if (!profile) {
    call.responder.send(error_answer(profile.error()));
    return;
  }
  if (command->runs == Runs::Sync) {
    run_command_steps(*command, *state, *profile, call);
  } else {
    auto task = std::make_shared<TaskCall>(TaskCall{std::move(call), std::move(*profile)});
    task_pool().submit([command, state, task] { run_command_steps(*command, *state, task->profile, task->call); },
                       [task] { task->call.responder.send(error_answer("The command was cancelled.")); });
  }
}

void handle_invoke(const std::shared_ptr<AppState>& state, CommandCall call) {
  if (auto refusal = config::acl_refusal(call.name)) {
    call.responder.send(error_answer(*refusal));
    return;
  }
  if (!dispatch_command(state, std::move(call))) {
    call.responder.send(error_answer(ov::format("Command {} not found", call.name)));
  }
}

}  // namespace app
