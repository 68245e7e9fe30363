// The UTC clock and calendar text. No local time zone is ever applied.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

using TimePoint = std::chrono::sys_time<std::chrono::nanoseconds>;

TimePoint now();

// RFC 3339 in UTC with the offset "+00:00" and a fraction of 0, 3, 6 or 9
// digits as needed: 2026-12-15T08:30:00+00:00, 2026-12-15T08:30:00.120+00:00.
std::string rfc3339(TimePoint t);
std::string now_rfc3339();
// Reads an RFC 3339 timestamp with any offset (Z or +hh:mm / -hh:mm) and any
// fraction; none when it is not one. 'T' and 'Z' may be lower case; digits
// past the ninth of the fraction are dropped; a leap second (:60) is refused,
// as is an instant the time point cannot hold (before 1677 or after 2262).
std::optional<TimePoint> parse_rfc3339(std::string_view s);

// `t` in UTC through the strftime conversions %Y (four-digit year), %m, %d,
// %H, %M, %S (two digits), %B (full English month), %A (full English weekday)
// and %%; any other character, other conversions included, is copied.
std::string format_utc(TimePoint t, std::string_view pattern);

struct CivilDate {
  int year = 1970;
  unsigned month = 1;  // 1..12
  unsigned day = 1;    // 1..31
};

CivilDate utc_date(TimePoint t);
std::string day_text(CivilDate d);                       // "%Y-%m-%d" (a year outside 0..9999 gets a sign)
std::string today_text();                                // for tests: UTC today as "%Y-%m-%d"
std::optional<CivilDate> parse_day(std::string_view s);  // "%Y-%m-%d"

// The calendar functions below take a valid date (as parse_day and utc_date give).
const char* month_name(unsigned month);  // 1 -> "January"; "" outside 1..12
unsigned weekday(CivilDate d);           // 0 = Monday .. 6 = Sunday (ISO order)
const char* weekday_name(CivilDate d);   // "Monday"
struct IsoWeek {
  int year;
  unsigned week;  // 1..53
};
IsoWeek iso_week(CivilDate d);

}  // namespace text
