/*
 * Passes alias lists to normalize_aliases and compares the kept list or the exact refusal
 * sentence. Tables cover the cleaning and the reserved characters; the limits are tried at the
 * bound and one past it.
 */
#include "database/note_aliases.h"

#include <gtest/gtest.h>

#include "base/outcome.h"

namespace db {
namespace {

template <class T>
std::string error_of(const ov::Outcome<T>& result) {
  return result ? std::string("<succeeded>") : result.error();
}

using List = std::vector<std::string>;

TEST(NormalizeAliases, CleansWrappingsAndDropsEmptiesAndRepeats) {
  const std::pair<List, List> cases[] = {
      {{}, {}},
      {{"  \"[[Road Map]]\"  "}, {"Road Map"}},
      {{"\"\" x \"\""}, {"x"}},
      {{"[[[[deep]]]]"}, {"deep"}},
      {{"##tag##"}, {"tag"}},
      {{"# spaced #"}, {"spaced"}},
      {{"  ", "\"\"", "[[]]", "###"}, {}},
      {{"Plan", "PLAN", "plan ", "Plän", "PLÄN"}, {"Plan", "Plän", "PLÄN"}},  // ASCII case only
      {{"b", "a", "B"}, {"b", "a"}},
  };
  for (const auto& [input, expected] : cases) {
    auto result = normalize_aliases(input);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, expected);
  }
}

// One bad entry refuses the whole list, even after a good one such as "ok".
TEST(NormalizeAliases, RefusesWithTheRuleSentence) {
  const std::pair<List, std::string> cases[] = {
      {{"ok", "a|b"}, "Alias 'a|b' cannot contain [ ] | # or line breaks."},
      {{"C# sharp"}, "Alias 'C# sharp' cannot contain [ ] | # or line breaks."},  // an inner "#" stays
      {{"one [two]"}, "Alias 'one [two]' cannot contain [ ] | # or line breaks."},
      {{"two\nlines"}, "Alias 'two\nlines' cannot contain [ ] | # or line breaks."},
      {{"cr\rhere"}, "Alias 'cr\rhere' cannot contain [ ] | # or line breaks."},
  };
  for (const auto& [input, message] : cases) {
    auto result = normalize_aliases(input);
    ASSERT_FALSE(result) << input.front();
    EXPECT_EQ(result.error(), message);
  }
}

TEST(NormalizeAliases, LimitsAreThirtyTwoEntriesAndOneHundredCharacters) {
  EXPECT_TRUE(normalize_aliases(List(32, "same")));
  // Counted before cleaning: blanks and repeats still count.
  List many(33, " ");
  // Cleaning would leave this one alias, yet the 33 entries are over the limit.
  many[0] = "real";
  EXPECT_EQ(error_of(normalize_aliases(many)), "A note can have at most 32 aliases.");

  std::string long_alias;
  // "ß" takes two bytes in UTF-8, so 100 of them fill 200 bytes; a limit counted in bytes would
  // refuse them.
  for (int i = 0; i < 100; ++i) long_alias += "ß";
  // 102 characters with the quotes, 100 once they are stripped: length is measured after cleaning.
  EXPECT_TRUE(normalize_aliases({"\"" + long_alias + "\""}));
  EXPECT_EQ(error_of(normalize_aliases({long_alias + "s"})),
            "Alias '" + long_alias + "s' is too long (100 characters max).");
}

}  // namespace
}  // namespace db
