// The UTC clock and calendar text, on std::chrono's civil calendar. Nothing
// here consults the local time zone: every split of an instant into date and
// time is a floor to whole UTC days.
#include "text/clock.h"

#include <cstdint>

namespace text {
namespace {

using std::chrono::days;
using std::chrono::nanoseconds;
using std::chrono::sys_days;

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kWeekdayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// No check is made here: 2026-02-29 becomes a year_month_day whose ok() is false, which is what
// read_date tests for.
std::chrono::year_month_day to_ymd(CivilDate d) {
  return {std::chrono::year{d.year}, std::chrono::month{d.month}, std::chrono::day{d.day}};
}

CivilDate from_ymd(std::chrono::year_month_day ymd) {
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day())};
}

// Writes `value` with at least `width` digits, zero-padded.
void append_number(std::string& out, std::uint64_t value, int width) {
  // The largest 64-bit unsigned value has twenty digits, so the buffer cannot overrun. Digits are
  // collected lowest first and written back in reverse.
  char digits[20];
  int n = 0;
  // The body runs before the test so that zero still yields one digit.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) out.push_back('0');
  while (n > 0) out.push_back(digits[--n]);
}

// Four digits for 0..9999; outside that range a sign and at least four digits,
// so that the text still reads back unambiguously.
void append_year(std::string& out, int year) {
  if (year < 0) {
    out.push_back('-');
  } else if (year > 9999) {
    out.push_back('+');
  }
  // Widened before the sign is dropped, because negating the smallest int would overflow in int.
  // Year -44 arrives here as 44 and comes out as "-0044".
  const std::int64_t y = year;
  append_number(out, static_cast<std::uint64_t>(y < 0 ? -y : y), 4);
}

void append_day(std::string& out, CivilDate d) {
  append_year(out, d.year);
  out.push_back('-');
  append_number(out, d.month, 2);
  out.push_back('-');
  append_number(out, d.day, 2);
}

struct UtcParts {
  CivilDate date;
  std::chrono::hh_mm_ss<nanoseconds> time;
};

UtcParts split_utc(TimePoint t) {
  // The floor goes toward the past, so t - day is never negative: one nanosecond before 1970 gives
  // day -1 and 23:59:59.999999999. The casts to unsigned in rfc3339 and format_utc depend on this.
  const sys_days day = std::chrono::floor<days>(t);
  return {from_ymd(std::chrono::year_month_day{day}), std::chrono::hh_mm_ss<nanoseconds>{t - day}};
}

// Exactly `count` decimal digits at `pos`.
std::optional<unsigned> read_digits(std::string_view s, std::size_t pos, std::size_t count) {
  // A text that is too short gives none, so callers may pass positions past its end without
  // checking the size first.
  if (pos + count > s.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(s[i] - '0');
  }
  return value;
}

bool has_char(std::string_view s, std::size_t pos, char c) { return pos < s.size() && s[pos] == c; }

// "YYYY-MM-DD" at `pos`: four-digit year, two-digit month and day, a real date.
std::optional<CivilDate> read_date(std::string_view s, std::size_t pos) {
  // Only the ten characters from `pos` are looked at. Whatever follows is for the caller to judge:
  // parse_day fixes the length beforehand, and parse_rfc3339 reads on from position 10.
  const auto year = read_digits(s, pos, 4);
  const auto month = read_digits(s, pos + 5, 2);
  const auto day = read_digits(s, pos + 8, 2);
  if (!year || !month || !day || !has_char(s, pos + 4, '-') || !has_char(s, pos + 7, '-')) {
    return std::nullopt;
  }
  const CivilDate date{static_cast<int>(*year), *month, *day};
  // Digits alone let through month 13, day 0 or 31 April; ok() refuses them before any caller
  // turns the date into a day count.
  if (!to_ymd(date).ok()) return std::nullopt;
  return date;
}

