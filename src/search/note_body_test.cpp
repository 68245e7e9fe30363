// A body kept as texts answers as the texts joined by line feeds would.
#include "search/note_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace search {
namespace {

TEST(NoteBody, AnswersAsTheJoinedText) {
  // Joined: "plan a\nplan\nb\n\nplanplan\naaaaaaa".
  const std::vector<std::string_view> texts = {"plan a", "plan\nb", "", "planplan", "aaaaaaa"};
  const NoteBody body(texts);
  struct Case {
    std::string_view word;
    int occurrences;  // counted up to 5
  };
  const Case cases[] = {
      {"plan", 4}, {"planplan", 1}, {"anp", 1}, {"a\npl", 1}, {"n\nb", 1},   {"b\n\np", 1},
      {"\n\n", 1}, {"\n", 5},       {"a", 5},   {"xyz", 0},   {"n\naaa", 1}, {"plan a\nplan\nb", 1},
  };
  std::string joined;
  body.append_to(joined);
  EXPECT_EQ(joined, "plan a\nplan\nb\n\nplanplan\naaaaaaa");
  for (const Case& c : cases) {
    EXPECT_EQ(body.occurrences(c.word, 5), c.occurrences) << testing::PrintToString(std::string(c.word));
    EXPECT_EQ(body.contains(c.word), c.occurrences > 0) << testing::PrintToString(std::string(c.word));
  }
}

}  // namespace
}  // namespace search
