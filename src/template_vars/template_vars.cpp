#include "template_vars/template_vars.h"

#include <chrono>
#include <optional>

#include "text/case.h"
#include "text/whitespace.h"

namespace template_vars {
namespace {

std::string two_digits(unsigned n) {
  std::string out;
  if (n < 10) out.push_back('0');
  out += std::to_string(n);
  return out;
}

// "%H:%M" of the instant, in UTC.
std::string clock_time(text::TimePoint now) {
  const auto since_midnight = now - std::chrono::floor<std::chrono::days>(now);
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(since_midnight).count();
  return two_digits(static_cast<unsigned>(minutes / 60)) + ":" + two_digits(static_cast<unsigned>(minutes % 60));
}

std::optional<std::string> value_of(std::string_view name, const TemplateContext& context) {
  const text::CivilDate date = text::utc_date(context.now);
  const std::string day = text::day_text(date);  // "%Y-%m-%d"
  if (name == "iso") return text::rfc3339(context.now);
  if (name == "date") return day;
  if (name == "time") return clock_time(context.now);
  if (name == "datetime" || name == "timestamp") return day + " " + clock_time(context.now);
  if (name == "year") return day.substr(0, day.size() - 6);  // the "%Y" part
  if (name == "month") return std::string(text::month_name(date.month));
  if (name == "weekday" || name == "day") return std::string(text::weekday_name(date));
  if (name == "week") return "W" + two_digits(text::iso_week(date).week);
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
  out.append(input.substr(at));
  return out;
}

}  // namespace template_vars
