// Feature ids a profile chose: the cleaning every stored or read list goes
// through, and the stored JSON text of a list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace profiles {

inline constexpr std::size_t MAX_FEATURE_ID_LENGTH = 40;
inline constexpr std::size_t MAX_FEATURE_IDS = 120;

// Each id trimmed of white space; kept only when it has 1 to 40 characters
// from a-z, 0-9, "_" and "-" (no case folding); the first of equal ids wins;
// at most the first 120 kept ids.
std::vector<std::string> normalize_feature_ids(const std::vector<std::string>& ids);

// A stored column text: a JSON array of strings, normalised; anything else
// (malformed, another kind, a non-string element, empty text) is an empty list.
std::vector<std::string> parse_profile_features(std::string_view text);

// The normalised list as compact JSON text, as the features column stores it.
std::string encode_feature_ids(const std::vector<std::string>& ids);

}  // namespace profiles
