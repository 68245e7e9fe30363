// Faults injected through the real engine: a trigger makes the database
// refuse a write, as a full disk or a broken constraint would, so the code
// under test meets a real failure and no mock.
#pragma once

#include <cstdint>
#include <string_view>

#include "database/database.h"

namespace testing_support {

// Makes every `event` on `table` whose row meets `when` fail with `message`.
// `event` is what a trigger names: "INSERT", "DELETE", "UPDATE" or
// "UPDATE OF column". The trigger is called "injected_<event>_<table>" (with
// "_" for the blanks), for a test that drops it again.
void fail_writes(db::Database& database, std::string_view table, std::string_view event = "INSERT",
                 std::string_view when = "1", std::string_view message = "injected failure");

// Counts the row writes (inserts, updates and deletes, those of the schema's
// own triggers included) of every table there is now, in the table
// injected_steps, and makes the `failing`-th of them fail with "injected
// failure"; none fails when `failing` is 0. A failed statement takes its
// count back with it, as it does every change it made.
void count_writes(db::Database& database, std::int64_t failing = 0);
// Which write fails from now on (0: none).
void fail_counted_write(db::Database& database, std::int64_t failing);
// The row writes counted since `count_writes` and not undone.
std::int64_t writes_counted(db::Database& database);

}  // namespace testing_support
