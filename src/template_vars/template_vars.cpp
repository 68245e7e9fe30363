/*
 * Copies a text while replacing each known "{{name}}" with its value. The scan finds a pair of
 * braces, passes the trimmed, lower-cased name to value_of, and appends either the value or the
 * reference as it was written. Values other than the title are formatted in UTC from the instant
 * that instant_of works out.
 */
#include "template_vars/template_vars.h"

#include <chrono>
#include <optional>

#include "text/case.h"
#include "text/whitespace.h"

namespace template_vars {
namespace {

// The instant the values are read from: the given day at the time of day of
// `now`, or `now` itself.
text::TimePoint instant_of(const TemplateContext& context) {
  if (!context.day) return context.now;
  using namespace std::chrono;
  // Rounds down to the start of the UTC day, so the difference added below is the time of day:
  // 23:50:07 on 16 December 2026 with day 1 January 2027 gives 1 January 2027, 23:50:07.
  const sys_days midnight = floor<days>(context.now);
  const sys_days day{year{context.day->year} / month{context.day->month} / std::chrono::day{context.day->day}};
  return day + (context.now - midnight);
}

std::optional<std::string> value_of(std::string_view name, const TemplateContext& context) {
  const text::TimePoint now = instant_of(context);
  if (name == "iso") return text::rfc3339(now);
  if (name == "date") return text::format_utc(now, "%Y-%m-%d");
  if (name == "time") return text::format_utc(now, "%H:%M");
  if (name == "datetime" || name == "timestamp") return text::format_utc(now, "%Y-%m-%d %H:%M");
  if (name == "year") return text::format_utc(now, "%Y");
  if (name == "month") return text::format_utc(now, "%B");
  if (name == "weekday" || name == "day") return text::format_utc(now, "%A");
  if (name == "week") {
    const unsigned week = text::iso_week(text::utc_date(now)).week;
    return std::string(week < 10 ? "W0" : "W") + std::to_string(week);
  }
  if (name == "title") return context.title;
  return std::nullopt;
}

}  // namespace

std::string expand_template_variables(std::string_view input, const TemplateContext& context) {
  std::string out;
  out.reserve(input.size());
  std::size_t at = 0;
  while (true) {
    const std::size_t open = input.find("{{", at);
    if (open == std::string_view::npos) break;
    // The first "}}" after the opening closes it, so "{{a{{date}}" holds the unknown name
    // "a{{date" and stays whole.
    const std::size_t close = input.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    out.append(input.substr(at, open - at));
    const std::string_view raw = input.substr(open + 2, close - open - 2);
    if (auto value = value_of(text::ascii_lower(text::trim(raw)), context)) {
      out.append(*value);
    } else {
      out.append("{{").append(raw).append("}}");
    }
    at = close + 2;
  }
  // Copies what follows the last closed reference, including an unclosed "{{".
  out.append(input.substr(at));
  return out;
}

}  // namespace template_vars
