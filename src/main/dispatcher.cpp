#include "main/dispatcher.h"

#include <exception>

#include "app_config.h"
#include "base/format.h"
#include "base/outcome.h"
#include "main/command_table.h"
#include "main/sign_in_gate.h"
#include "main/task_runtime.h"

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

// The common steps: read the arguments and call the body (both inside the
// body), then answer the outcome once.
void run_command_steps(const Command& command, AppState& state, const CommandCall& call) {
  Answer answer;
  try {
    const Args args(call.name, call.arguments);
    const CommandContext context{state, args};
    ov::Outcome<std::string> outcome = command.body(context);
    answer = outcome ? ok_answer(std::move(*outcome)) : error_answer(outcome.error());
  } catch (...) {
    answer = error_answer(fault_text(command.name, std::current_exception()));
  }
  call.responder.send(std::move(answer));
}

}  // namespace

bool dispatch_command(const std::shared_ptr<AppState>& state, CommandCall&& call) {
  const Command* command = find_command(call.name);
  if (!command) return false;
  run_command(*command, state, std::move(call));
  return true;
}

void run_command(const Command& found, const std::shared_ptr<AppState>& state, CommandCall call) {
  const Command* command = &found;
  if (!answers_signed_out(command->name)) {
    ov::Outcome<void> gate;
    try {
      gate = check_signed_in(*state);
    } catch (...) {
      gate = std::unexpected(fault_text(command->name, std::current_exception()));
    }
    if (!gate) {
      call.responder.send(error_answer(gate.error()));
      return;
    }
  }
  if (command->runs == Runs::Sync) {
    run_command_steps(*command, *state, call);
  } else {
    auto shared_call = std::make_shared<CommandCall>(std::move(call));
    task_pool().submit([command, state, shared_call] { run_command_steps(*command, *state, *shared_call); },
                       [shared_call] { shared_call->responder.send(error_answer("The command was cancelled.")); });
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
