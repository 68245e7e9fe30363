/*
 * Checks the pipe-table writer and reader one by one and then together. Lists of cases cover
 * escaping, row splitting, the separator line and the place where a table stops. The round trips
 * write a table, cut the text into lines with lines_of and read it back. Several expected values
 * come from the shaping that both directions apply: blank names are filled in, ragged rows are
 * evened out, and a table over a limit gives way to the default.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tables/markdown_table_reader.h"
#include "tables/markdown_table_writer.h"
#include "tables/table_shape.h"

namespace tables {
namespace {

using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// A span cannot be made from a braced list, so the list becomes a vector here. It lives until the
// call is over, and the cells are copied out as strings.
std::optional<MarkdownTable> parse(const std::vector<std::string_view>& lines) { return parse_markdown_table(lines); }

// The lines of a text, without their line feeds.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  // The loop ends when the text is used up, so "a\nb\n" gives two lines and no empty third one.
  // The views point into the caller's text, which has to outlive them.
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

TEST(EscapeMarkdownTableCell, Cases) {
  struct Case {
    std::string_view input;
    std::string_view expected;
  };
  const Case cases[] = {
      {"plain", "plain"}, {"a|b", "a\\|b"},
      {"a\\b", "a\\\\b"}, {"\\|", "\\\\\\|"},  // the backslash doubled, then the pipe escaped
      {"*_`#", "*_`#"},                        // nothing else is escaped
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(escape_markdown_table_cell(c.input), c.expected) << c.input;
}

TEST(MarkdownTableWriter, WritesTheShapedTable) {
  struct Case {
    std::string name;
    TableData table;
    std::string expected;
  };
  // A table without rows is shaped to one blank row, and an empty cell leaves the two spaces
  // around it: "|  |". The carriage return and the line feed each become a space, so "x\r\ny" gets
  // two.
  const std::vector<Case> cases = {
      {"two columns", TableData{{"Name", "Age"}, {{"Ann", "3"}, {"Bo", ""}}, true},
       "| Name | Age |\n| --- | --- |\n| Ann | 3 |\n| Bo |  |\n"},
      {"one column, no rows", TableData{{"A"}, {}, true}, "| A |\n| --- |\n|  |\n"},
      {"header false reads the same", TableData{{"Name", "Age"}, {{"Ann", "3"}, {"Bo", ""}}, false},
       "| Name | Age |\n| --- | --- |\n| Ann | 3 |\n| Bo |  |\n"},
      {"escaped cells", TableData{{"a|b"}, {{"c\\d"}}, true}, "| a\\|b |\n| --- |\n| c\\\\d |\n"},
      {"cleaned cells", TableData{{" A "}, {{"x\r\ny"}}, true}, "| A |\n| --- |\n| x  y |\n"},
      {"13 columns: the default table", TableData{Texts(13, "c"), {}, true},
       "| Column 1 | Column 2 |\n| --- | --- |\n|  |  |\n"},
      {"201 rows: the default table", TableData{{"A"}, Rows(201, {"x"}), true},
       "| Column 1 | Column 2 |\n| --- | --- |\n|  |  |\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(markdown_table_from_table_data(c.table), c.expected) << c.name;
}

TEST(SplitMarkdownTableRow, Cases) {
  struct Case {
    std::string_view line;
    Texts expected;
  };
  // The outer pipes go before the cells are split: "|||" keeps its middle pipe and gives two empty
  // cells, while "||" has nothing left and gives one.
  const std::vector<Case> cases = {
      {"| a | b |", {"a", "b"}},
      {"a|b", {"a", "b"}},
      {"  | a |  ", {"a"}},
      {"|", {""}},
      {"", {""}},
      {"||", {""}},  // only one pipe is left out at each end
      {"|||", {"", ""}},
      {"| a \\| b |", {"a | b"}},
      {"| a \\\\ b |", {"a \\ b"}},  // two backslashes read as one
      {"| \\a\\* |", {"a*"}},        // a backslash before anything else is dropped
      {"| a \\|", {"a"}},            // the last pipe closes; the lone backslash goes
      {"| a | \\", {"a", ""}},       // a backslash at the very end is dropped
      {"| é\\é |", {"éé"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_markdown_table_row(c.line), c.expected) << c.line;
}

TEST(ParseMarkdownTable, SeparatorRules) {
  struct Case {
    std::string_view separator;
    bool is_table;
  };
  const Case cases[] = {
      {"| --- | --- |", true}, {"|-|-|", true}, {"| :--- | ---: |", true}, {"| :---: | :-: |", true},
      {"|::--::|", true},       // any number of colons on each side
      {"--- | ---", true},      // no outer pipes
      {"  |  ---  |  ", true},  // spaces around
      {"| : --- : |", true},    // colons, then white space, are taken away
      {"| --- |", true},        // fewer separator cells than names is fine
      {"| - - |", false},       // a space between two dashes
      {"| -a- |", false},       // a letter
      {"| :: |", false},        // colons only
      {"| --- |  |", false},    // an empty cell
      {"| :: | :: |", false},   // no dash at all
      {"---", false},           // no pipe
      {"| === |", false},
  };
  // The header is a good one each time and no data follows, so the separator alone decides.
  for (const auto& c : cases) {
    EXPECT_EQ(parse({"| A | B |", c.separator}).has_value(), c.is_table) << c.separator;
  }
}

TEST(ParseMarkdownTable, NoTable) {
  EXPECT_FALSE(parse({}));
  EXPECT_FALSE(parse({"| A | B |"}));                   // a single line
  EXPECT_FALSE(parse({"A B", "| --- | --- |"}));        // header without a pipe
  EXPECT_FALSE(parse({"| A | B |", "| ::: | ::: |"}));  // second line without a dash
}

TEST(ParseMarkdownTable, StopsAndCounts) {
  struct Case {
    std::string name;
    std::vector<std::string_view> lines;
    Rows rows;
    std::size_t used;
  };
  // The used count takes in the header, the separator and the data lines but not the line that
  // ends the table: two rows before a blank line give 4. Without data rows it stays 2, although
  // shaping adds a blank row. "x|" loses its outer pipe, splits into one cell and is padded to
  // two.
  const std::vector<Case> cases = {
      {"one row", {"| A | B |", "|---|---|", "| 1 | 2 |"}, {{"1", "2"}}, 3},
      {"blank line", {"| A |", "|---|", "| 1 |", "| 2 |", "", "| 3 |"}, {{"1"}, {"2"}}, 4},
      {"white-space line", {"| A |", "|---|", "| 1 |", " \t\r", "| 3 |"}, {{"1"}}, 3},
      {"no pipe", {"| A |", "|---|", "| 1 |", "text", "| 3 |"}, {{"1"}}, 3},
      {"heading with a pipe", {"| A |", "|---|", "| 1 |", "# a | b", "| 3 |"}, {{"1"}}, 3},
      {"indented heading", {"| A |", "|---|", "| 1 |", "  ## a|b", "| 3 |"}, {{"1"}}, 3},
      {"code fence with a pipe", {"| A |", "|---|", "| 1 |", "```sh | x", "| 3 |"}, {{"1"}}, 3},
      {"row without outer pipes", {"| A | B |", "|---|---|", "1 | 2", "x|"}, {{"1", "2"}, {"x", ""}}, 4},
      {"no data rows", {"| A |", "|---|"}, {{""}}, 2},
      {"carriage returns", {"| A |\r", "|---|\r", "| 1 |\r"}, {{"1"}}, 3},
  };
  for (const auto& c : cases) {
    auto read = parse(c.lines);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read->table.rows, c.rows) << c.name;
    EXPECT_EQ(read->lines_used, c.used) << c.name;
    EXPECT_TRUE(read->table.header) << c.name;
  }
}

TEST(ParseMarkdownTable, ShapesWhatItReads) {
  // Three names over a separator of one cell; ragged rows; a blank header cell.
  auto read = parse({"| A |  | C |", "| --- |", "| 1 | 2 | 3 | 4 |", "| 5 |"});
  ASSERT_TRUE(read);
  // The blank name is filled from its position, the row of four cells is cut to three and the row
  // of one is padded.
  EXPECT_EQ(read->table.columns, (Texts{"A", "Column 2", "C"}));
  EXPECT_EQ(read->table.rows, (Rows{{"1", "2", "3"}, {"5", "", ""}}));
  EXPECT_EQ(read->lines_used, 4u);

  // A header without outer pipes.
  auto bare = parse({"A|B", "-|-"});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->table.columns, (Texts{"A", "B"}));
}

TEST(ParseMarkdownTable, OverALimitGivesTheDefaultButUsesEveryLine) {
  // The letters a to m make 13 columns. The count is still 3 although the cells are given up, so
  // it covers the whole table in the text.
  std::vector<std::string_view> wide = {"|a|b|c|d|e|f|g|h|i|j|k|l|m|", "|---|", "|1|"};
  auto read_wide = parse(wide);
  ASSERT_TRUE(read_wide);
  EXPECT_EQ(read_wide->table, default_table_data());
  EXPECT_EQ(read_wide->lines_used, 3u);

  std::vector<std::string_view> tall = {"| A |", "|---|"};
  // 201 rows and the two lines before them make 203; the blank line at the end is not counted.
  for (int i = 0; i < 201; ++i) tall.push_back("| x |");
  tall.push_back("");
  auto read_tall = parse(tall);
  ASSERT_TRUE(read_tall);
  EXPECT_EQ(read_tall->table, default_table_data());
  EXPECT_EQ(read_tall->lines_used, 203u);

  tall.erase(tall.begin() + 2);  // 200 data rows pass
  auto read_200 = parse(tall);
  ASSERT_TRUE(read_200);
  EXPECT_EQ(read_200->table.rows.size(), 200u);
  EXPECT_EQ(read_200->lines_used, 202u);
}

TEST(MarkdownTable, RoundTripOfAwkwardCells) {
  const TableData table{{"a|b", "back\\slash", "\\|", "", "é ü 漢"},
                        {
                            {"|", "\\", "\\\\|", "`code`", "# not a heading"},
                            {"", " ", "a\\", "trailing |", "| leading"},
                            {"- - -", ":---:", "x", "y", "z"},
                        },
                        true};
  // Shaping turns the blank name into "Column 4" and the cell " " into an empty one, so the result
  // is compared with the shaped table. The row with "- - -" and ":---:" stays data, because just
  // the second line is read as a separator.
  auto shaped = normalize_table_data(table);
  ASSERT_TRUE(shaped);
  const std::string text = markdown_table_from_table_data(table);
  auto read = parse_markdown_table(lines_of(text));
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(read->table, *shaped) << text;
  EXPECT_EQ(read->lines_used, 5u);
}

TEST(MarkdownTable, RoundTripTrimsABlankLeftByTheCut) {
  // 501 characters: the cut at 500 leaves the blank at the end, and the reader trims it away. The
  // written text is a temporary that lasts to the end of the statement below, long enough for the
  // views from lines_of.
  const std::string cell = std::string(499, 'x') + " y";
  auto read = parse_markdown_table(lines_of(markdown_table_from_table_data(TableData{{"A"}, {{cell}}, true})));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->table.rows[0][0], std::string(499, 'x'));
}

TEST(MarkdownTable, HeaderFlagFalseReadsBackTrue) {
  // The text has no place for the flag, and the reader sets it to true.
  auto read = parse_markdown_table(lines_of(markdown_table_from_table_data(TableData{{"A"}, {{"1"}}, false})));
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->table.header);
}

}  // namespace
}  // namespace tables
