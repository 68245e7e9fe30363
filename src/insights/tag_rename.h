// Renaming a tag, or removing it, in the tag list of every note (trashed
// ones too) and of every task, by the rules of `db::rename_tag_in_list`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "database/database.h"

namespace insights {

struct TagRenameCounts {
  std::uint64_t documents = 0;  // notes whose tag list was rewritten
  std::uint64_t tasks = 0;      // tasks whose tag list was rewritten
};

void write_json(std::string& out, const TagRenameCounts& counts);

// `to` none removes the tag. Only `tags` changes (no note's `updated_at`,
// activity or links). Notes and tasks change in one transaction: a failure
// leaves every list as it was.
db::StorageResult<TagRenameCounts> replace_tag(db::Database& database, std::string_view from,
                                               const std::optional<std::string>& to);

}  // namespace insights
