/*
 * Checks the day-by-day record of written notes: one row per note and UTC day, rows that stay
 * after their note is deleted, and failures that reach the caller of one function but not of the
 * other.
 */
#include "database/writing_activity.h"

#include <gtest/gtest.h>

#include "testing/failing_writes.h"
#include "testing/fixed_time.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/note_rows.h"
#include "text/clock.h"

namespace db {
namespace {

using namespace testing_support;
using Activity = std::vector<std::pair<std::string, std::string>>;

TEST(WritingActivity, OneRowPerNoteAndUtcDay) {
  testing_support::FreshDatabase f;
  Database& database = *f;
  // Tests run far ahead of UTC: 23:59 UTC is already the next local day.
  const auto late = text::utc_date(instant("2026-03-05T23:59:00Z"));
  const auto early = text::utc_date(instant("2026-03-06T00:01:00Z"));
  // Three writes on one day must leave one row; the third call below is two minutes later in UTC
  // but on a new day, and adds its own.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(record_writing_activity(database, "a", late));
  ASSERT_TRUE(record_writing_activity(database, "b", late));
  ASSERT_TRUE(record_writing_activity(database, "a", early));
  EXPECT_EQ(activity_rows(database), (Activity{{"2026-03-05", "a"}, {"2026-03-05", "b"}, {"2026-03-06", "a"}}));
}

TEST(WritingActivity, RowsOutliveTheirNote) {
  testing_support::FreshDatabase f;
  Database& database = *f;
  const std::string id = add_note(database, "Gone soon");
  log_writing_activity_today(database, id);
  // The note is deleted for good, not trashed, and its activity still counts.
  ASSERT_TRUE(database.delete_document(id));
  EXPECT_EQ(activity_rows(database), (Activity{{text::today_text(), id}}));
}

TEST(WritingActivity, TodayIsTheUtcDateAndFailuresStayInside) {
  testing_support::FreshDatabase f;
  Database& database = *f;
  // Taken before the call and again in the comparison, as midnight UTC may pass in between.
  const std::string before = text::today_text();
  log_writing_activity_today(database, "n");
  const auto rows = activity_rows(database);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].first == before || rows[0].first == text::today_text());

  // From here on inserts are refused, so the row count must stay at 1.
  fail_writes(database, "writing_activity");
  auto failed = record_writing_activity(database, "n", text::utc_date(text::now()));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message, "injected failure");
  log_writing_activity_today(database, "m");  // returns nothing and does not throw
  EXPECT_EQ(activity_rows(database).size(), 1u);
}

}  // namespace
}  // namespace db
