#include "profiles/feature_ids.h"

#include <algorithm>

#include "database/core/json_columns.h"
#include "json/writer.h"
#include "text/whitespace.h"

namespace profiles {
namespace {

bool is_feature_id_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

// Every allowed character is one byte, so the byte length is the character
// count of any id that passes the character test.
bool is_feature_id(std::string_view id) {
  return !id.empty() && id.size() <= MAX_FEATURE_ID_LENGTH && std::all_of(id.begin(), id.end(), is_feature_id_char);
}

}  // namespace

std::vector<std::string> normalize_feature_ids(const std::vector<std::string>& ids) {
  std::vector<std::string> kept;
  for (const std::string& raw : ids) {
    const std::string_view id = text::trim(raw);
    if (!is_feature_id(id)) continue;
    if (std::find(kept.begin(), kept.end(), id) != kept.end()) continue;
    kept.emplace_back(id);
    if (kept.size() == MAX_FEATURE_IDS) break;
  }
  return kept;
}

std::vector<std::string> parse_profile_features(std::string_view text) {
  auto list = db::read_string_list(text);
  if (!list) return {};
  return normalize_feature_ids(*list);
}

std::string encode_feature_ids(const std::vector<std::string>& ids) {
  return json::string_list_text(normalize_feature_ids(ids));
}

}  // namespace profiles
