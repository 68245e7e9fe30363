// Template variables: "{{name}}" in a new note's title and template texts,
// replaced by the note's title or by a value of its creation instant, in UTC
// (or of the day the note is made for, when one is given).
// The names (trimmed, ASCII letters compared without case): iso, date, time,
// datetime, timestamp, year, month, weekday, day, week, title.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/clock.h"

namespace template_vars {

struct TemplateContext {
  std::string title;    // inserted for {{title}}, unchanged
  text::TimePoint now;  // every other value is read from this instant (UTC)
  // The day a note is made for (a daily note for another day): the values
  // read this calendar day at `now`'s time of day. None: `now` as it is.
  std::optional<text::CivilDate> day = std::nullopt;
};

// One left-to-right pass; inserted values are never scanned again. A reference
// that names no variable, and an unclosed "{{", stay as written.
std::string expand_template_variables(std::string_view input, const TemplateContext& context);

}  // namespace template_vars
