/*
 * Checks the answers of template_blocks() against expected values written out here, from coarse to
 * exact. The constant rows pair each listed id with its block count and first block, and several
 * tests walk them. count_types() sums block types over a range of rows, and joined() flattens one
 * template into a single string so that it can be compared whole. The tests share nothing but
 * these constant rows, so their order does not matter. A changed template may need its row, the
 * type totals of its group and its full text updated together.
 */
#include "templates/builtin_templates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>

namespace templates {
namespace {

// The strings are plain pointers to literals. Compared with a block's fields they match by
// characters, but two such pointers compared with == would match by address.
struct Row {
  const char* id;
  // Blocks with empty text count too: "note" has 12 blocks, of which only five carry text. It must
  // not be 0 here, because the tests read blocks[0] once this count has matched.
  std::size_t blocks;
  const char* first_type;
  const char* first_text;
};

// Every id of the table with its number of blocks and its first block.
const Row kEveryday[] = {
    {"note", 12, "heading1", "Note"},
    {"daily", 11, "text", "{{date}} — {{weekday}}"},
    {"daily_reflection", 15, "text", "{{date}} · {{weekday}}"},
    {"personal_weekly", 21, "heading1", "Weekly Planning"},
    {"personal_bucket", 22, "heading1", "Bucket List"},
    {"travel", 15, "heading1", "Travel Plans"},
    {"travel_itinerary", 15, "heading1", "Trip Itinerary"},
    {"meeting", 16, "heading1", "Meeting Notes"},
    {"meeting_standup", 11, "heading1", "Daily Standup"},
    {"meeting_weekly", 14, "heading1", "Weekly Meeting"},
    {"project", 19, "heading1", "Project Plan"},
    {"project_agile", 18, "heading1", "Sprint Board"},
    {"work_client", 24, "heading1", "Client Brief"},
    {"work_retro", 19, "heading1", "Sprint Retrospective"},
    {"todo", 12, "heading1", "To-Do List"},
    {"todo_habit", 27, "heading1", "Habit Tracker"},
    {"prod_weekly_review", 24, "heading1", "Weekly Review"},
    {"prod_pomodoro", 23, "heading1", "Pomodoro Session"},
    {"content_creator", 15, "heading1", "Content Calendar"},
    {"content_creator_script", 20, "heading1", "Video Script"},
    {"writer", 19, "heading1", "Writing Project"},
    {"writer_story", 28, "heading1", "Story Outline"},
    {"creative_podcast", 26, "heading1", "Podcast Episode"},
    {"creative_design", 24, "heading1", "Design Brief"},
    {"education", 16, "heading1", "Study Notes"},
    {"education_course", 19, "heading1", "Course Progress"},
    {"edu_book", 21, "heading1", "Book Notes"},
    {"edu_research", 21, "heading1", "Research Log"},
    {"health", 18, "heading1", "Health Tracker"},
    {"health_goal", 27, "heading1", "Goal Setting"},
    {"health_workout", 26, "heading1", "Workout Log"},
    {"health_meditation", 18, "heading1", "Meditation Journal"},
    {"finance", 21, "heading1", "Expense Tracker"},
    {"finance_budget", 23, "heading1", "Budget Planner"},
    {"finance_invest", 20, "heading1", "Investment Tracker"},
    {"finance_debt", 22, "heading1", "Debt Payoff Plan"},
    {"family", 23, "heading1", "Family Calendar"},
    {"family_recipe", 23, "heading1", "Recipe"},
    {"family_birthday", 19, "heading1", "Birthday Tracker"},
    {"family_chores", 27, "heading1", "Family Chore Chart"},
};
// The row of "gdd_master" must stay last: the type count test reaches it as std::end(kBooks) - 1,
// so a row added after it would be counted in its place.
const Row kBooks[] = {
    {"note_book_outline", 21, "heading1", "Book Outline"},
    {"book_novel", 41, "heading1", "Novel: Character-Driven Story"},
    {"book_nonfiction", 29, "heading1", "Non-Fiction Guide"},
    {"book_memoir", 27, "heading1", "Memoir"},
    {"book_scifi", 32, "heading1", "Science Fiction Epic"},
    {"book_fantasy", 31, "heading1", "Fantasy Quest"},
    {"book_thriller", 29, "heading1", "Thriller / Mystery Novel"},
    {"book_romance", 30, "heading1", "Romance Novel"},
    {"book_business", 30, "heading1", "Business & Leadership Book"},
    {"book_picture", 29, "heading1", "Children's Picture Book"},
    {"book_selfhelp", 30, "heading1", "Self-Help Book"},
    {"gdd_master", 203, "callout",
     "🎮 SMART GUIDE: This Game Design Document is your living blueprint. Each section builds upon the last. "
     "Start with Concept, then work through systematically. The Smart Tips scattered throughout will help you "
     "make professional decisions."},
};

using TypeCounts = std::map<std::string, std::size_t>;

// Takes a half-open range, so passing the last row and the end counts a single template. A type
// that does not occur gets no entry instead of a zero, so comparing two maps also catches a type
// that should not be there.
TypeCounts count_types(const Row* begin, const Row* end) {
  TypeCounts counts;
  for (const Row* row = begin; row != end; ++row) {
    // The list returned by the call lives until the loop over it ends. A type seen for the first
    // time starts at 0 and becomes 1.
    for (const TemplateBlock& b : template_blocks(row->id)) ++counts[std::string(b.block_type)];
  }
  return counts;
}

// Writes each block as its type, one space, its text and a line break. A block with empty text
// therefore still leaves the space: an empty task becomes "task " and the expected strings below
// must keep that trailing space.
std::string joined(const std::vector<TemplateBlock>& blocks) {
  std::string out;
  for (const TemplateBlock& b : blocks) out += std::string(b.block_type) + " " + std::string(b.text) + "\n";
  return out;
}

TEST(BuiltinTemplates, EveryIdHasItsCountAndFirstBlock) {
  // The two arrays have different lengths and so different types; wrapping both in spans gives the
  // list one element type to loop over.
  for (const auto& group : {std::span<const Row>(kEveryday), std::span<const Row>(kBooks)}) {
    for (const Row& row : group) {
      const auto blocks = template_blocks(row.id);
      // Stops the test on a wrong count, so the reads of blocks[0] below cannot touch an empty
      // list. The id in the message tells which row failed.
      ASSERT_EQ(blocks.size(), row.blocks) << row.id;
      EXPECT_EQ(blocks[0].block_type, row.first_type) << row.id;
      EXPECT_EQ(blocks[0].text, row.first_text) << row.id;
    }
  }
  // This id must be found as a row without blocks, because an id that is not found gives one text
  // block instead.
  EXPECT_TRUE(template_blocks("empty").empty());
}

TEST(BuiltinTemplates, TypeCountsOfTheWholeTable) {
  // The counts add up to 794, the sum of the block counts in kEveryday. Of its 40 rows, 38 open
  // with a heading1, which uses up all 38 counted here, so none of these templates has a second
  // one.
  const TypeCounts everyday = {{"text", 309},    {"heading2", 185}, {"task", 118},        {"bulletList", 67},
                               {"heading3", 57}, {"heading1", 38},  {"numberedList", 17}, {"quote", 3}};
  EXPECT_EQ(count_types(std::begin(kEveryday), std::end(kEveryday)), everyday);
  // The total is 532: 203 blocks of the game design document and 329 of the eleven other rows. The
  // 22 heading1 blocks are the document's 11 and one for each other row.
  const TypeCounts books = {{"text", 215},      {"heading2", 85}, {"heading3", 78},     {"task", 68},
                            {"bulletList", 43}, {"heading1", 22}, {"numberedList", 13}, {"callout", 8}};
  EXPECT_EQ(count_types(std::begin(kBooks), std::end(kBooks)), books);
  // The same call on one row. Its 8 callouts are all those of the group, while the group's 13
  // numberedList blocks all come from the other rows.
  const TypeCounts gdd = {{"text", 52},     {"task", 37},     {"bulletList", 35}, {"heading2", 31},
                          {"heading3", 29}, {"heading1", 11}, {"callout", 8}};
  EXPECT_EQ(count_types(std::end(kBooks) - 1, std::end(kBooks)), gdd);
}

TEST(BuiltinTemplates, UnknownIdsGiveOneEmptyTextBlock) {
  // Near misses of real ids: other case, added spaces, and a zero byte at the end. The last one
  // needs its explicit length of 5, since built from the literal alone it would stop at the zero
  // byte and equal "note", which is a known id.
  const std::string ids[] = {"",
                             "Note",
                             " note",
                             "note ",
                             "NOTE",
                             "Empty",
                             "empty ",
                             std::string(19, 'x'),
                             std::string(20, 'n'),
                             std::string(21, 'e'),
                             std::string("note\0", 5)};
  for (const std::string& id : ids) {
    const auto blocks = template_blocks(id);
    // Must stop the test on an empty list, since the next two checks read the first block.
    ASSERT_EQ(blocks.size(), 1u) << id;
    EXPECT_EQ(blocks[0].block_type, "text");
    EXPECT_EQ(blocks[0].text, "");
  }
}

TEST(BuiltinTemplates, TheTemplatesGivenInFull) {
  // Comparing the whole string checks the number, order, types and texts of the blocks at once,
  // and a failure prints both versions.
  EXPECT_EQ(joined(template_blocks("note")),
            "heading1 Note\ntext \nheading2 Summary\ntext \nheading2 Key Points\nbulletList \nbulletList \n"
            "bulletList \nheading2 Questions\ntext \nheading2 Next Steps\ntask \n");
  // The variables are expected unreplaced: the lookup hands out the text as the table holds it,
  // with {{date}} and {{weekday}} still in place.
  EXPECT_EQ(joined(template_blocks("daily")),
            "text {{date}} — {{weekday}}\nheading2 Morning\ntext What are your main goals for today?\n"
            "bulletList Task 1\nbulletList Task 2\nbulletList Task 3\nheading2 Notes\ntext \nheading2 Evening\n"
            "text What did you accomplish today?\ntext What could have gone better?\n");
  EXPECT_EQ(joined(template_blocks("daily_reflection")),
            "text {{date}} · {{weekday}}\nheading2 Gratitude\ntext 3 things I'm grateful for today:\n"
            "bulletList \nbulletList \nbulletList \nheading2 Wins\ntext What went well today?\nbulletList \n"
            "heading2 Learnings\ntext What did I learn today?\ntext \nheading2 Tomorrow\n"
            "text What will I focus on tomorrow?\nbulletList \n");
  // The space after "Attendees:" and "Location:" belongs to the template's text, because joined()
  // adds its own space only between type and text.
  EXPECT_EQ(joined(template_blocks("meeting")),
            "heading1 Meeting Notes\nheading2 Details\ntext Date: {{date}}\ntext Attendees: \ntext Location: \n"
            "heading2 Agenda\nnumberedList Topic 1\nnumberedList Topic 2\nnumberedList Topic 3\n"
            "heading2 Discussion\ntext \nheading2 Action Items\ntask Action item 1\ntask Action item 2\n"
            "heading2 Next Steps\ntext \n");
  EXPECT_EQ(joined(template_blocks("meeting_standup")),
            "heading1 Daily Standup\ntext Date: {{date}} — {{weekday}}\nheading2 Yesterday\n"
            "text What I accomplished:\nbulletList \nheading2 Today\ntext What I'll work on:\nbulletList \n"
            "heading2 Blockers\ntext Any issues blocking progress?\ntext \n");
  EXPECT_EQ(joined(template_blocks("todo")),
            "heading1 To-Do List\nheading2 Priority 1\ntask Important task 1\ntask Important task 2\n"
            "heading2 Priority 2\ntask Medium priority task\ntask Medium priority task\nheading2 Priority 3\n"
            "task Low priority task\ntask Low priority task\nheading2 Completed\ntext \n");
  EXPECT_EQ(joined(template_blocks("note_book_outline")),
            "heading1 Book Outline\ntext Title: \ntext Author: \ntext Word Count Goal: \n"
            "heading2 Part 1 - Introduction\nheading3 Chapter 1\ntext \nheading3 Chapter 2\ntext \n"
            "heading2 Part 2 - Main Content\nheading3 Chapter 3\ntext \nheading3 Chapter 4\ntext \n"
            "heading3 Chapter 5\ntext \nheading2 Part 3 - Conclusion\nheading3 Chapter 6\ntext \n"
            "heading2 Appendices\ntext \n");
}

TEST(BuiltinTemplates, OnlyTheFourDatedTemplatesHoldVariablesAndTypesAreKnown) {
  const std::set<std::string> known = {"heading1",     "heading2", "heading3", "text",   "bulletList",
                                       "numberedList", "task",     "quote",    "callout"};
  // These ids are checked both ways below: each must hold a variable, and no other listed template
  // may hold one.
  const std::set<std::string> dated = {"daily", "daily_reflection", "meeting", "meeting_standup"};
  for (const auto& group : {std::span<const Row>(kEveryday), std::span<const Row>(kBooks)}) {
    for (const Row& row : group) {
      bool has_variable = false;
      for (const TemplateBlock& b : template_blocks(row.id)) {
        EXPECT_TRUE(known.contains(std::string(b.block_type))) << row.id << ": " << b.block_type;
        // Stays true once a single block of the template has held an opening "{{".
        has_variable = has_variable || b.text.find("{{") != std::string_view::npos;
        // Only the game design document has callouts.
        if (b.block_type == "callout") {
          // Both sides are C strings, so they need a comparison by characters; EXPECT_EQ would
          // compare the two addresses.
          EXPECT_STREQ(row.id, "gdd_master");
        }
      }
      EXPECT_EQ(has_variable, dated.contains(row.id)) << row.id;
    }
  }
}

TEST(BuiltinTemplates, TheGameDesignDocument) {
  const auto blocks = template_blocks("gdd_master");
  std::vector<std::string> sections;
  for (const TemplateBlock& b : blocks) {
    // Keeps only the top headings, in block order. The list below has 11 entries, the same number
    // as the heading1 count of this template above.
    if (b.block_type == "heading1") sections.emplace_back(b.text);
  }
  EXPECT_EQ(sections,
            (std::vector<std::string>{"GAME DESIGN DOCUMENT", "PART 1: CONCEPT & VISION", "PART 2: MARKET ANALYSIS",
                                      "PART 3: CORE GAME LOOPS", "PART 4: CORE MECHANICS", "PART 5: WORLD & NARRATIVE",
                                      "PART 6: MONETIZATION", "PART 7: ART & AUDIO DIRECTION", "PART 8: POLISH & JUICE",
                                      "PART 9: LIVE OPERATIONS", "SMART GUIDE CHECKLIST"}));
  // The first block is checked through kBooks; this pins the other end, so blocks that moved past
  // the last task would show.
  EXPECT_EQ(blocks.back().block_type, "task");
  EXPECT_EQ(blocks.back().text, "What is our competitor's weakness we exploit?");
  // Emoji and arrows come back as the same UTF-8 bytes.
  std::string all;
  // The line break after each text keeps a search from matching across the border of two blocks.
  for (const TemplateBlock& b : blocks) all += std::string(b.text) + "\n";
  // The byte sequences are written as escapes, so the check does not depend on the encoding in
  // which this source is read.
  for (const char* s : {"\xF0\x9F\x8E\xAE", "\xF0\x9F\x92\xA1", "\xE2\x9C\x85", "\xE2\x86\x92"}) {
    EXPECT_NE(all.find(s), std::string::npos) << s;
  }
  EXPECT_NE(all.find("Draft | In Review"), std::string::npos);  // one text with several labels
}

TEST(BuiltinTemplates, EqualTextsInARowAreSeparateBlocks) {
  const auto todo = template_blocks("todo");
  // Position 0 is the title and 1 to 3 are the first group, so the second group's heading is at 4
  // and its two equal tasks at 5 and 6. Merging equal neighbours would shift the later positions
  // and fail here.
  EXPECT_EQ(todo[5].text, "Medium priority task");
  EXPECT_EQ(todo[6].text, "Medium priority task");
  EXPECT_EQ(todo[8].text, "Low priority task");
  EXPECT_EQ(todo[9].text, "Low priority task");
  // Each call answers a new list over the same constant texts.
  auto a = template_blocks("todo");
  // Empties only this caller's list; the next call must still give all 12 blocks.
  a.clear();
  EXPECT_EQ(template_blocks("todo").size(), 12u);
  // Compares addresses, not characters: both lists must point at the same stored text. The
  // temporary list may go away after this line because it does not own the characters.
  EXPECT_EQ(template_blocks("todo")[0].text.data(), todo[0].text.data());
}

}  // namespace
}  // namespace templates
