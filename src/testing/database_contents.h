// Every row of every table of a database as text, for a test that compares
// what a database holds before and after an operation.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "database/database.h"

namespace testing_support {

// Table name to its rows, each row its columns quoted as SQL literals and
// joined with "|", the rows sorted. The tables of injected faults are left out.
using DatabaseContents = std::map<std::string, std::vector<std::string>>;
DatabaseContents database_contents(db::Database& database);

}  // namespace testing_support
