/*
 * Checks the similarity rules, the ranking built on them and the snippets of search hits. The
 * packed scores of a ChunkSet loaded from a database are compared bit by bit with
 * cosine_similarity, which serves as the reference. The ranking tests fill a set by hand with
 * short vectors whose scores can be worked out, and some compare the records as JSON text, so
 * field order and number format are covered too.
 */
#include "semantic/ranking.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "json/list_writer.h"
#include "semantic/cosine.h"
#include "semantic/index_store.h"
#include "testing/fresh_database.h"

namespace semantic {
namespace {

using Vector = std::vector<float>;

// Comparing bits is stricter than ==, which takes 0 and -0 as equal, and it lets a NaN match the
// same NaN.
std::vector<std::uint32_t> bits(const std::vector<float>& values) {
  std::vector<std::uint32_t> out;
  for (const float v : values) out.push_back(std::bit_cast<std::uint32_t>(v));
  return out;
}

TEST(Cosine, FollowsTheRulesForEmptyMismatchedAndZeroVectors) {
  EXPECT_EQ(cosine_similarity(Vector{1, 0}, Vector{4, 3}), 0.8f);
  EXPECT_EQ(cosine_similarity(Vector{}, Vector{}), 0.0f);
  EXPECT_EQ(cosine_similarity(Vector{1, 0}, Vector{1, 0, 0}), 0.0f);
  EXPECT_EQ(cosine_similarity(Vector{1, 0}, Vector{0, 0}), 0.0f);
  EXPECT_EQ(cosine_similarity(Vector{0, 0}, Vector{1, 0}), 0.0f);
  // Sums in element order, each product rounded: 1e8 + 1 − 1e8 is 0 in floats.
  EXPECT_EQ(cosine_similarity(Vector{1, 1, 1}, Vector{1e8f, 1, -1e8f}), 0.0f);
}

// The packed scores of every chunk, read back from the database, equal the
// plain computation bit for bit, whatever the lengths and block remainders.
TEST(Cosine, PackedScoresEqualThePlainComputation) {
  testing_support::FreshDatabase database;
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<Vector> stored;
  const std::size_t lengths[] = {768, 3, 768, 1, 17};
  for (std::size_t note = 0; note < 40; ++note) {
    ChunkVectors chunks;
    for (std::size_t c = 0; c < 1 + note % 3; ++c) {
      // The length depends on note and chunk together, so a note with several chunks mixes
      // lengths: note 0 has one chunk of 768, note 1 has 3 and 768.
      Vector v(lengths[(note + c) % 5]);
      for (float& x : v) x = value(random);
      // Note 5 has three chunks, all zero, to cover the case of a norm that is not above 0.
      if (note == 5) v.assign(v.size(), 0.0f);
      chunks.emplace_back("chunk", v);
    }
    ASSERT_TRUE(replace_note_chunks(*database, "note" + std::to_string(note), "m", chunks));
  }
  auto set = load_model_chunks(*database, "m");
  ASSERT_TRUE(set);
  // No stored vector has 5 elements, so that query must score 0 for every chunk; the other three
  // lengths each match some.
  for (const std::size_t dims : {std::size_t{768}, std::size_t{3}, std::size_t{17}, std::size_t{5}}) {
    Vector query(dims);
    for (float& x : query) x = value(random);
    std::vector<float> plain;
    for (std::size_t chunk = 0; chunk < set->size(); ++chunk) {
      plain.push_back(cosine_similarity(query, set->vector(chunk)));
    }
    EXPECT_EQ(bits(set->scores(query)), bits(plain)) << dims;
  }
}

class Ranking : public ::testing::Test {
 protected:
  // The order of these calls is the store order, which decides between equal scores.
  void add(const std::string& note, std::string content, Vector v) { set.add(note, std::move(content), v); }
  ChunkSet set;
  TitleMap titles{{"a", "Alpha"}, {"b", "Beta"}};
};

TEST_F(Ranking, EachNoteRanksByItsBestChunkAndTheFirstOfEqualScoresWins) {
  add("a", "weak", {3, 4});     // 0.6
  add("a", "first", {4, 3});    // 0.8
  add("a", "second", {8, 6});   // 0.8
  add("b", "best", {1, 0});     // 1
  add("gone", "zero", {0, 0});  // 0, a note no longer live
  // A k of 10 is above the number of notes, so all three come back, one hit each from five chunks.
  const auto hits = rank_chunks_for_search(set, Vector{1, 0}, titles, 10);
  ASSERT_EQ(hits.size(), 3u);
  // "first" and "second" both score 0.8, as 4 / 5 and 8 / 10, and the one added first is shown.
  // The note missing from the titles is still answered, as "Untitled".
  EXPECT_EQ(json::list_text(hits), R"([{"document_id":"b","title":"Beta","snippet":"best","score":1.0},)"
                                   R"({"document_id":"a","title":"Alpha","snippet":"first","score":0.8},)"
                                   R"({"document_id":"gone","title":"Untitled","snippet":"zero","score":0.0}])");
  EXPECT_EQ(rank_chunks_for_search(set, Vector{1, 0}, titles, 1).size(), 1u);
  const auto ranked = rank_chunks_for_ask(set, Vector{1, 0}, titles, 2);
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[1].text, "first");
  EXPECT_EQ(ranked[1].title, "Alpha");
}

TEST_F(Ranking, AQueryOfAnotherLengthScoresEveryNoteZero) {
  add("a", "x", {1, 0});
  add("b", "y", {0, 1});
  // Both vectors have 2 elements against the query's 3; such notes score 0 but are not left out.
  const auto hits = rank_chunks_for_search(set, Vector{1, 0, 0}, titles, 10);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].score, 0.0f);
  EXPECT_EQ(hits[1].score, 0.0f);
}

