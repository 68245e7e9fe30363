// Statements of a test's own on the database's connection: setting up odd
// rows, breaking a table, reading back what an operation stored. A failure
// fails the test and names the statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace testing_support {

// Runs statements separated by semicolons.
void run_sql(db::Database& database, std::string_view sql);
// Runs one statement with its ?N parameters; a text with a second statement
// fails, as the connection refuses it: several go in the form above.
void run_sql(db::Database& database, std::string_view sql, const db::Params& params);

// The integer in the first column of the first row (a count, a comparison).
std::int64_t count(db::Database& database, std::string_view sql, const db::Params& params = {});

// The text in the first column of every row, in the statement's order.
std::vector<std::string> texts(db::Database& database, std::string_view sql, const db::Params& params = {});

}  // namespace testing_support
