/*
 * Brings tag names to one form and applies a rename or a removal to a list. rename_tag_in_list
 * runs both names and each stored tag through normalize_tag, then compares lower-case forms.
 * Stored tags that do not match are kept as written, not normalised.
 */
#include "database/tag_lists.h"

#include <unordered_set>

#include "text/case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace db {

std::optional<std::string> normalize_tag(std::string_view tag) {
  std::string_view name = text::trim(tag);
  while (name.starts_with('#')) name.remove_prefix(1);
  name = text::trim(name);
  if (name.empty()) return std::nullopt;
  // Tested before white space is collapsed, which could turn an inner tab or line break into a
  // blank. Those at the ends are already trimmed away.
  if (name.find_first_of("\t\n\r,") != std::string_view::npos) return std::nullopt;
  std::string collapsed = text::collapse_white_space(name);
  if (text::count_scalars(collapsed) > MAX_TAG_CHARS) return std::nullopt;
  return collapsed;
}

std::optional<std::vector<std::string>> rename_tag_in_list(const std::vector<std::string>& tags,
                                                           std::string_view old_name,
                                                           const std::optional<std::string>& new_name) {
  const auto old_tag = normalize_tag(old_name);
  if (!old_tag) return std::nullopt;
  const std::string old_key = text::to_lower(*old_tag);

  std::optional<std::string> replacement;
  if (new_name) {
    replacement = normalize_tag(*new_name);
    // An unacceptable new name changes nothing (it never turns into a removal),
    // and a change of letter case alone is no rename.
    if (!replacement || text::to_lower(*replacement) == old_key) return std::nullopt;
  }

  std::vector<std::string> result;
  std::unordered_set<std::string> seen;
  bool changed = false;
  for (const auto& tag : tags) {
    const auto normal = normalize_tag(tag);
    const bool matches = normal && text::to_lower(*normal) == old_key;
    if (matches) {
      changed = true;
      if (!replacement) continue;
    }
    const std::string& candidate = matches ? *replacement : tag;
    // The key is the lower-case form of the entry as written, so "#x" and "x" both stay, while "A"
    // and "a" count as repeats.
    if (!seen.insert(text::to_lower(candidate)).second) {
      changed = true;  // the first of two equal keys stays
      continue;
    }
    result.push_back(candidate);
  }
  if (!changed) return std::nullopt;
  return result;
}

}  // namespace db
