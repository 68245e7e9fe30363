// The command dispatcher: finds the command by its exact name, checks the
// access its row names (the signed-in profile, read once and handed to the
// body), then runs the command's steps at once (synchronous commands, on the
// calling thread) or as a task on the task pool. Every call it takes is
// answered exactly once; a fault inside a command answers an error.
#pragma once

#include <memory>

#include "main/app_state.h"
#include "main/command_call.h"
#include "main/command_table.h"

namespace app {

// False when no command has the name: the call is then left with the caller,
// unanswered, and nothing has run; the shell answers "Command {} not found".
// True: the call was taken over and is answered, now or by its task.
bool dispatch_command(const std::shared_ptr<AppState>& state, CommandCall&& call);

// The dispatcher's steps for a command already found: the access check, then
// the command's steps at once or as a task.
void run_command(const Command& command, const std::shared_ptr<AppState>& state, CommandCall call);

// What a shell does with every call of the page: the "plugin:" refusal of
// the configuration, the dispatcher, and "Command {} not found".
void handle_invoke(const std::shared_ptr<AppState>& state, CommandCall call);

}  // namespace app
