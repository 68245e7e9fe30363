// The health report's own counting rules, on notes held in memory.
#include "insights/vault_health.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace insights {
namespace {

VaultHealthReport report_of(std::vector<std::string> texts) {
  std::vector<VaultNote> notes;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    notes.push_back({.id = "n" + std::to_string(i), .title = "Note " + std::to_string(i), .text = texts[i]});
  }
  return compute_vault_health(std::move(notes), {});
}

TEST(VaultHealthWords, AreRunsOfCharactersThatAreNotWhiteSpace) {
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += i % 3 == 0 ? "word\u00a0" : "wörd ";
  const struct {
    std::string text;
    std::uint64_t words;
  } cases[] = {
      {"", 0},
      {" \t\n\v\f\r ", 0},
      {"one", 1},
      {"a\u00a0b", 2},
      {"x\u0085y", 2},
      {"a\u1680b\u2000c\u200ad\u2028e\u2029f\u202fg\u205fh\u3000i", 9},
      {"\u00a0\u00a0word\u00a0", 1},
      // Not white space: a zero-width space, dashes, quotes, letters beyond ASCII.
      {"a\u200bb \u2014\u2019\u2026 naïve café", 4},
      // Runs that cross the eight-byte steps, and every ASCII white space.
      {"aaaaaaa bbbbbbbbbbbbbbbb\tc\nd\re\vf\fg", 7},
      {"1234567\u00a0"
       "12345678"
       "\u30001234567",
       3},
      {thousand, 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(report_of({c.text}).stats.words, c.words) << c.text;
}

TEST(VaultHealthLinks, ATargetMayRunAcrossBlocks) {
  // A whole text and the same text read block by block in any order, with an
  // opener left open in one block, give the same targets.
  const auto broken_targets = [](const VaultHealthReport& r) {
    std::vector<std::string> out;
    for (const BrokenLink& b : r.broken) out.push_back(b.target + "x" + std::to_string(b.occurrences));
    return out;
  };
  const std::vector<std::string> blocks = {"see [[One", "", "Two]] and [[Three]] [[Four", "and more"};
  std::string whole;
  for (const std::string& b : blocks) {
    if (!whole.empty()) whole += '\n';
    whole += b;
  }
  EXPECT_EQ(broken_targets(report_of({whole})), (std::vector<std::string>{"One\n\nTwox1", "Threex1"}));

  VaultHealthBuilder builder;
  builder.add_note({.id = "n", .title = "N"});
  for (std::size_t i : {3u, 0u, 2u, 1u}) builder.add_block(0, blocks[i]);
  EXPECT_EQ(builder.notes_to_reread(), std::vector<std::string>{"n"});
  for (const std::string& b : blocks) builder.add_ordered_block(0, b);
  EXPECT_EQ(broken_targets(builder.finish()), (std::vector<std::string>{"One\n\nTwox1", "Threex1"}));
}

TEST(VaultHealthLinks, RowsCountOncePerPairOfLiveNotes) {
  VaultHealthBuilder builder;
  for (const char* id : {"a", "b", "c", "d"}) builder.add_note({.id = id, .title = id, .text = ""});
  const std::pair<const char*, const char*> rows[] = {
      {"a", "b"}, {"a", "c"}, {"a", "b"}, {"gone", "a"}, {"gone", "b"}, {"b", "a"}, {"c", "c"}, {"c", "gone"},
  };
  for (const auto& [source, target] : rows) builder.add_link(source, target);
  const VaultHealthReport report = builder.finish();
  EXPECT_EQ(report.stats.links, 3u);
  ASSERT_EQ(report.orphans.size(), 1u);
  EXPECT_EQ(report.orphans[0].id, "d");
}

// A note added after link rows leaves the rows found among the notes before.
TEST(VaultHealthLinks, RowsBeforeALaterNoteStillCount) {
  VaultHealthBuilder builder;
  for (const char* id : {"a", "b"}) builder.add_note({.id = id, .title = id, .text = ""});
  builder.add_link("a", "b");
  builder.add_note({.id = "c", .title = "c", .text = ""});
  const VaultHealthReport report = builder.finish();
  EXPECT_EQ(report.stats.links, 1u);
  ASSERT_EQ(report.orphans.size(), 1u);
  EXPECT_EQ(report.orphans[0].id, "c");
}

}  // namespace
}  // namespace insights
