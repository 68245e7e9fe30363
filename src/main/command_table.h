// The one command table: every command of the system as {name, kind, body}.
// A body reads its arguments with the typed readers of `Args`, calls its
// operation and returns the result's JSON text or the final message; the
// steps around it (state, answer, faults) are the dispatcher's.
#pragma once

#include <span>
#include <string_view>

#include "base/outcome.h"
#include "main/app_state.h"
#include "main/args.h"
#include "main/reply.h"

namespace app {

enum class Runs { Sync, Task };

struct CommandContext {
  AppState& state;
  const Args& args;

  db::Database& db() const { return *state.db; }
};

using CommandBody = ov::Outcome<std::string> (*)(const CommandContext&);

struct Command {
  std::string_view name;
  Runs runs;
  CommandBody body;
};

// Sorted by name (byte order).
std::span<const Command> command_table();
// The command whose name equals `name` byte for byte, or nullptr.
const Command* find_command(std::string_view name);

}  // namespace app