// "HH:MM" at `pos` with HH 00..23 and MM 00..59; the minutes of the day.
std::optional<std::int64_t> read_hour_minute(std::string_view s, std::size_t pos) {
  const auto hour = read_digits(s, pos, 2);
  const auto minute = read_digits(s, pos + 3, 2);
  if (!hour || !minute || !has_char(s, pos + 2, ':') || *hour > 23 || *minute > 59) {
    return std::nullopt;
  }
  // 08:30 gives 8 * 60 + 30 = 510. The same reader serves the time of day and the offset, so an
  // offset is limited to 23:59 too.
  return std::int64_t{*hour} * 60 + *minute;
}

}  // namespace

// The system clock may tick in a different unit, so its reading is converted to the nanoseconds of
// TimePoint.
TimePoint now() { return std::chrono::time_point_cast<nanoseconds>(std::chrono::system_clock::now()); }

std::string rfc3339(TimePoint t) {
  const UtcParts parts = split_utc(t);
  std::string out;
  // 19 characters of date and time, up to 10 of fraction with its point, and 6 of offset, for a
  // four-digit year.
  out.reserve(35);
  append_day(out, parts.date);
  out.push_back('T');
  append_number(out, static_cast<std::uint64_t>(parts.time.hours().count()), 2);
  out.push_back(':');
  append_number(out, static_cast<std::uint64_t>(parts.time.minutes().count()), 2);
  out.push_back(':');
  append_number(out, static_cast<std::uint64_t>(parts.time.seconds().count()), 2);
  const auto nanos = static_cast<std::uint64_t>(parts.time.subseconds().count());
  if (nanos != 0) {
    out.push_back('.');
    // The coarsest unit is tried first. 120'000'000 divides by a thousand as well, so the other
    // order would write ".120000" instead of ".120".
    if (nanos % 1'000'000 == 0) {
      append_number(out, nanos / 1'000'000, 3);
    } else if (nanos % 1'000 == 0) {
      append_number(out, nanos / 1'000, 6);
    } else {
      append_number(out, nanos, 9);
    }
  }
  out += "+00:00";
  return out;
}

std::string now_rfc3339() { return rfc3339(now()); }

std::optional<TimePoint> parse_rfc3339(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SS, then an optional fraction, then the offset.
  const auto date = read_date(s, 0);
  if (!date || !(has_char(s, 10, 'T') || has_char(s, 10, 't'))) return std::nullopt;
  const auto minutes = read_hour_minute(s, 11);
  const auto second = read_digits(s, 17, 2);
  if (!minutes || !has_char(s, 16, ':') || !second || *second > 59) return std::nullopt;

  std::size_t pos = 19;
  std::int64_t fraction = 0;  // nanoseconds
  if (has_char(s, pos, '.')) {
    ++pos;
    const std::size_t first = pos;
    // The weight of the next digit in nanoseconds. It falls to 1 at the ninth digit and then to 0,
    // so further digits are consumed but add nothing, and no length of fraction can overflow.
    std::int64_t scale = 100'000'000;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      fraction += (s[pos] - '0') * scale;
      scale /= 10;
      ++pos;
    }
    if (pos == first) return std::nullopt;
  }

  std::int64_t offset_minutes = 0;
  if (has_char(s, pos, 'Z') || has_char(s, pos, 'z')) {
    ++pos;
  } else if (has_char(s, pos, '+') || has_char(s, pos, '-')) {
    // `pos` stays on the sign until the offset is read, because the sign is looked at again below;
    // the step of 6 then passes the sign and "hh:mm".
    const auto offset = read_hour_minute(s, pos + 1);
    if (!offset) return std::nullopt;
    offset_minutes = s[pos] == '-' ? -*offset : *offset;
    pos += 6;
  } else {
    return std::nullopt;
  }
  // The offset must end the text, so a trailing blank or a second Z is refused.
  if (pos != s.size()) return std::nullopt;

  // The local reading minus its offset is UTC. Every term is small except the
  // final scaling to nanoseconds, which is checked: years past 2262 overflow.
  const std::int64_t day_number = sys_days{to_ymd(*date)}.time_since_epoch().count();
  // For 03:00 at -05:30 the minutes are 180 + 330 = 510, which is 08:30 UTC. For 05:00 at +14:00
  // they are 300 - 840 = -540, which simply lands on the day before.
  const std::int64_t seconds = day_number * 86'400 + (*minutes - offset_minutes) * 60 + *second;
  std::int64_t total = 0;
  // Both built-ins return true when the result does not fit. The fraction is added even before
  // 1970, since `seconds` is already the floor: -1 second plus 999'999'999 gives -1 nanosecond.
  if (__builtin_mul_overflow(seconds, std::int64_t{1'000'000'000}, &total) ||
      __builtin_add_overflow(total, fraction, &total)) {
    return std::nullopt;
  }
  return TimePoint{nanoseconds{total}};
}

std::string format_utc(TimePoint t, std::string_view pattern) {
  const UtcParts parts = split_utc(t);
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A '%' at the very end has no conversion after it and is copied like ordinary text.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out.push_back(pattern[i]);
      continue;
    }
    // Stepping past the conversion character here keeps the second '%' of "%%" from starting
    // another conversion.
    const char conversion = pattern[++i];
    switch (conversion) {
      case 'Y':
        append_year(out, parts.date.year);
        break;
      case 'm':
        append_number(out, parts.date.month, 2);
        break;
      case 'd':
        append_number(out, parts.date.day, 2);
        break;
      case 'H':
        append_number(out, static_cast<std::uint64_t>(parts.time.hours().count()), 2);
        break;
      case 'M':
        append_number(out, static_cast<std::uint64_t>(parts.time.minutes().count()), 2);
        break;
      case 'S':
        append_number(out, static_cast<std::uint64_t>(parts.time.seconds().count()), 2);
        break;
      case 'B':
        out += month_name(parts.date.month);
        break;
      case 'A':
        out += weekday_name(parts.date);
        break;
      case '%':
        out.push_back('%');
        break;
      default:
        out.push_back('%');
        out.push_back(conversion);
        break;
    }
  }
  return out;
}

