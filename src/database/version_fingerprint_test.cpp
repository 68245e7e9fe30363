#include "database/version_fingerprint.h"

#include <gtest/gtest.h>

namespace db {
namespace {

Document versioned(std::string title, std::vector<std::string> tags, json::Value properties) {
  return Document{.id = "d", .title = std::move(title), .tags = std::move(tags), .properties = std::move(properties)};
}

// Expected values are SipHash-1-3 (zero keys) of the byte feeds written out
// in the comments, computed apart from this code.
TEST(Fingerprint, MatchesValuesComputedFromTheByteFeed) {
  // "Plan" FF "[]" FF "{}" FF
  EXPECT_EQ(document_fingerprint(versioned("Plan", {}, json::Object{}), {}), "dd35ced8021742a4");
  // "" FF "[]" FF "[1,2]" FF: properties that are not an object are fed as they are.
  EXPECT_EQ(document_fingerprint(versioned("", {}, json::Array{1, 2}), {}), "aae1ad5a4ed339f6");

  // "Plan" FF ["a","b"] FF {"a":"x","k":1} FF
  //   "b2" FF "heading" FF "Ünï" FF ff ff ff ff {"a":null,"z":[1,2.5]} FF
  //   "b1" FF "text" FF "Hi" FF 02 00 00 00 {} FF
  const std::vector<Block> blocks = {
      Block{"b2", "d", "heading", "\u00dcn\u00ef", -1, std::nullopt,
            json::Object{{"z", json::Array{1, 2.5}}, {"a", nullptr}}},
      Block{"b1", "d", "text", "Hi", 2, "b2", json::Object{}},
  };
  const auto note = versioned("Plan", {"a", "b"}, json::Object{{"k", 1}, {"a", "x"}});
  EXPECT_EQ(document_fingerprint(note, blocks), "5201f64bd32e8334");
}

TEST(Fingerprint, LeavesOutWhatIsNotVersioned) {
  std::vector<Block> blocks = {Block{"b1", "d", "text", "Hi", 2, std::nullopt, json::Object{}}};
  auto note = versioned("Plan", {"a"}, json::Object{});
  const std::string before = document_fingerprint(note, blocks);

  note.content = "free text";
  note.folder_id = "f";
  note.is_favorite = note.is_daily = true;
  note.aliases = {"p"};
  note.updated_at = "later";
  blocks[0].parent_id = "elsewhere";
  blocks[0].document_id = "other";
  EXPECT_EQ(document_fingerprint(note, blocks), before);

  blocks[0].id = "b9";
  EXPECT_NE(document_fingerprint(note, blocks), before);
}

}  // namespace
}  // namespace db
