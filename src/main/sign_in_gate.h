// The sign-in gate in front of every command but the three that answer
// without a signed-in profile.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/outcome.h"
#include "main/app_state.h"

namespace app {

// True for profiles_bootstrap, profile_session and profile_login.
bool answers_signed_out(std::string_view command);

// Passes when a profile is signed in and still exists; otherwise the
// message of the refusal ("Sign in first.", "That profile no longer
// exists.", "Could not read that profile: ...").
ov::Outcome<void> check_signed_in(AppState& state);

}  // namespace app
