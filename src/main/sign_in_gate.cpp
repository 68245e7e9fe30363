#include "main/sign_in_gate.h"

#include "base/outcome.h"

namespace app {

bool answers_signed_out(std::string_view command) {
  return command == "profiles_bootstrap" || command == "profile_session" || command == "profile_login";
}

ov::Outcome<void> check_signed_in(AppState& state) {
  // The profile itself is let go: commands that need it look it up again.
  auto profile = profiles::require_signed_in(state.session, *state.db);
  if (!profile) return std::unexpected(std::move(profile.error()));
  return {};
}

}  // namespace app
