// `NewProfile`: the input of profile creation, the argument `profile` of the
// create command. Read from a JSON object (the four texts required, features
// absent or null for none, other keys ignored) or from an array of the five
// values in field order (features may be null); anything else is refused
// naming "struct NewProfile".
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "json/record_reader.h"

namespace profiles {

struct NewProfile {
  std::string username;
  std::string display_name;
  std::string password;
  std::string role;
  std::optional<std::vector<std::string>> features;
};

const json::Record<NewProfile>& json_record(std::type_identity<NewProfile>);

}  // namespace profiles
