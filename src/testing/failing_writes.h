// Faults injected through the real engine: a trigger makes the database
// refuse a write, as a full disk or a broken constraint would, so the code
// under test meets a real failure and no mock.
#pragma once

#include <string_view>

#include "database/database.h"

namespace testing_support {

// Makes every `event` on `table` whose row meets `when` fail with `message`.
// `event` is what a trigger names: "INSERT", "DELETE", "UPDATE" or
// "UPDATE OF column". The trigger is called "injected_<event>_<table>" (with
// "_" for the blanks), for a test that drops it again.
void fail_writes(db::Database& database, std::string_view table, std::string_view event = "INSERT",
                 std::string_view when = "1", std::string_view message = "injected failure");

}  // namespace testing_support
