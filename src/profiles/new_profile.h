// `NewProfile`: the input of profile creation, the argument `profile` of the
// create command.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace profiles {

struct NewProfile {
  std::string username;
  std::string display_name;
  std::string password;
  std::string role;
  std::optional<std::vector<std::string>> features;
};

}  // namespace profiles
