/*
 * Checks the clock and calendar functions against fixed tables and against the C library. Instants
 * are built by `at` straight from std::chrono, so the expected values do not pass through the
 * parser or the formatter under test. The timestamp tests cover writing, reading and refusal; the
 * clock test brackets the current time between two C library readings. The calendar tests end with
 * a day-by-day comparison of ISO weeks with strftime. Many rows sit at edges: the instant before
 * 1970, leap days, year ends and the limits of a 64-bit nanosecond count.
 */
#include "text/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace text {
namespace {

using std::chrono::nanoseconds;
using std::chrono::sys_days;

// Takes UTC fields. The nanoseconds are added on top of the whole second, so 120'000'000 means
// .120; the date is not checked, so callers must pass a real one.
TimePoint at(int y, unsigned m, unsigned d, int hh, int mm, int ss, std::int64_t ns = 0) {
  return TimePoint{sys_days{std::chrono::year{y} / m / d}} + std::chrono::hours{hh} + std::chrono::minutes{mm} +
         std::chrono::seconds{ss} + nanoseconds{ns};
}

TEST(Rfc3339, WritesUtcWithTheShortestOfFourFractionLengths) {
  struct Case {
    TimePoint t;
    std::string text;
  };
  // The rows reach each fraction length both with large values and with the smallest unit, where
  // leading zeros must be kept: 1'000 nanoseconds is ".000001". The value 100'000'010 needs all
  // nine digits because of its last two.
  const Case cases[] = {
      {at(2026, 12, 15, 8, 30, 0), "2026-12-15T08:30:00+00:00"},
      {at(2026, 12, 15, 8, 30, 0, 120'000'000), "2026-12-15T08:30:00.120+00:00"},
      {at(2026, 12, 15, 8, 30, 0, 1'000'000), "2026-12-15T08:30:00.001+00:00"},
      {at(2026, 12, 15, 8, 30, 0, 123'456'000), "2026-12-15T08:30:00.123456+00:00"},
      {at(2026, 12, 15, 8, 30, 0, 1'000), "2026-12-15T08:30:00.000001+00:00"},
      {at(2026, 12, 15, 8, 30, 0, 123'456'789), "2026-12-15T08:30:00.123456789+00:00"},
      {at(2026, 12, 15, 8, 30, 0, 1), "2026-12-15T08:30:00.000000001+00:00"},
      {at(2026, 12, 15, 8, 30, 0, 100'000'010), "2026-12-15T08:30:00.100000010+00:00"},
      {TimePoint{}, "1970-01-01T00:00:00+00:00"},
      {at(2024, 2, 29, 23, 59, 59, 999'999'999), "2024-02-29T23:59:59.999999999+00:00"},
      // Before 1970 the day is still the floor, not a truncation toward zero.
      {TimePoint{nanoseconds{-1}}, "1969-12-31T23:59:59.999999999+00:00"},
      {TimePoint{nanoseconds{-1'000'000'000}}, "1969-12-31T23:59:59+00:00"},
      {at(1700, 3, 1, 0, 0, 0, 5'000), "1700-03-01T00:00:00.000005+00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rfc3339(c.t), c.text);
    // Each text is also read back, so nothing may be lost between writing and parsing, before 1970
    // included.
    EXPECT_EQ(parse_rfc3339(c.text), c.t) << c.text;
  }
}

TEST(Rfc3339, ReadsOffsetsFractionsAndLowerCaseLetters) {
  // The offset rows up to +23:29 all name this one instant: 22:30 less 14:00, 03:00 plus 5:30, and
  // 07:59 on the 16th less 23:29 each come to 08:30 on the 15th.
  const TimePoint base = at(2026, 12, 15, 8, 30, 0);
  struct Case {
    std::string text;
    TimePoint t;
  };
  const Case cases[] = {
      {"2026-12-15T08:30:00Z", base},
      {"2026-12-15t08:30:00z", base},
      {"2026-12-15T08:30:00+00:00", base},
      {"2026-12-15T08:30:00-00:00", base},
      {"2026-12-15T22:30:00+14:00", base},
      {"2026-12-15T03:00:00-05:30", base},
      {"2026-12-16T07:59:00+23:29", base},
      {"2026-12-15T08:30:00.5Z", base + nanoseconds{500'000'000}},
      {"2026-12-15T08:30:00.12Z", base + nanoseconds{120'000'000}},
      {"2026-12-15T08:30:00.1234Z", base + nanoseconds{123'400'000}},
      {"2026-12-15T08:30:00.12345678Z", base + nanoseconds{123'456'780}},
      {"2026-12-15T08:30:00.123456789Z", base + nanoseconds{123'456'789}},
      {"2026-12-15T08:30:00.1234567891234Z", base + nanoseconds{123'456'789}},
      {"2026-12-15T08:30:00.000+00:00", base},
      // The offset can carry the instant into another day, month and year.
      {"2027-01-01T05:00:00+14:00", at(2026, 12, 31, 15, 0, 0)},
      {"2026-12-31T20:00:00-10:00", at(2027, 1, 1, 6, 0, 0)},
      {"2024-02-29T00:00:00Z", at(2024, 2, 29, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    // The optional is compared directly with the instant, so a refused text counts as a mismatch
    // and the loop goes on to the next row.
    EXPECT_EQ(parse_rfc3339(c.text), c.t) << c.text;
  }
}

TEST(Rfc3339, RefusesWhatIsNotATimestamp) {
  // Most rows break a single rule of the form. The last three are well formed but lie outside a
  // signed 64-bit count of nanoseconds, whose final instant falls late on 2262-04-11.
  const char* bad[] = {
      "",
      "2026-12-15",
      "2026-12-15T08:30:00",    // no offset
      "2026-12-15 08:30:00Z",   // blank instead of T
      "2026-12-15T08:30Z",      // no seconds
      "2026-12-15T08:30:00.Z",  // empty fraction
      "2026-12-15T08:30:00,5Z",
      "2026-12-15T08:30:00+0000",
      "2026-12-15T08:30:00+00",
      "2026-12-15T08:30:00+24:00",
      "2026-12-15T08:30:00+00:60",
      "2026-12-15T08:30:00Z ",
      " 2026-12-15T08:30:00Z",
      "2026-12-15T08:30:00ZZ",
      "2026-12-15T24:00:00Z",
      "2026-12-15T23:60:00Z",
      "2026-12-15T23:59:60Z",  // leap second
      "2026-13-01T00:00:00Z",
      "2026-00-01T00:00:00Z",
      "2026-02-29T00:00:00Z",  // not a leap year
      "2026-04-31T00:00:00Z",
      "2026-12-00T00:00:00Z",
      "26-12-15T08:30:00Z",
      "+2026-12-15T08:30:00Z",
      "2026-1-15T08:30:00Z",
      "2026/12/15T08:30:00Z",
      "2026-12-15T8:30:00Z",
      "2026-12-15T08:30:00.5x",
      "２026-12-15T08:30:00Z",  // full-width digit
      "1600-01-01T00:00:00Z",   // outside what a time point holds
      "9999-12-31T23:59:59Z",
      "2262-04-12T00:00:00Z",
  };
  for (const char* text : bad) {
    EXPECT_EQ(parse_rfc3339(text), std::nullopt) << text;
  }
}

TEST(Clock, NowIsUtcWhateverTheLocalZone) {
  // The tests run far from UTC (UTC+14): the local date differs from the UTC
  // date for fourteen hours of every day.
  const std::time_t before = std::time(nullptr);
  // The stamp and the date are taken between the two time() readings. Midnight UTC may pass in
  // between, so the date of either reading is accepted below.
  const std::string stamp = now_rfc3339();
  const std::string today = today_text();
  const std::time_t after = std::time(nullptr);
  std::tm utc{};
  // `utc` is filled again for the second reading, so the first date must be turned into text
  // before that happens.
  gmtime_r(&before, &utc);
  char expected_before[16];
  std::strftime(expected_before, sizeof expected_before, "%Y-%m-%d", &utc);
  gmtime_r(&after, &utc);
  char expected_after[16];
  std::strftime(expected_after, sizeof expected_after, "%Y-%m-%d", &utc);
  EXPECT_TRUE(today == expected_before || today == expected_after) << today;
  EXPECT_EQ(stamp.substr(stamp.size() - 6), "+00:00");
  EXPECT_TRUE(stamp.starts_with(expected_before) || stamp.starts_with(expected_after)) << stamp;

  const auto parsed = parse_rfc3339(stamp);
  ASSERT_TRUE(parsed.has_value());
  // time() counts whole seconds, so the stamp is floored to seconds before it is compared with the
  // two readings.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(*parsed).time_since_epoch().count();
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

TEST(Clock, FormatUtc) {
  // Single-digit month, day, minute and second show the zero padding, and the 987 milliseconds
  // must appear in no output.
  const TimePoint t = at(2026, 3, 7, 23, 5, 9, 987'000'000);
  struct Case {
    std::string pattern, text;
  };
  // The "100%% %Q%" row covers three cases at once: "%%" gives one '%', the unknown "%Q" is copied
  // whole, and the final '%' stands for itself.
  const Case cases[] = {
      {"%Y-%m-%d", "2026-03-07"},
      {"%H:%M", "23:05"},
      {"%Y-%m-%d %H:%M", "2026-03-07 23:05"},
      {"%H:%M:%S", "23:05:09"},
      {"%Y", "2026"},
      {"%B", "March"},
      {"%A", "Saturday"},
      {"100%% %Q%", "100% %Q%"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_utc(t, c.pattern), c.text) << c.pattern;
  }
  EXPECT_EQ(format_utc(TimePoint{nanoseconds{-1}}, "%Y-%m-%d %H:%M:%S %A"), "1969-12-31 23:59:59 Wednesday");
}

TEST(Days, UtcDateTextAndStrictReading) {
  EXPECT_EQ(day_text(utc_date(at(2026, 12, 31, 23, 59, 59, 999'999'999))), "2026-12-31");
  EXPECT_EQ(day_text(utc_date(TimePoint{nanoseconds{-1}})), "1969-12-31");
  // These dates are built directly because parse_day accepts only four plain digits for the year.
  // They show the padding and both signs.
  EXPECT_EQ(day_text({7, 1, 2}), "0007-01-02");
  EXPECT_EQ(day_text({12345, 6, 7}), "+12345-06-07");
  EXPECT_EQ(day_text({-44, 3, 15}), "-0044-03-15");

  // 2000 is a leap year because 400 divides it; 1900, refused below, is not. Year 9999 is fine
  // here although parse_rfc3339 refuses it, since a CivilDate holds plain fields and no nanosecond
  // count.
  for (const char* text : {"2026-12-15", "2024-02-29", "2000-02-29", "0001-01-01", "9999-12-31"}) {
    const auto day = parse_day(text);
    ASSERT_TRUE(day.has_value()) << text;
    EXPECT_EQ(day_text(*day), text);
  }
  for (const char* text : {"", "2026-12-1", "2026-1-15", "26-12-15", "2026-12-15 ", " 2026-12-15",
                           "2026-12-15T00:00:00Z", "2026/12/15", "2026-02-29", "1900-02-29", "2026-13-01", "2026-00-10",
                           "2026-06-31", "2026-06-00", "+026-06-01", "2026-0a-01", "20261215"}) {
    EXPECT_EQ(parse_day(text).has_value(), false) << text;
  }
}

TEST(Calendar, MonthAndWeekdayNames) {
  const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  for (unsigned m = 1; m <= 12; ++m) EXPECT_STREQ(month_name(m), months[m - 1]);
  EXPECT_STREQ(month_name(0), "");
  EXPECT_STREQ(month_name(13), "");

  // 2026-12-14 is a Monday; a week of days from there, across the year end too.
  const char* days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  // `i` is both the number of days after that Monday and the expected weekday number.
  for (unsigned i = 0; i < 7; ++i) {
    const CivilDate d{2026, 12, 14 + i};
    EXPECT_EQ(weekday(d), i);
    EXPECT_STREQ(weekday_name(d), days[i]);
  }
  EXPECT_STREQ(weekday_name({1970, 1, 1}), "Thursday");
  EXPECT_STREQ(weekday_name({2000, 2, 29}), "Tuesday");
  EXPECT_STREQ(weekday_name({2027, 1, 3}), "Sunday");
  EXPECT_STREQ(weekday_name({1969, 12, 31}), "Wednesday");
}

TEST(Calendar, IsoWeeksAtYearEdges) {
  struct Case {
    CivilDate date;
    int year;
    unsigned week;
  };
  // 2026 begins on a Thursday and so has 53 weeks. The rows step over the Sunday to Monday change,
  // where both the week and its year may move.
  const Case cases[] = {
      {{2021, 1, 1}, 2020, 53},  // Friday: still the last week of 2020
      {{2021, 1, 3}, 2020, 53},   {{2021, 1, 4}, 2021, 1},    {{2020, 12, 31}, 2020, 53},
      {{2026, 1, 1}, 2026, 1},    // Thursday: week 1 of its own year
      {{2025, 12, 29}, 2026, 1},  // Monday of that week, still in 2025
      {{2026, 12, 31}, 2026, 53}, {{2027, 1, 3}, 2026, 53},   {{2027, 1, 4}, 2027, 1},
      {{2024, 12, 30}, 2025, 1},  {{2023, 1, 1}, 2022, 52},   {{2023, 1, 2}, 2023, 1},
      {{2026, 2, 12}, 2026, 7},   {{2026, 12, 15}, 2026, 51}, {{2015, 12, 31}, 2015, 53},
      {{2016, 1, 3}, 2015, 53},   {{2019, 12, 30}, 2020, 1},
  };
  for (const auto& c : cases) {
    // Adds the date to the message of a failure in this round of the loop.
    SCOPED_TRACE(day_text(c.date));
    const IsoWeek w = iso_week(c.date);
    EXPECT_EQ(w.year, c.year);
    EXPECT_EQ(w.week, c.week);
  }
}

// 400 years are a full Gregorian cycle of 146'097 days, an exact number of weeks, so the pattern
// of leap years and weekdays repeats after it.
TEST(Calendar, IsoWeeksAgreeWithTheCWeekNumberOverFourCenturies) {
  // strftime's %G and %V on a broken-down date (no time zone involved).
  for (sys_days d = sys_days{std::chrono::year{1900} / 1 / 1}; d < sys_days{std::chrono::year{2300} / 1 / 1};
       d += std::chrono::days{1}) {
    const std::chrono::year_month_day ymd{d};
    const CivilDate date{static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                         static_cast<unsigned>(ymd.day())};
    // Filled by hand, without mktime. %G and %V are worked out from the year, the weekday and the
    // day of the year, so those three must agree with the date.
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = static_cast<int>(date.month) - 1;
    tm.tm_mday = static_cast<int>(date.day);
    // tm_wday counts from Sunday as 0, as c_encoding does; weekday() counts from Monday and would
    // not fit here.
    tm.tm_wday = static_cast<int>(std::chrono::weekday{d}.c_encoding());
    tm.tm_yday = (d - sys_days{ymd.year() / 1 / 1}).count();
    char expected[16];
    std::strftime(expected, sizeof expected, "%G-%V", &tm);
    const IsoWeek w = iso_week(date);
    char actual[16];
    std::snprintf(actual, sizeof actual, "%04d-%02u", w.year, w.week);
    // An ASSERT stops at the first wrong day, where an EXPECT could report thousands.
    ASSERT_STREQ(actual, expected) << day_text(date);
  }
}

}  // namespace
}  // namespace text
