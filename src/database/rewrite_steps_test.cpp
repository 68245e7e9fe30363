/*
 * Tests how block rows are copied under new ids and how rows are inserted into a note. The copy
 * tests need no database: they pass lists to copies_with_fresh_ids and check order, parents and
 * ids, using positions to tell which copy came from which original. The insert tests open a
 * FreshDatabase holding a note "d" and run the steps inside locked, which hands them the
 * connection. One rule joins both halves: a parent has to go in before its child, or the foreign
 * key refuses the row.
 */
#include "database/rewrite_steps.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "testing/error_text.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "testing/sql.h"

namespace db {
namespace {

using namespace testing_support;

BlockRow row(std::string id, std::int64_t position, std::optional<std::string> parent = std::nullopt) {
  return BlockRow{std::move(id), "text", "content", position, std::move(parent), "{}"};
}

// The copies in insertion order, each as "<position>:<position of parent or ->".
std::vector<std::string> shape(const std::vector<BlockRow>& copies) {
  // The copies' ids are new, so positions stand in for them; this works because the rows within a
  // case have distinct positions. The map is filled before the first lookup, so a parent that
  // comes too late in the list shows up as a wrong order. A parent id that belongs to no copy
  // makes at() throw.
  std::map<std::string, std::int64_t> position_of;
  for (const auto& c : copies) position_of[c.id] = c.position;
  std::vector<std::string> out;
  for (const auto& c : copies) {
    out.push_back(std::to_string(c.position) + ":" +
                  (c.parent_id ? std::to_string(position_of.at(*c.parent_id)) : std::string("-")));
  }
  return out;
}

// In the second case "child" stands first but needs "parent", so the parent is pulled forward to
// just before it and "other" follows: positions 2, 0, 1.
TEST(BlockCopies, FreshIdsRemappedParentsAndParentsFirst) {
  struct Case {
    const char* name;
    std::vector<BlockRow> blocks;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"order kept when parents come first", {row("a", 0), row("b", 1, "a"), row("c", 2, "b")}, {"0:-", "1:0", "2:1"}},
      {"a child before its parent waits for it",
       {row("child", 0, "parent"), row("other", 1), row("parent", 2)},
       {"2:-", "0:2", "1:-"}},
      {"a whole chain in reverse order", {row("c", 0, "b"), row("b", 1, "a"), row("a", 2)}, {"2:-", "1:2", "0:1"}},
      {"a parent outside the list becomes none", {row("a", 0, "elsewhere"), row("b", 1, "a")}, {"0:-", "1:0"}},
      {"a block that names itself keeps naming its copy", {row("a", 0, "a")}, {"0:0"}},
  };
  for (const auto& c : cases) {
    auto copies = copies_with_fresh_ids(c.blocks);
    EXPECT_EQ(shape(copies), c.expected) << c.name;
    // The set reaches the size of the input only if no two copies share an id.
    std::set<std::string> fresh;
    for (const auto& copy : copies) fresh.insert(copy.id);
    EXPECT_EQ(fresh.size(), c.blocks.size()) << c.name;
    for (const auto& original : c.blocks) EXPECT_FALSE(fresh.contains(original.id)) << c.name;
  }
}

// Block i names block i + 1 as its parent and the last has none, so the list has to be turned
// round completely: position 99999 comes first and position 0 last. One call per level would go
// 100000 deep and could exhaust the stack.
TEST(BlockCopies, DeepNestingInReverseOrderNeedsNoRecursion) {
  std::vector<BlockRow> blocks;
  const int depth = 100000;
  for (int i = 0; i < depth; ++i) {
    blocks.push_back(
        row("b" + std::to_string(i), i, i + 1 < depth ? std::optional("b" + std::to_string(i + 1)) : std::nullopt));
  }
  auto copies = copies_with_fresh_ids(blocks);
  ASSERT_EQ(copies.size(), static_cast<std::size_t>(depth));
  EXPECT_EQ(copies.front().position, depth - 1);
  EXPECT_FALSE(copies.front().parent_id);
  EXPECT_EQ(copies.back().position, 0);
  // Position 0 is the child of position 1, which is now the last copy but one.
  EXPECT_EQ(copies.back().parent_id, copies[depth - 2].id);
}

TEST(RewriteSteps, NextPositionAndRangeCheckedInserts) {
  testing_support::FreshDatabase f;
  must(f->insert_document(note("d", "D")));
  auto next = [&] { return must(f->locked([](Connection& c) { return next_block_position(c, "d"); })); };
  // An empty note starts at 0. After that the answer is one past the greatest position, not the
  // number of blocks: 7 and -2 give 8.
  EXPECT_EQ(next(), 0);
  must(f->insert_block(block("a", "d", "A", 7)));
  must(f->insert_block(block("b", "d", "B", -2)));
  EXPECT_EQ(next(), 8);

  auto insert_at = [&](std::int64_t position) {
    return f->locked(
        [&](Connection& c) { return insert_block_row(c, "d", row("x" + std::to_string(position), position)); });
  };
  // BlockRow holds 64-bit positions, but a stored one must fit a signed 32-bit integer. These two
  // values lie just outside either end of that range.
  EXPECT_EQ(insert_at(2147483648LL).error().message, "Integer 2147483648 out of range");
  EXPECT_EQ(insert_at(-2147483649LL).error().message, "Integer -2147483649 out of range");
  must(insert_at(2147483647LL));
  // The greatest position leaves no next one: the read refuses it.
  EXPECT_EQ(f->locked([](Connection& c) { return next_block_position(c, "d"); }).error().message,
            "Integer 2147483648 out of range");
}

TEST(BlockCopies, FreshIdsAscendAlongTheOrderOfInsertion) {
  std::vector<BlockRow> blocks;
  for (int i = 0; i < 50; ++i)
    blocks.push_back(row("b" + std::to_string(i), i, i > 0 ? std::optional("b0") : std::nullopt));
  const auto copies = copies_with_fresh_ids(blocks);
  for (std::size_t i = 1; i < copies.size(); ++i) EXPECT_LT(copies[i - 1].id, copies[i].id) << i;
}

// Rows inserted together, across the statements that take them many at a
// time and the rest one by one: every row in its order, and a row whose
// parent comes later in the list fails as it would alone, changing nothing.
TEST(RewriteSteps, ManyRowsInsertInTheirOrderAndAParentAfterItsChildFails) {
  struct Case {
    const char* what;
    int rows;
    bool parent_after_child;
    // Empty when the insert must succeed.
    const char* error;
  };
  const Case cases[] = {
      {"a few rows", 3, false, ""},
      {"rows of several statements and a rest", 600, false, ""},
      {"a parent after its child, among many", 600, true, "FOREIGN KEY constraint failed"},
      {"a parent after its child, among a few", 3, true, "FOREIGN KEY constraint failed"},
  };
  for (const Case& c : cases) {
    testing_support::FreshDatabase f;
    must(f->insert_document(note("d", "D")));
    std::vector<BlockRow> rows;
    for (int i = 0; i < c.rows; ++i) {
      // Positions fall as i rises, so reading back by rowid matches the list only if the rows went
      // in by list order. Rows 0, 3, 6 and so on have no parent; the others name "r0", which is
      // first.
      rows.push_back(row("r" + std::to_string(i), c.rows - i, i % 3 == 0 ? std::nullopt : std::optional("r0")));
    }
    // The explicit length keeps the bytes after the NUL, where a plain conversion would stop at
    // 11. For the same reason the query below measures a BLOB, as length() of a text ends at the
    // first NUL.
    rows[0].content = std::string("with a nul \0 inside", 20);
    if (c.parent_after_child) rows[1].parent_id = rows.back().id;
    auto inserted = f->locked([&](Connection& conn) {
      auto transaction = Transaction::begin_immediate(conn);
      EXPECT_TRUE(transaction);
      auto done = insert_block_rows(conn, "d", rows);
      // After a failure nothing is committed, so the rows that preceded the bad one must be gone
      // too: `expected` then stays empty.
      if (done) {
        EXPECT_TRUE(transaction->commit());
      }
      return done;
    });
    EXPECT_EQ(inserted ? std::string() : inserted.error().message, c.error) << c.what;
    const auto stored = texts(*f,
                              "SELECT id || ':' || position || ':' || ifnull(parent_id, '-') || ':' || "
                              "length(CAST(content AS BLOB)) FROM blocks ORDER BY rowid");
    std::vector<std::string> expected;
    if (inserted) {
      for (const BlockRow& r : rows) {
        expected.push_back(r.id + ":" + std::to_string(r.position) + ":" + r.parent_id.value_or("-") + ":" +
                           std::to_string(r.content.size()));
      }
    }
    EXPECT_EQ(stored, expected) << c.what;
  }
}

}  // namespace
}  // namespace db
