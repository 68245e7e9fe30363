/*
 * Two tables of cases drive the checks on bulk ids and tags, covering the cleaned results, the
 * exact messages and both sides of each limit. Each table is walked by one loop that names the
 * failing case or input.
 */
#include "database/bulk/bulk_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace db {
namespace {

using Ids = std::vector<std::string>;

// Gives ids "id0", "id1" and so on, none of them repeated.
Ids distinct(std::size_t count) {
  Ids ids;
  for (std::size_t i = 0; i < count; ++i) ids.push_back("id" + std::to_string(i));
  return ids;
}

TEST(CheckBulkIds, Cases) {
  Ids six_hundred = distinct(500);
  // These are "id0" to "id99" again with spaces around them, so they count as repeats only after
  // trimming.
  for (std::size_t i = 0; i < 100; ++i) six_hundred.push_back(" id" + std::to_string(i) + " ");
  struct Case {
    std::string name;
    Ids ids;
    std::string error;  // empty: accepted
    Ids expected;       // when accepted (checked unless empty)
  };
  const std::vector<Case> cases = {
      {"trimmed, repeats once, order kept", {" b ", "a", "b", "\ta\n", "c"}, "", {"b", "a", "c"}},
      {"repeats compare after trimming, byte for byte", {"A", "a", " A"}, "", {"A", "a"}},
      {"blanks dropped", {"", "  ", "x", "\u3000"}, "", {"x"}},
      {"nothing", {}, "Select at least one note first.", {}},
      {"only blanks", {" ", "", "\t"}, "Select at least one note first.", {}},
      {"500 distinct", distinct(500), "", {}},
      {"600 entries, 500 distinct", six_hundred, "", {}},
      {"501 distinct", distinct(501), "That is too many notes at once (500 max).", {}},
  };
  for (const auto& c : cases) {
    auto checked = check_bulk_ids(c.ids);
    if (c.error.empty()) {
      ASSERT_TRUE(checked) << c.name;
      // The long lists leave `expected` empty and are checked here for acceptance alone.
      if (!c.expected.empty()) {
        EXPECT_EQ(*checked, c.expected) << c.name;
      }
    } else {
      ASSERT_FALSE(checked) << c.name;
      EXPECT_EQ(checked.error(), c.error) << c.name;
    }
  }
  // Acceptance does not show that the repeats were dropped, so the size is checked as well.
  EXPECT_EQ(check_bulk_ids(six_hundred)->size(), 500u);
}

TEST(ValidateBulkTag, Cases) {
  struct Case {
    std::string input;
    // One field serves both outcomes, and `ok` tells which of them it holds.
    std::string expected;  // the tag, or the message
    bool ok;
  };
  const std::vector<Case> cases = {
      {"  ##Work ", "Work", true},
      {"# spaced", "spaced", true},
      {"two   words", "two   words", true},  // inner white space stays
      {"a\tb", "a\tb", true},
      {"#", "Type a tag first.", false},
      {"   ", "Type a tag first.", false},
      {std::string(50, 'x'), std::string(50, 'x'), true},
      {std::string(50, 'x') + "  ", std::string(50, 'x'), true},
      {std::string(51, 'x'), "That tag is too long (50 characters max).", false},
      {std::string(50, 'x') + "ü", "That tag is too long (50 characters max).", false},
      {std::string(25, 'x') + std::string("ü") + std::string(24, 'x'),
       std::string(25, 'x') + "ü" + std::string(24, 'x'), true},
      {"a,b", "A tag cannot contain a comma.", false},
      {std::string(51, ','), "That tag is too long (50 characters max).", false},  // length before comma
  };
  for (const auto& c : cases) {
    auto tag = validate_bulk_tag(c.input);
    // This has to stop the test on a mismatch, because the next line reads the tag or the error
    // according to `c.ok`.
    ASSERT_EQ(tag.has_value(), c.ok) << c.input;
    EXPECT_EQ(c.ok ? *tag : tag.error(), c.expected) << c.input;
  }
}

}  // namespace
}  // namespace db