CivilDate utc_date(TimePoint t) { return split_utc(t).date; }

std::string day_text(CivilDate d) {
  std::string out;
  append_day(out, d);
  return out;
}

std::string today_text() { return day_text(utc_date(now())); }

std::optional<CivilDate> parse_day(std::string_view s) {
  // read_date ignores what follows the date, so without this check "2026-12-15 " would pass.
  if (s.size() != 10) return std::nullopt;
  return read_date(s, 0);
}

const char* month_name(unsigned month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

// The ISO encoding runs from 1 for Monday to 7 for Sunday; taking one off makes it an index into
// kWeekdayNames.
unsigned weekday(CivilDate d) { return std::chrono::weekday{sys_days{to_ymd(d)}}.iso_encoding() - 1; }

const char* weekday_name(CivilDate d) { return kWeekdayNames[weekday(d)]; }

IsoWeek iso_week(CivilDate d) {
  // A week belongs to the year that holds its Thursday; week 1 is the one
  // holding the year's first Thursday.
  const sys_days day{to_ymd(d)};
  // Back to Monday, then on to Thursday. Sunday 2027-01-03 goes back 6 days to 2026-12-28 and
  // forward 3 to 2026-12-31, so its week belongs to 2026.
  const sys_days thursday = day - days{weekday(d)} + days{3};
  const std::chrono::year year = std::chrono::year_month_day{thursday}.year();
  const sys_days first_day{year / std::chrono::January / 1};
  // Counts whole weeks from 1 January to that Thursday: 2026-12-31 is 364 days in, and 364 / 7 + 1
  // = 53.
  const auto week = static_cast<unsigned>((thursday - first_day).count() / 7 + 1);
  return {static_cast<int>(year), week};
}

}  // namespace text
