/*
 * Pins down how lists of feature ids are cleaned, read from stored text and written back. Reading
 * and writing both go through the same cleaning, so the rules are tested in detail once and the
 * other two functions are checked for applying them.
 */
#include "profiles/feature_ids.h"

#include <gtest/gtest.h>

namespace profiles {
namespace {

using List = std::vector<std::string>;

TEST(NormalizeFeatureIds, KeepsTrimmedLowerCaseIdsOnceInOrder) {
  struct Case {
    const char* what;
    List in;
    List out;
  };
  const std::string forty(40, 'a');
  const std::string forty_one(41, 'b');
  // An id that breaks a rule is dropped rather than repaired; only the surrounding white space,
  // Unicode spaces included, is removed.
  const Case cases[] = {
      {"empty", {}, {}},
      {"duplicate, capitalised, padded", {"notes", "notes", "Notes", "  tasks\t"}, {"notes", "tasks"}},
      {"allowed characters", {"a-b_c9"}, {"a-b_c9"}},
      {"40 kept, 41 dropped", {forty, forty_one}, {forty}},
      {"blank inside, dot, non-ASCII letter, blank only", {"a b", "a.b", "caf\u00e9", "  ", ""}, {}},
      {"unicode white space trimmed", {"\u3000graph\u00a0"}, {"graph"}},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize_feature_ids(c.in), c.out) << c.what;
}

TEST(NormalizeFeatureIds, KeepsOnlyTheFirst120) {
  List ids;
  for (int i = 0; i < 130; ++i) ids.push_back("f" + std::to_string(i));
  const List kept = normalize_feature_ids(ids);
  ASSERT_EQ(kept.size(), 120u);
  EXPECT_EQ(kept.front(), "f0");
  EXPECT_EQ(kept.back(), "f119");
}

TEST(NormalizeFeatureIds, DroppedIdsDoNotCountTowardsTheLimit) {
  // The two bad ids come first and use up no places. `i % 121` yields f0 to f120 and then repeats
  // f0 to f3, so the 120th kept id is f119 and f120 falls outside.
  List ids = {"BAD", "bad id"};
  for (int i = 0; i < 125; ++i) ids.push_back("f" + std::to_string(i % 121));
  const List kept = normalize_feature_ids(ids);
  ASSERT_EQ(kept.size(), 120u);
  EXPECT_EQ(kept.back(), "f119");
}

TEST(ParseProfileFeatures, UnreadableTextIsAnEmptyList) {
  // One wrong element spoils the whole list: ["a", 2] gives nothing, not "a".
  for (const char* text : {"", "not json", "{}", "\"notes\"", "[1]", "[\"a\", 2]", "null", "[\"a\"] x"}) {
    EXPECT_EQ(parse_profile_features(text), List{}) << text;
  }
}

TEST(ParseProfileFeatures, StoredListIsNormalised) {
  EXPECT_EQ(parse_profile_features(R"(["notes","notes","Notes"," tasks "])"), (List{"notes", "tasks"}));
  EXPECT_EQ(parse_profile_features("[]"), List{});
}

TEST(EncodeFeatureIds, WritesTheNormalisedListCompactly) {
  EXPECT_EQ(encode_feature_ids({}), "[]");
  EXPECT_EQ(encode_feature_ids({" notes", "Graph", "tasks", "notes"}), R"(["notes","tasks"])");
}

}  // namespace
}  // namespace profiles
