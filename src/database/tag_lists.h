// Tag names in their canonical form, and one rename or removal applied to a
// list of tags. Pure functions: the callers read and write the lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

inline constexpr std::size_t MAX_TAG_CHARS = 64;

// The canonical tag: trimmed, leading "#" run removed, trimmed again, inner
// white-space runs as one blank, 1 to 64 characters; none for a name that is
// empty or holds a tab, line feed, carriage return or comma.
std::optional<std::string> normalize_tag(std::string_view tag);

// Renames `old_name` to `new_name` (removes it when there is none) in `tags`,
// matching by the lower-case form of the canonical names, and drops later
// entries whose lower-case form repeats an earlier one. None when nothing
// changes, when a name cannot be normalised, or when the rename only changes
// letter case.
std::optional<std::vector<std::string>> rename_tag_in_list(const std::vector<std::string>& tags,
                                                           std::string_view old_name,
                                                           const std::optional<std::string>& new_name);

}  // namespace db