TEST_F(Ranking, AScoreThatIsNotANumberRanksLastAndIsWrittenNull) {
  // Sums beyond the float range: the dot product and the norm are infinite.
  const Vector huge{3e38f, 3e38f};
  // Against (1, 1) the dot product is 3e38 + 3e38, above the largest float of about 3.4e38, and so
  // is the norm; infinity divided by infinity is NaN. These forty notes come first in store order,
  // so only their scores can put them last.
  for (int i = 0; i < 40; ++i) add("n" + std::to_string(i), "nan", huge);
  // The NaN chunk takes the slot of "a" first, and the "real" chunk, scoring about 1, has to
  // replace it.
  add("a", "nan first", huge);
  add("a", "real", {1, 1});
  add("b", "half", {1, 0});
  const auto hits = rank_chunks_for_search(set, Vector{1, 1}, titles, 50);
  // Forty "n" notes plus "a" and "b" make 42, fewer than the k of 50.
  ASSERT_EQ(hits.size(), 42u);
  EXPECT_EQ(hits[0].snippet, "real");
  EXPECT_EQ(hits[1].document_id, "b");
  EXPECT_TRUE(std::isnan(hits[2].score));
  // NaN scores tie with each other, so note order decides and "n0" leads them. JSON has no NaN,
  // hence the null.
  EXPECT_EQ(json::record_text(hits[2]), R"({"document_id":"n0","title":"Untitled","snippet":"nan","score":null})");
}

TEST(SearchHit, SnippetsCollapseWhiteSpaceAndCutAtTwoHundredForty) {
  const TitleMap titles;
  const auto snippet = [&](const std::string& chunk) { return make_search_hit("id", chunk, 0.5f, titles).snippet; };
  EXPECT_EQ(snippet("  one\n\ntwo   three "), "one two three");
  EXPECT_EQ(snippet(std::string(300, 'a')), std::string(240, 'a') + "…");
  // The 240th character is the blank, which is trimmed off before the ellipsis is added.
  EXPECT_EQ(snippet(std::string(239, 'a') + " " + std::string(50, 'b')), std::string(239, 'a') + "…");
  std::string accents;
  for (int i = 0; i < 241; ++i) accents += "é";
  // 241 characters are one too many; the 240 kept ones take 2 bytes each in UTF-8, hence 480.
  EXPECT_EQ(snippet(accents), accents.substr(0, 480) + "…");
  EXPECT_EQ(json::record_text(make_search_hit("id", "x", 0.82f, titles)),
            R"({"document_id":"id","title":"Untitled","snippet":"x","score":0.82})");
}

}  // namespace
}  // namespace semantic
