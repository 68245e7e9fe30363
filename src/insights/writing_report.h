// The writing-activity report: notes written per UTC day over a grid of
// whole weeks that starts on a Monday and ends with today, with the current
// and the longest streak of writing days, today's count and the busiest day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"
#include "text/clock.h"

namespace insights {

inline constexpr std::int64_t DEFAULT_ACTIVITY_WEEKS = 26;
inline constexpr std::int64_t MAX_ACTIVITY_WEEKS = 53;

struct ActivityDay {
  std::string day;  // "%Y-%m-%d"
  std::int64_t notes = 0;
};

struct WritingActivity {
  std::vector<ActivityDay> days;  // oldest first, ending with today
  std::int64_t current_streak = 0;
  std::int64_t longest_streak = 0;
  std::int64_t today = 0;
  std::int64_t busiest = 0;
  std::int64_t weeks = 0;  // after clamping to 1..53
};

void write_json(std::string& out, const ActivityDay& day);
void write_json(std::string& out, const WritingActivity& activity);

// (day text, rows) of `writing_activity` for the days from `first` to `last`
// inclusive that have rows, in the store's order.
db::StorageResult<std::vector<std::pair<std::string, std::int64_t>>> count_writing_days(db::Database& database,
                                                                                        text::CivilDate first,
                                                                                        text::CivilDate last);

// The report of the `weeks` (clamped to 1..53) ending with the UTC date `today`.
db::StorageResult<WritingActivity> compute_writing_activity(db::Database& database, std::int64_t weeks,
                                                            text::CivilDate today);

}  // namespace insights
