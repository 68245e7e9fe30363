#include "tables/table_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tables {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out.append(piece);
  return out;
}

std::vector<std::string> names(std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back("c" + std::to_string(i));
  return out;
}

TEST(CleanTableCell, Cases) {
  struct Case {
    std::string input;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"a\r\nb", "a  b"},  // each of CR and LF becomes one space
      {"a\nb\rc", "a b c"},
      {"  padded\t", "padded"},
      {"   ", ""},
      {"\r\n", ""},
      {"\u00A0nbsp\u3000", "nbsp"},  // Unicode White_Space, not only ASCII
      {"in  side", "in  side"},      // inner white space stays
      {repeat("x", 600), repeat("x", 500)},
      {repeat("é", 600), repeat("é", 500)},                // counted in characters, not bytes
      {repeat("x", 499) + " y", repeat("x", 499) + " "},   // a blank the cut leaves stays
      {"  " + repeat("x", 500) + "  ", repeat("x", 500)},  // trimmed before the cut
  };
  for (const auto& c : cases) EXPECT_EQ(clean_table_cell(c.input), c.expected) << c.input;
}

TEST(FitTableRow, CutsPadsAndCleans) {
  EXPECT_EQ(fit_table_row({" a ", "b", "c"}, 2), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fit_table_row({"a"}, 3), (std::vector<std::string>{"a", "", ""}));
  EXPECT_EQ(fit_table_row({}, 2), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(fit_table_row({"x\ny"}, 1), (std::vector<std::string>{"x y"}));
}

TEST(NormalizeTableData, Limits) {
  struct Case {
    std::size_t columns;
    std::size_t rows;
    std::string error;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {12, 200, ""},
      {13, 1, "A table can have at most 12 columns."},
      {1, 201, "A table can have at most 200 rows."},
      {13, 300, "A table can have at most 12 columns."},  // the column test comes first
      {0, 0, ""},
  };
  for (const auto& c : cases) {
    TableData table{names(c.columns), std::vector<std::vector<std::string>>(c.rows, {"v"}), true};
    auto shaped = normalize_table_data(table);
    if (c.error.empty()) {
      ASSERT_TRUE(shaped) << c.columns << "x" << c.rows;
    } else {
      ASSERT_FALSE(shaped) << c.columns << "x" << c.rows;
      EXPECT_EQ(shaped.error(), c.error);
    }
  }
}

TEST(NormalizeTableData, ColumnNames) {
  auto shaped = normalize_table_data(TableData{{"", "Name", "  ", "Name"}, {}, true});
  ASSERT_TRUE(shaped);
  // Blank names take their 1-based position; equal names are not made unique.
  EXPECT_EQ(shaped->columns, (std::vector<std::string>{"Column 1", "Name", "Column 3", "Name"}));
}

TEST(NormalizeTableData, FillsGapsAndKeepsHeader) {
  // No columns and rows of three cells: one column "Column 1", the first cell of each row.
  auto narrow = normalize_table_data(TableData{{}, {{"a", "b", "c"}, {"d", "e", "f"}}, false});
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->columns, (std::vector<std::string>{"Column 1"}));
  EXPECT_EQ(narrow->rows, (std::vector<std::vector<std::string>>{{"a"}, {"d"}}));
  EXPECT_FALSE(narrow->header);

  // No rows: one row of empty cells, as many as there are columns.
  auto empty = normalize_table_data(TableData{{"A", "B"}, {}, true});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->rows, (std::vector<std::vector<std::string>>{{"", ""}}));
  EXPECT_TRUE(empty->header);

  // Ragged rows are padded or cut; texts are cleaned.
  auto ragged = normalize_table_data(TableData{{" A ", "B"}, {{"1"}, {"1", "2", "3"}, {" x\r\ny "}}, true});
  ASSERT_TRUE(ragged);
  EXPECT_EQ(ragged->columns, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ragged->rows, (std::vector<std::vector<std::string>>{{"1", ""}, {"1", "2"}, {"x  y", ""}}));
}

TEST(NormalizeTableData, LeavesItsInputAlone) {
  const TableData input{{" A "}, {{" x "}}, true};
  const TableData copy = input;
  (void)normalize_table_data(input);
  EXPECT_EQ(input, copy);
}

TEST(NormalizeTableData, ShapingTwiceChangesNothingMore) {
  // Except for the one case where the cut leaves a blank at the end: the
  // next shaping trims it.
  const std::string cell = repeat("x", 499) + " tail";
  auto once = normalize_table_data(TableData{{"A"}, {{cell}}, true});
  ASSERT_TRUE(once);
  EXPECT_EQ(once->rows[0][0], repeat("x", 499) + " ");
  auto twice = normalize_table_data(*once);
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->rows[0][0], repeat("x", 499));
}

TEST(DefaultTableData, TwoColumnsOneEmptyRow) {
  const TableData table = default_table_data();
  EXPECT_EQ(table.columns, (std::vector<std::string>{"Column 1", "Column 2"}));
  EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"", ""}}));
  EXPECT_TRUE(table.header);
}

}  // namespace
}  // namespace tables
