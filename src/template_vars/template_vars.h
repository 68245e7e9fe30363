// Template variables: "{{name}}" in a new note's title and template texts,
// replaced by the note's title or by a value of its creation instant, in UTC.
// The names (trimmed, ASCII letters compared without case): iso, date, time,
// datetime, timestamp, year, month, weekday, day, week, title.
#pragma once

#include <string>
#include <string_view>

#include "text/clock.h"

namespace template_vars {

struct TemplateContext {
  std::string title;   // inserted for {{title}}, unchanged
  text::TimePoint now; // every other value is read from this instant (UTC)
};

// One left-to-right pass; inserted values are never scanned again. A reference
// that names no variable, and an unclosed "{{", stay as written.
std::string expand_template_variables(std::string_view input, const TemplateContext& context);

}  // namespace template_vars
