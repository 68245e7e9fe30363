// The checks in front of every bulk operation: the selected ids and the tag.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"

namespace db {

inline constexpr std::size_t MAX_BULK_IDS = 500;
inline constexpr std::size_t MAX_BULK_TAG_CHARS = 50;

// The ids trimmed, blanks and repeats dropped (first kept, order kept); then
// 1 to 500 of them must be left.
ov::Outcome<std::vector<std::string>> check_bulk_ids(const std::vector<std::string>& ids);

// The tag trimmed, leading "#" removed, trimmed again; it must then be 1 to
// 50 characters without a comma. Inner white space and letter case stay.
ov::Outcome<std::string> validate_bulk_tag(std::string_view tag);

}  // namespace db
