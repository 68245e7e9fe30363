#include "database/link_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace db {
namespace {

std::vector<std::string> captures(const std::vector<LinkMatch>& matches) {
  std::vector<std::string> out;
  for (const LinkMatch& m : matches) out.emplace_back(m.capture);
  return out;
}

struct ScanCase {
  const char* text;
  std::vector<std::string> expected;
};

TEST(LinkForms, WikiLinksMatchLeftmostFirstWithoutOverlap) {
  const ScanCase cases[] = {
      {"no links here", {}},
      {"[[Alpha]]", {"Alpha"}},
      {"see [[Alpha]] and [[ Beta ]].", {"Alpha", " Beta "}},
      {"[[]]", {}},        // the name needs one character
      {"[[a]b]]", {}},     // the name stops at the first "]"
      {"[[[a]]", {"[a"}},  // an opening bracket may be part of the name
      {"[[[[x]]]]", {"[[x"}},
      {"[[a]] ]] [[b]]", {"a", "b"}},
      {"[[a]]]]", {"a"}},
      {"[[two\nlines]]", {"two\nlines"}},  // line breaks are characters
      {"[[Note|shown]] [[Note#Part]]", {"Note|shown", "Note#Part"}},
      {"[[unclosed", {}},
      {"[[a] [[b]]", {"b"}},  // no match at the first opener; the scan goes on
      {"[single] [[ok]]", {"ok"}},
      {"[[Ærø 🎮]]", {"Ærø 🎮"}},
      {"[[", {}},
      {"]]", {}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(captures(scan_wiki_links(c.text)), c.expected) << c.text;
  }
}

TEST(LinkForms, WikiMatchRangesCoverTheWholeForm) {
  const auto matches = scan_wiki_links("x [[A]] y");
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].begin, 2u);
  EXPECT_EQ(matches[0].end, 7u);
}

TEST(LinkForms, MentionsMatchLeftmostFirstWithoutOverlap) {
  const ScanCase cases[] = {
      {"@[Alpha](doc:abc)", {"abc"}},
      {"hi @[A](doc: abc ) and @[B](doc:def).", {" abc ", "def"}},
      {"@[](doc:abc)", {}},  // the label needs one character
      {"@[A](doc:)", {}},    // so does the id
      {"@[A] (doc:abc)", {}},
      {"@[A](DOC:abc)", {}},
      {"[A](doc:abc)", {}},
      {"@[A](doc:a]b)", {"a]b"}},  // the id may hold "]"
      {"@[A](doc:a\nb)", {"a\nb"}},
      {"@[A](doc:abc", {}},
      {"@@[A](doc:abc)", {"abc"}},
      {"@[@[A](doc:x)", {"x"}},  // a label may hold "@["
      {"@[A](doc:x)(doc:y)", {"x"}},
      {"@[A](doc:x) @[B](doc:x)", {"x", "x"}},
  };
  for (const ScanCase& c : cases) {
    EXPECT_EQ(captures(scan_mentions(c.text)), c.expected) << c.text;
  }
}

TEST(LinkForms, TheTwoFormsAreScannedIndependently) {
  const std::string text = "@[[[Alpha]]](doc:id1) [[Beta]]";
  // The leftmost wiki link starts at the second character: its name is "[Alpha".
  EXPECT_EQ(captures(scan_wiki_links(text)), (std::vector<std::string>{"[Alpha", "Beta"}));
  // The mention's label is "[[Alpha" (it ends at the first "]"), which is
  // followed by "]](doc:", not "](doc:", so the mention form finds nothing.
  EXPECT_EQ(captures(scan_mentions(text)), std::vector<std::string>{});
  EXPECT_EQ(captures(scan_mentions("@[[[Alpha](doc:id1)")), (std::vector<std::string>{"id1"}));
  EXPECT_EQ(captures(scan_wiki_links("@[[[Alpha](doc:id1)")), std::vector<std::string>{});
}

TEST(LinkForms, LongRunsOfOpenersScanInLinearTime) {
  // A quadratic scanner would take minutes here.
  const std::string openers(2'000'000, '[');
  EXPECT_TRUE(scan_wiki_links(openers + "x").empty());
  std::string mentions;
  for (int i = 0; i < 500'000; ++i) mentions += "@[";
  EXPECT_TRUE(scan_mentions(mentions + "a](doc:").empty());
  EXPECT_EQ(scan_wiki_links(openers + "x]]").size(), 1u);
}

}  // namespace
}  // namespace db
