// The commands' folder, by file: start-up and the setup step (`setup`), the
// program's end (`program_end`, which both shells call after a clean stop:
// the write-ahead log folded into the database file and the file closed),
// the application state (`app_state`, with `open_external`, the way out to
// the browser each shell fills in with its launcher, and `job_progress`, the
// board where the long jobs post how far they have come), the dispatcher,
// the task runtime (`task_runtime`: the task pool and the blocking pool), this
// table, the argument readers (`args`) and the command bodies, one file a
// subject (`note_commands.cpp`, `block_commands.cpp`, `search_commands.cpp`,
// ...), all declared in `command_bodies.h`: each reads its arguments, calls
// one operation and puts its phrase before a failure.
//
// The one command table: every command of the system as
// {name, runs, access, effect, body}. A body reads its arguments with the typed
// readers of `Args`, calls one operation and returns the result's JSON text or
// the final message; the steps around it (the access check, state, answer,
// faults) are the dispatcher's.
#pragma once

#include <span>
#include <string_view>

#include "base/outcome.h"
#include "main/app_state.h"
#include "main/args.h"
#include "main/reply.h"
#include "profiles/profile_records.h"

namespace app {

enum class Runs { Sync, Task };

// Who may call a command. The dispatcher reads it before the body runs.
enum class Access {
  // Answers with nobody signed in.
  Public,
  // A signed-in profile that still exists, checked before the arguments are
  // read: "Sign in first." and the other refusals of the sign-in guard.
  SignedIn,
  // As SignedIn, and the profile is an administrator's. The body reads its
  // arguments first and then takes the administrator step, `admin()`, so an
  // argument refusal comes before "Only an admin can do that.".
  Admin,
};

// Whether a call of the command changes nothing. The page shares one answer
// among like reads sent together and counts every other command as a change,
// whose call ends the sharing (the page's `READ_COMMANDS`, which names the
// same rows).
enum class Effect { Reads, MayChange };

struct CommandContext {
  AppState& state;
  const Args& args;
  Access access;
  // The signed-in profile as the dispatcher read it before the body ran; none
  // for a public command.
  const profiles::Profile* profile;

  db::Database& db() const { return *state.db; }
  // The signed-in profile of a command that is not public.
  const profiles::Profile& signed_in() const;
  // The administrator step of an administrator's command: the signed-in
  // profile, or "Only an admin can do that.".
  ov::Outcome<profiles::Profile> admin() const;
};

using CommandBody = ov::Outcome<std::string> (*)(const CommandContext&);

struct Command {
  std::string_view name;
  Runs runs;
  Access access;
  Effect effect;
  CommandBody body;
};

// Sorted by name (byte order).
std::span<const Command> command_table();
// The command whose name equals `name` byte for byte, or nullptr.
const Command* find_command(std::string_view name);

}  // namespace app
