/*
 * Checks the version records without a database: how a summary counts and cuts text, which stored
 * blocks texts can be read, and the exact JSON of the answers. Blocks are built in memory or
 * parsed from literals, and most checks compare whole values, so a change in a field, its order or
 * its default shows up here.
 */
#include "database/version_records.h"

#include <gtest/gtest.h>

#include "json/list_writer.h"
#include "json/writer.h"

namespace db {
namespace {

// Ids and positions follow the index, giving b0 at 0 and b1 at 1; the summary looks only at the
// contents.
std::vector<Block> with_contents(const std::vector<std::string>& contents) {
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    blocks.push_back(Block{.id = "b" + std::to_string(i),
                           .document_id = "d",
                           .block_type = "text",
                           .content = contents[i],
                           .position = static_cast<std::int32_t>(i)});
  }
  return blocks;
}

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(piece);
  return out;
}

TEST(VersionSummary, CountsAndPreview) {
  struct Case {
    const char* name;
    std::vector<std::string> contents;
    std::uint64_t chars;
    std::string preview;
  };
  // The expected counts are of raw characters: "a", three white space characters and "b" make 5; 3
  // + 2 + 3 and 1 + 5 make 14 for the Unicode case; 159 + 2 + 3 make 164. The pair at 160 and 161
  // fixes the limit as inclusive, and the last case would fail if bytes were counted, as each of
  // its characters takes two.
  const Case cases[] = {
      {"no blocks", {}, 0, ""},
      {"runs of white space become one blank", {"Hello", "  world\n\nagain "}, 20, "Hello world again"},
      {"a blank block counts but shows nothing", {"a", " \t ", "b"}, 5, "a b"},
      {"Unicode white space collapses too", {"one\u3000\u3000two", "\u00a0three"}, 14, "one two three"},
      {"160 characters stand unchanged", {repeat("x", 160)}, 160, repeat("x", 160)},
      {"161 characters are cut with an ellipsis", {repeat("x", 161)}, 161, repeat("x", 160) + "\u2026"},
      {"blanks before the cut are dropped", {repeat("x", 159) + "  ", "yyy"}, 164, repeat("x", 159) + "\u2026"},
      {"characters, not bytes, are counted and cut", {repeat("\u00e9", 161)}, 161, repeat("\u00e9", 160) + "\u2026"},
  };
  for (const auto& c : cases) {
    auto s = summarize_version_blocks("v", "d", "T", "edit", "2026-01-01T00:00:00+00:00", with_contents(c.contents));
    EXPECT_EQ(s.block_count, c.contents.size()) << c.name;
    EXPECT_EQ(s.char_count, c.chars) << c.name;
    EXPECT_EQ(s.preview, c.preview) << c.name;
  }
}

