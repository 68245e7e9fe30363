/*
 * Checks template expansion with fixed instants, so the expected texts don't depend on when the
 * tests run. The cases cover the names and the brace rules, a day given apart from the instant,
 * titles that themselves look like references, and dates around the turn of a year. A shared
 * helper turns RFC 3339 texts into instants.
 */
#include "template_vars/template_vars.h"

#include <gtest/gtest.h>

#include <optional>

namespace template_vars {
namespace {

// Dereferences the parse result unchecked, so callers must pass a valid RFC 3339 text.
text::TimePoint at(std::string_view rfc3339) { return *text::parse_rfc3339(rfc3339); }

TEST(TemplateVariables, EveryNameAndTheRulesOfThePass) {
  // 07:08:09.5 UTC on Thursday 5 March 2026; the tests run at UTC+14.
  const TemplateContext context{"Plans", at("2026-03-05T07:08:09.5Z")};
  // The brace cases follow from the scan taking the leftmost "{{" and then the nearest "}}":
  // "{{{date}}}" yields the name "{date", which is unknown, while "{{date}}}" is replaced and
  // leaves one brace over.
  const std::pair<const char*, const char*> cases[] = {
      {"Meeting {{date}}", "Meeting 2026-03-05"},
      {"{{ DATE }}", "2026-03-05"},
      {"{{Date}}", "2026-03-05"},
      {"{{\u00a0date\u3000}}", "2026-03-05"},  // Unicode white space is trimmed
      {"{{time}}", "07:08"},
      {"{{datetime}}", "2026-03-05 07:08"},
      {"{{timestamp}}", "2026-03-05 07:08"},
      {"{{year}}", "2026"},
      {"{{month}}", "March"},
      {"{{weekday}}", "Thursday"},
      {"{{day}}", "Thursday"},
      {"{{week}}", "W10"},
      {"{{iso}}", "2026-03-05T07:08:09.500+00:00"},
      {"{{title}}", "Plans"},
      {"{{date}} — {{weekday}}", "2026-03-05 — Thursday"},
      {"{{time}} and again {{time}}", "07:08 and again 07:08"},
      {"{{ Foo }}", "{{ Foo }}"},
      {"{{}}", "{{}}"},
      {"{{   }}", "{{   }}"},
      {"{{DAtE}}", "2026-03-05"},
      {"{{dàte}}", "{{dàte}}"},  // only ASCII letters fold
      {"a {{date}} b {{date", "a 2026-03-05 b {{date"},
      {"{{date", "{{date"},
      {"{{{date}}}", "{{{date}}}"},
      {"{{a{{date}}", "{{a{{date}}"},
      {"{{date}}}", "2026-03-05}"},
      {"}} alone", "}} alone"},
      {"{ {date} }", "{ {date} }"},
      {"", ""},
  };
  for (auto [input, expected] : cases) EXPECT_EQ(expand_template_variables(input, context), expected) << input;
}

// Date, weekday, month, year and week must all move to the given day while 23:50:07 stays. 1
// January 2027 is a Friday, so it still belongs to ISO week 53 of 2026 and reads W53 beside the
// year 2027.
TEST(TemplateVariables, AGivenDayIsReadAtTheInstantsTimeOfDay) {
  // Made on Wednesday 16 December 2026 at 23:50 UTC for Thursday 17, for
  // Friday 1 January 2027 and for a leap day.
  const text::TimePoint made = at("2026-12-16T23:50:07Z");
  const char* pattern = "{{date}} — {{weekday}} {{day}} {{month}} {{year}} {{week}} {{time}} {{datetime}} {{iso}}";
  const std::pair<std::optional<text::CivilDate>, const char*> cases[] = {
      {std::nullopt,
       "2026-12-16 — Wednesday Wednesday December 2026 W51 23:50 2026-12-16 23:50 2026-12-16T23:50:07+00:00"},
      {text::CivilDate{2026, 12, 17},
       "2026-12-17 — Thursday Thursday December 2026 W51 23:50 2026-12-17 23:50 2026-12-17T23:50:07+00:00"},
      {text::CivilDate{2027, 1, 1},
       "2027-01-01 — Friday Friday January 2027 W53 23:50 2027-01-01 23:50 2027-01-01T23:50:07+00:00"},
      {text::CivilDate{2024, 2, 29},
       "2024-02-29 — Thursday Thursday February 2024 W09 23:50 2024-02-29 23:50 2024-02-29T23:50:07+00:00"},
  };
  for (const auto& [day, expected] : cases) {
    EXPECT_EQ(expand_template_variables(pattern, {"T", made, day}), expected) << (day ? text::day_text(*day) : "none");
  }
}

// The title holds "{{date}}" and "{{title}}" as plain text. Scanning the output again would
// replace them, and the title would keep inserting itself.
TEST(TemplateVariables, InsertedValuesAreNotScannedAgain) {
  const TemplateContext context{"{{date}} {{title}}", at("2026-03-05T07:08:09Z")};
  EXPECT_EQ(expand_template_variables("{{title}} / {{date}}", context), "{{date}} {{title}} / 2026-03-05");
}

// ISO weeks run from Monday and belong to the year of their Thursday. Monday 30 December 2024 is
// therefore W01, its Thursday being 2 January 2025, though {{year}} still gives 2024; Sunday 3
// January 2021 closes W53 of 2020. The case at 23:59:59.999 shows that times are cut to the
// minute, not rounded into the next day.
TEST(TemplateVariables, WeeksAndDatesAreThoseOfUtc) {
  struct Case {
    const char* instant;
    const char* expected;  // "{{date}} {{year}} {{week}} {{weekday}} {{month}} {{time}}"
  };
  const Case cases[] = {
      // 00:30 on 1 January 2027 at UTC+14 is still 31 December 2026 in UTC.
      {"2026-12-31T10:30:00Z", "2026-12-31 2026 W53 Thursday December 10:30"},
      {"2026-02-14T23:59:59.999Z", "2026-02-14 2026 W07 Saturday February 23:59"},
      {"2027-01-04T00:00:00Z", "2027-01-04 2027 W01 Monday January 00:00"},
      {"2024-12-30T12:00:00Z", "2024-12-30 2024 W01 Monday December 12:00"},  // week-year not shown
      {"2021-01-03T12:00:00Z", "2021-01-03 2021 W53 Sunday January 12:00"},
  };
  for (const Case& c : cases) {
    const TemplateContext context{"", at(c.instant)};
    EXPECT_EQ(expand_template_variables("{{date}} {{year}} {{week}} {{weekday}} {{month}} {{time}}", context),
              c.expected)
        << c.instant;
  }
}

}  // namespace
}  // namespace template_vars
