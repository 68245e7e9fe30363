// Saved searches: a name and the query text, kept for the front-end to run
// again later. The text is stored as typed; nothing here parses or runs it.
// The rules (a name of 1 to 80 characters, unique without regard to ASCII
// letter case, at most 50 searches) live in `save_search`, not in the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/outcome.h"
#include "database/database.h"

namespace insights {

inline constexpr std::size_t MAX_SAVED_SEARCH_NAME_CHARS = 80;
inline constexpr std::int64_t MAX_SAVED_SEARCHES = 50;

struct SavedSearch {
  std::string id;
  std::string name;
  std::string query;
  std::string created_at;

  bool operator==(const SavedSearch&) const = default;
};

void write_json(std::string& out, const SavedSearch& search);

// Stores the trimmed name and query under a new id; the error is the final
// message (a rule's sentence, or "Failed to save the search: " and the cause).
ov::Outcome<SavedSearch> save_search(db::Database& database, std::string_view name, std::string_view query);
// Every saved search, by lower(name) (ASCII letters folded, then bytes).
db::StorageResult<std::vector<SavedSearch>> list_saved_searches(db::Database& database);
// How many rows went: 1, or 0 for an id no search has.
db::StorageResult<std::uint64_t> delete_saved_search(db::Database& database, std::string_view id);

}  // namespace insights
