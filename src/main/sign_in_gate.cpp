#include "main/sign_in_gate.h"

namespace app {

bool answers_signed_out(std::string_view command) {
  return command == "profiles_bootstrap" || command == "profile_session" || command == "profile_login";
}

std::expected<void, std::string> check_signed_in(AppState& state) {
  if (!state.session.signed_in()) return std::unexpected(std::string("Sign in first."));
  return {};
}

}  // namespace app
