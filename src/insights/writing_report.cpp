/*
 * Turns stored day counts into a dense daily series and draws streaks, peak and today's count from
 * it. The query returns a row just for days that have entries, so compute_writing_activity lays
 * those rows onto a zero-filled array indexed by days since the grid's start, and the streaks then
 * come from scans of that array. The JSON writers put the finished report out as an object.
 */
#include "insights/writing_report.h"

#include <algorithm>
#include <chrono>

#include "base/try.h"
#include "json/list_writer.h"
#include "json/writer.h"
#include "text/whitespace.h"

namespace insights {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Going through sys_days makes date arithmetic a plain day count, so month ends and leap years
// need no care here.
sys_days to_days(text::CivilDate d) {
  return sys_days{std::chrono::year{d.year} / std::chrono::month{d.month} / std::chrono::day{d.day}};
}

text::CivilDate to_date(sys_days d) {
  const std::chrono::year_month_day ymd{d};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day())};
}

}  // namespace

void write_json(std::string& out, const ActivityDay& day) {
  json::ObjectWriter(out).field("day", day.day).field("notes", day.notes).end();
}

void write_json(std::string& out, const WritingActivity& activity) {
  json::ObjectWriter w(out);
  json::write_json_list(w.key("days"), activity.days);
  w.field("current_streak", activity.current_streak)
      .field("longest_streak", activity.longest_streak)
      .field("today", activity.today)
      .field("busiest", activity.busiest)
      .field("weeks", activity.weeks)
      .end();
}

db::StorageResult<std::vector<std::pair<std::string, std::int64_t>>> count_writing_days(db::Database& database,
                                                                                        text::CivilDate first,
                                                                                        text::CivilDate last) {
  const std::string from = text::day_text(first);
  const std::string to = text::day_text(last);
  return database.locked([&](db::Connection& conn) {
    // The bounds are compared with the column as text, which agrees with date order because the
    // year-month-day form puts the largest unit first.
    return conn.query("SELECT day, COUNT(*) FROM writing_activity WHERE day >= ?1 AND day <= ?2 GROUP BY day",
                      {from, to}, [](const db::Row& row) -> db::StorageResult<std::pair<std::string, std::int64_t>> {
                        std::pair<std::string, std::int64_t> pair;
                        OV_TRY(pair.first, row.text(0));
                        OV_TRY(pair.second, row.int64(1));
                        return pair;
                      });
  });
}

db::StorageResult<WritingActivity> compute_writing_activity(db::Database& database, std::int64_t weeks,
                                                            text::CivilDate today) {
  WritingActivity report;
  report.weeks = std::clamp<std::int64_t>(weeks, 1, MAX_ACTIVITY_WEEKS);
  const sys_days last = to_days(today);
  // With two weeks asked for on a Wednesday (weekday 2), start is 7 + 2 = 9 days back, a Monday,
  // and the grid holds 10 days. The clamp to at least one week keeps start from passing today, so
  // totals is never empty and back() is valid.
  const sys_days start = last - days{7 * (report.weeks - 1) + text::weekday(today)};
  OV_TRY(const auto rows, count_writing_days(database, to_date(start), today));

  const std::size_t length = static_cast<std::size_t>((last - start).count()) + 1;
  std::vector<std::int64_t> totals(length, 0);
  for (const auto& [day_text, count] : rows) {
    const auto date = text::parse_day(text::trim(day_text));
    if (!date || count < 1) continue;
    const sys_days day = to_days(*date);
    // This check must precede the indexing: a day before start would give a negative offset, which
    // the cast turns into a huge index.
    if (day < start || day > last) continue;
    // Adding rather than assigning matters because day texts that differ just in surrounding white
    // space are separate groups in the query but trim to the same day.
    totals[static_cast<std::size_t>((day - start).count())] += count;
  }

  report.days.reserve(length);
  std::int64_t run = 0;
  for (std::size_t i = 0; i < length; ++i) {
    report.days.push_back({text::day_text(to_date(start + days{static_cast<std::int64_t>(i)})), totals[i]});
    run = totals[i] > 0 ? run + 1 : 0;
    report.longest_streak = std::max(report.longest_streak, run);
    report.busiest = std::max(report.busiest, totals[i]);
  }
  report.today = totals.back();
  // An empty today does not break the streak: it is counted from yesterday.
  std::size_t end = length;
  if (totals.back() == 0) --end;
  // For totals 1, 0, 2, 3, 0 the empty last day is skipped, then 3 and 2 are counted and the 0
  // stops the walk at a streak of 2.
  while (end > 0 && totals[end - 1] > 0) {
    ++report.current_streak;
    --end;
  }
  return report;
}

}  // namespace insights
