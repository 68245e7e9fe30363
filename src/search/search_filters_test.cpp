/*
 * Checks the filters with query lines as a user would type them, each parsed first. The flag and
 * folder tests call matches_search_filters directly on a small note record. The note tests go
 * through the scoring instead, which takes the texts as stored, so they cover its lower-casing as
 * well. The check on the stored tags text is held both to a table and to the exact tag test.
 */
#include "search/search_filters.h"

#include <gtest/gtest.h>

#include "database/core/json_columns.h"
#include "json/reader.h"
#include "search/property_text.h"
#include "search/search_scoring.h"

namespace search {
namespace {

db::Document note_in(std::optional<std::string> folder, bool favourite = false, bool daily = false) {
  return db::Document{
      .id = std::string("n"), .folder_id = std::move(folder), .is_favorite = favourite, .is_daily = daily};
}

TEST(MatchesSearchFilters, FlagsInOrder) {
  // An empty map will do, since none of these queries names a folder.
  const FolderPaths none;
  EXPECT_TRUE(matches_search_filters(note_in(std::nullopt), parse_search_query("x"), none));
  EXPECT_FALSE(matches_search_filters(note_in(std::nullopt), parse_search_query("is:fav"), none));
  EXPECT_TRUE(matches_search_filters(note_in(std::nullopt, true), parse_search_query("is:fav"), none));
  // A favourite that is not a daily note: the flags add up, and one alone is not enough.
  EXPECT_FALSE(matches_search_filters(note_in(std::nullopt, true), parse_search_query("is:fav is:daily"), none));
  EXPECT_TRUE(matches_search_filters(note_in(std::nullopt, false, true), parse_search_query("is:daily"), none));
  EXPECT_TRUE(matches_search_filters(note_in(std::nullopt), parse_search_query("is:unfiled"), none));
  EXPECT_FALSE(matches_search_filters(note_in("f"), parse_search_query("is:unfiled"), none));
}

TEST(MatchesSearchFilters, FolderIsAWholeSegmentOfTheLowerCasedPath) {
  // "homework" holds the letters of "work" but not as a segment between slashes, so it is the one
  // path here that must not match.
  const FolderPaths paths = {{"w", "work"},       {"w24", "work/2024"}, {"cw", "clients/work"},
                             {"awb", "a/work/b"}, {"hw", "homework"},   {"cwn", "clients/work/notes"}};
  const SearchQuery work = parse_search_query("in:Work");
  for (const char* id : {"w", "w24", "cw", "awb", "cwn"}) {
    EXPECT_TRUE(matches_search_filters(note_in(id), work, paths)) << id;
  }
  EXPECT_FALSE(matches_search_filters(note_in("hw"), work, paths));
  // An id that the map does not know fails, just as a note in no folder does.
  EXPECT_FALSE(matches_search_filters(note_in("unknown"), work, paths));
  EXPECT_FALSE(matches_search_filters(note_in(std::nullopt), work, paths));
  // The query's folder may span several segments: "clients/work" is found in "clients/work/notes",
  // but not in "work" alone.
  EXPECT_TRUE(matches_search_filters(note_in("cwn"), parse_search_query("in:clients/work"), paths));
  EXPECT_FALSE(matches_search_filters(note_in("w"), parse_search_query("in:clients/work"), paths));
  // No note is both unfiled and in a folder.
  const SearchQuery both = parse_search_query("is:unfiled in:work");
  // The note in "w" fails the unfiled test, and the one below passes that test but fails for want
  // of a folder.
  EXPECT_FALSE(matches_search_filters(note_in("w"), both, paths));
  EXPECT_FALSE(matches_search_filters(note_in(std::nullopt), both, paths));
}

// The note tests as scoring applies them: a query without words scores 0
// when they pass.
bool passes(std::string_view line, std::string_view properties, std::vector<std::string> tags = {},
            std::string_view title = "", std::string_view body = "") {
  // Asks whether there is a score, not how high it is: 0 still means that the note passed.
  return score_search_candidate(parse_search_query(line), title, tags, json::parse(properties).value(), body)
      .has_value();
}

TEST(NoteTests, PropertyFilters) {
  const std::string_view status = R"({"Status": "In progress"})";
  EXPECT_TRUE(passes("prop:status", status));
  EXPECT_TRUE(passes("prop:status=progress", status));
  // The quotes keep the blank inside the value, and "in prog" is then found in "in progress".
  EXPECT_TRUE(passes("\"prop:STATUS=IN PROG\"", status));
  // A name must match the whole key, though a value may match a part of the text.
  EXPECT_FALSE(passes("prop:stat", status));
  EXPECT_FALSE(passes("prop:status=done", status));
  // The boolean is compared as the text "true", which holds "tru".
  EXPECT_TRUE(passes("prop:done=tru", R"({"done": true})"));
  // A list satisfies a test for presence, but has no text for the value test on the next line to
  // look into.
  EXPECT_TRUE(passes("prop:tags", R"({"tags": ["a"]})"));
  EXPECT_FALSE(passes("prop:tags=a", R"({"tags": ["a"]})"));
  EXPECT_TRUE(passes("prop:n=2.5", R"({"n": 2.5})"));
  // Only the first key (byte order) that lower-cases to the name is looked at.
  EXPECT_FALSE(passes("prop:a=y", R"({"a": "y", "A": "x"})"));
  // "A" is byte 0x41 and "a" is 0x61, so "A" comes first and its "x" is the value compared.
  EXPECT_TRUE(passes("prop:a=x", R"({"a": "y", "A": "x"})"));
  // Properties that are not an object fail every property filter.
  EXPECT_FALSE(passes("prop:status", R"(["Status"])"));
  // The flag is not among the note tests, and without a property filter the shape of the
  // properties does not matter.
  EXPECT_TRUE(passes("is:fav", R"(["Status"])"));
}

TEST(NoteTests, TagsCompareLowerCasedWhole) {
  EXPECT_TRUE(passes("tag:idea", "{}", {"Idea"}));
  EXPECT_FALSE(passes("tag:ide", "{}", {"Idea"}));
  // Neither the order nor the case of the note's tags matters.
  EXPECT_TRUE(passes("tag:idea tag:work", "{}", {"work", "IDEA"}));
  EXPECT_FALSE(passes("tag:idea tag:work", "{}", {"idea"}));
  EXPECT_FALSE(passes("-tag:idea", "{}", {"IDEA"}));
  EXPECT_TRUE(passes("-tag:idea", "{}", {"ideas"}));
  // Lower-casing must reach beyond ASCII here, turning É into é.
  EXPECT_TRUE(passes("tag:café", "{}", {"CAFÉ"}));
}

TEST(MayCarryTags, RulesOutOnlyPlainTextWithoutTheTag) {
  struct Case {
    std::string_view stored;
    std::vector<std::string> tags;
    bool may;
  };
  for (const Case& c : std::vector<Case>{
           {R"(["Work","idea"])", {"work"}, true},
           {R"(["WORK"])", {"work", "idea"}, false},
           {R"(["homework"])", {"work"}, true},  // occurs, though not as a whole tag: read to decide
           {R"(["idea"])", {"work"}, false},
           {"[]", {"work"}, false},
           {"[]", {}, true},
           {R"(["wor\u006b"])", {"work"}, true},      // an escape may spell it
           {"[\"wor\u212A\"]", {"work"}, true},       // the Kelvin sign lower-cases to "k"
           {"[\"CAF\u00C9\"]", {"caf\u00E9"}, true},  // beyond ASCII: read to decide
           {R"(["cafe"])", {"caf\u00E9"}, false},     // a tag beyond ASCII never occurs in plain text
       }) {
    EXPECT_EQ(may_carry_tags(c.stored, c.tags), c.may) << c.stored;
    // Never a note that the tag test lets through.
    std::string line;
    // Quoted, so that a tag with a blank in it would stay one term.
    for (const std::string& tag : c.tags) line += " \"tag:" + tag + "\"";
    // Holds in one direction only. A note that the exact test passes must not have been ruled out,
    // but the reverse is allowed: "homework" may carry "work" and still fails here.
    if (passes(line, "{}", db::string_list_or_empty(c.stored))) {
      EXPECT_TRUE(c.may) << c.stored;
    }
  }
}

TEST(NoteTests, ExcludedWordsLookIntoTheCombinedText) {
  // Neither tag holds the phrase. It arises from the blank that joins them.
  EXPECT_FALSE(passes("-\"big plan\"", "{}", {"big", "plan"}));
  EXPECT_FALSE(passes("-secret", "{}", {}, "Top SECRET"));
  EXPECT_FALSE(passes("-secret", R"({"Kind": "Secret"})"));
  EXPECT_FALSE(passes("-secret", "{}", {}, "", "a Secret body"));
  EXPECT_TRUE(passes("-secret", "{}", {"open"}, "Plan", "body"));
  // Title, tags, properties and body stand on lines of their own.
  EXPECT_FALSE(passes("\"-plan\n\n\nbody\"", "{}", {}, "Plan", "Body"));
  // The lower-cased text is "plan\nwork\n\nbody": the empty property text leaves two line feeds in
  // a row.
  EXPECT_FALSE(passes("\"-plan\nwork\n\nbody\"", "{}", {"Work"}, "Plan", "Body"));
  // The parts are parted by line feeds, so a phrase with a blank does not reach from title to
  // body.
  EXPECT_TRUE(passes("\"-plan body\"", "{}", {}, "Plan", "Body"));
}

}  // namespace
}  // namespace search
