/*
 * Pins the exact JSON text of the search records: key order, escaped quotes and the form of
 * numbers, nulls and lists.
 */
#include "search/search_records.h"

#include <gtest/gtest.h>

#include <limits>

#include "json/list_writer.h"

namespace search {
namespace {

TEST(SearchRecords, SearchHitFieldsInOrder) {
  SearchHit hit{"n1", "Plan \"A\"", "\u2026text", 100, "2026-01-01T00:00:00Z", {"Work", "idea"}, std::nullopt, true};
  EXPECT_EQ(json::record_text(hit),
            R"({"id":"n1","title":"Plan \"A\"","snippet":"…text","score":100.0,"updated_at":"2026-01-01T00:00:00Z",)"
            R"("tags":["Work","idea"],"folder_id":null,"is_favorite":true})");
  // JSON has no infinity, so the score is expected as null. The folder now set and the tags now
  // empty cover the other form of each.
  hit.score = std::numeric_limits<double>::infinity();
  hit.folder_id = "f";
  hit.tags.clear();
  EXPECT_EQ(json::record_text(hit),
            R"({"id":"n1","title":"Plan \"A\"","snippet":"…text","score":null,"updated_at":"2026-01-01T00:00:00Z",)"
            R"("tags":[],"folder_id":"f","is_favorite":true})");
  // A whole score keeps its decimal part, 7.0 and not 7.
  hit.score = 7;
  EXPECT_NE(json::record_text(hit).find(R"("score":7.0)"), std::string::npos);
}

TEST(SearchRecords, NoteSnippetList) {
  EXPECT_EQ(json::list_text(std::vector<NoteSnippet>{{"a", "A", ""}, {"b", " B ", "x"}}),
            R"([{"id":"a","title":"A","snippet":""},{"id":"b","title":" B ","snippet":"x"}])");
}

}  // namespace
}  // namespace search
