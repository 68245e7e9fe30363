/*
 * Table tests for the two tag functions, which need no database. The first table gives a name and
 * its canonical form, or none when it is refused. The second gives a list with an old and a new
 * name, where an expected nullopt means that the list needs no change.
 */
#include "database/tag_lists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace db {
namespace {

using Tags = std::vector<std::string>;

TEST(NormalizeTag, Cases) {
  struct Case {
    std::string input;
    std::optional<std::string> expected;
  };
  // The length limit applies to the collapsed name: 32 + 5 blanks + 31 is 68 characters going in
  // but 64 coming out, so it passes. It counts characters, not bytes: "ü" and 63 letters take 65
  // bytes in UTF-8 and still fit.
  const std::vector<Case> cases = {
      {"  ##two   words  ", "two words"},
      {"#", std::nullopt},
      {"  ###  ", std::nullopt},
      {"", std::nullopt},
      {"# spaced", "spaced"},  // trimmed again after the hashes
      {"a#b", "a#b"},          // only leading hashes go
      {"# #a", "#a"},          // one run of hashes, then the trim
      {"a,b", std::nullopt},
      {"a\tb", std::nullopt},
      {"a\nb", std::nullopt},
      {"a\rb", std::nullopt},
      {"a\u00A0\u2003b", "a b"},  // other white space collapses
      {"Case Kept", "Case Kept"},
      {std::string(64, 'x'), std::string(64, 'x')},
      {std::string(65, 'x'), std::nullopt},
      {std::string(32, 'x') + "     " + std::string(31, 'x'), std::string(32, 'x') + " " + std::string(31, 'x')},
      {"ü" + std::string(63, 'x'), "ü" + std::string(63, 'x')},  // counted in characters
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_tag(c.input), c.expected) << c.input;
}

TEST(RenameTagInList, Cases) {
  struct Case {
    std::string name;
    Tags tags;
    std::string old_name;
    // None asks for a removal, unlike a name that is refused, which leaves the list alone.
    std::optional<std::string> new_name;
    std::optional<Tags> expected;
  };
  // When old and new name are both present, the earlier entry decides the spelling: {"Job",
  // "work"} keeps "Job", while {"work", "JOB"} becomes "job" and the later entry is dropped as a
  // repeat.
  const std::vector<Case> cases = {
      {"rename in place, any case or spelling", {"a", "#Work", "b", "  work  "}, "work", "job", Tags{"a", "job", "b"}},
      {"old name is normalised", {"x", "two words"}, " ##Two   Words ", "done", Tags{"x", "done"}},
      {"new name is normalised", {"work"}, "work", "  #new   name ", Tags{"new name"}},
      {"existing tag first stays as stored", {"Job", "work"}, "work", "job", Tags{"Job"}},
      {"matching tag first becomes the new name", {"work", "JOB"}, "work", "job", Tags{"job"}},
      {"case-only rename does nothing", {"work"}, "work", "WORK", std::nullopt},
      {"unacceptable new name does nothing", {"work"}, "work", "a,b", std::nullopt},
      {"unacceptable old name does nothing", {"work"}, "#", "job", std::nullopt},
      {"remove drops every match", {"Work", "a", "#work"}, "work", std::nullopt, Tags{"a"}},
      {"remove without a match", {"a", "b"}, "work", std::nullopt, std::nullopt},
      {"duplicates go even without a match", {"a", "A", "b"}, "work", std::nullopt, Tags{"a", "b"}},
      {"duplicates go on a rename too", {"Dup", "x", "dup"}, "x", "y", Tags{"Dup", "y"}},
      {"unnormalisable tag never matches", {"work, home", "work"}, "work", "job", Tags{"work, home", "job"}},
      {"unnormalisable tag dropped as a repeat", {"A,B", "a,b"}, "x", "y", Tags{"A,B"}},
      {"unicode case", {"ÉTÉ"}, "été", "summer", Tags{"summer"}},
      {"empty list", {}, "work", "job", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(rename_tag_in_list(c.tags, c.old_name, c.new_name), c.expected) << c.name;
}

}  // namespace
}  // namespace db