TEST(StoredBlocks, ReadsTheObjectAndTheArrayForm) {
  // The first element carries an unknown key, which is ignored, and a null parent. The second has
  // its keys in another order, no parent at all, null props and the largest 32-bit position. The
  // third uses the array form. White space around the list is allowed.
  auto blocks = read_stored_blocks(
      " [{\"id\":\"a\",\"document_id\":\"d\",\"block_type\":\"text\",\"content\":\"A\",\"position\":-3,"
      "\"parent_id\":null,\"props\":{\"k\":[1]},\"extra\":{\"ignored\":true}},"
      "{\"props\":null,\"position\":2147483647,\"content\":\"B\",\"block_type\":\"todo\",\"document_id\":\"d\","
      "\"id\":\"b\"},"
      "[\"c\",\"other\",\"text\",\"C\",0,\"a\",{}]]\n");
  ASSERT_TRUE(blocks);
  ASSERT_EQ(blocks->size(), 3u);
  EXPECT_EQ((*blocks)[0], (Block{"a", "d", "text", "A", -3, std::nullopt, json::Object{{"k", json::Array{1}}}}));
  EXPECT_EQ((*blocks)[1], (Block{"b", "d", "todo", "B", 2147483647, std::nullopt, nullptr}));
  // The block keeps the note id "other": reading does not compare it with the other blocks.
  EXPECT_EQ((*blocks)[2], (Block{"c", "other", "text", "C", 0, "a", json::Object{}}));

  // An empty list is a readable version without blocks, unlike text that gives none.
  auto empty = read_stored_blocks("[]");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(StoredBlocks, WhatTheSnapshotWritesReadsBackUnchanged) {
  const std::vector<Block> blocks = {
      Block{"a", "d", "heading", "Tab\there \"quoted\" \u00e9", 0, std::nullopt, json::Object{{"level", 2}}},
      Block{"b", "d", "text", "", 7, "a", json::Array{1.5, "x", nullptr}},
  };
  // list_text is also what a snapshot stores, so this guards the round trip through escapes,
  // non-ASCII text, empty content and props that are not an object.
  EXPECT_EQ(read_stored_blocks(json::list_text(blocks)), blocks);
}

TEST(StoredBlocks, AnyBadElementMakesTheWholeTextUnreadable) {
  // A complete element, used below to show that a list fails because of what stands beside it.
  const std::string good =
      "{\"id\":\"a\",\"document_id\":\"d\",\"block_type\":\"t\",\"content\":\"\",\"position\":0,\"props\":{}}";
  // Apart from the first three, each text is close to a valid list and breaks one rule. A position
  // of 1.0 is refused although its value is whole, and the array form must have exactly seven
  // values.
  const char* cases[] = {
      "not json",
      "{}",
      "[1]",
      "[{\"id\":\"a\",\"document_id\":\"d\",\"block_type\":\"t\",\"content\":\"\",\"position\":0}]",  // no props
      "[{\"id\":\"a\",\"id\":\"b\",\"document_id\":\"d\",\"block_type\":\"t\",\"content\":\"\",\"position\":0,"
      "\"props\":{}}]",  // repeated key
      "[{\"id\":\"a\",\"document_id\":\"d\",\"block_type\":\"t\",\"content\":\"\",\"position\":2147483648,"
      "\"props\":{}}]",  // beyond i32
      "[{\"id\":\"a\",\"document_id\":\"d\",\"block_type\":\"t\",\"content\":\"\",\"position\":1.0,\"props\":{}}]",
      "[{\"id\":null,\"document_id\":\"d\",\"block_type\":\"t\",\"content\":\"\",\"position\":0,\"props\":{}}]",
      "[{\"id\":\"a\",\"document_id\":\"d\",\"block_type\":\"t\",\"content\":\"\",\"position\":0,\"parent_id\":5,"
      "\"props\":{}}]",
      "[[\"c\",\"d\",\"text\",\"C\",0,null]]",       // six values
      "[[\"c\",\"d\",\"text\",\"C\",0,null,{},1]]",  // eight values
  };
  for (const char* text : cases) EXPECT_EQ(read_stored_blocks(text), std::nullopt) << text;
  EXPECT_TRUE(read_stored_blocks("[" + good + "]"));
  // A valid first block does not rescue the list, and neither does a complete list followed by
  // other text.
  EXPECT_EQ(read_stored_blocks("[" + good + ",1]"), std::nullopt);
  EXPECT_EQ(read_stored_blocks("[" + good + "] x"), std::nullopt);
}

TEST(VersionRecords, JsonForms) {
  DocumentVersionSummary s{"v1", "d1", "Plan \"A\"", "edit", "2026-01-02T03:04:05+00:00", 2, 20, "Hello\u2026"};
  EXPECT_EQ(json::record_text(s),
            "{\"id\":\"v1\",\"document_id\":\"d1\",\"title\":\"Plan \\\"A\\\"\",\"reason\":\"edit\","
            "\"created_at\":\"2026-01-02T03:04:05+00:00\",\"block_count\":2,\"char_count\":20,"
            "\"preview\":\"Hello\u2026\"}");

  SplitResult r;
  r.source = Document{.id = "s", .title = "S", .created_at = "c", .updated_at = "u"};
  r.created = Document{.id = "n", .title = "S (part 2)", .created_at = "c", .updated_at = "c"};
  r.moved_blocks = 3;
  // The notes are written by their own writer on both sides, so this checks only the keys, their
  // order and the nesting.
  EXPECT_EQ(json::record_text(r), "{\"source\":" + json::record_text(r.source) +
                                      ",\"created\":" + json::record_text(r.created) + ",\"moved_blocks\":3}");
}

}  // namespace
}  // namespace db
