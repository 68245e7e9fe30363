// The rows a note change leaves behind, read back for the tests: link
// targets, writing activity, and every row of the note tables as text (to
// show that a failed operation changed nothing).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/database.h"

namespace testing_support {

// The targets of a note's outgoing link rows, sorted.
std::vector<std::string> link_targets(db::Database& database, std::string_view source_id);

// (day, note id) rows of writing activity, in order.
std::vector<std::pair<std::string, std::string>> activity_rows(db::Database& database);

// Every row of the notes, blocks, links and versions tables as text, in
// storage order.
std::string dump(db::Database& database);

}  // namespace testing_support
