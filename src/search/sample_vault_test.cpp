// Generated vaults, held to what the store derives from them.
#include "search/sample_vault.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "database/links.h"
#include "testing/temp_dir.h"

namespace search {
namespace {

using testing_support::FreshDatabase;

// Reads the first column of each row under the database's lock. A failed query is recorded as a
// test failure and gives an empty list, so the calling test runs on to its own checks.
std::vector<std::string> texts(db::Database& database, std::string_view sql, db::Params params = {}) {
  auto rows = database.locked([&](db::Connection& conn) {
    return conn.query(sql, params, [](const db::Row& row) { return row.text(0); });
  });
  EXPECT_TRUE(rows) << rows.error().text();
  return rows ? *rows : std::vector<std::string>{};
}

TEST(GeneratedVault, LinkRowsAreThoseTheRebuildDerives) {
  FreshDatabase f;
  const SampleVault vault =
      write_sample_vault(*f, {.notes = 400, .block_text_bytes = 600, .seed = 5, .shape = VaultShape::linked_notes})
          .value();
  const auto targets = [&](const std::string& id) {
    // Sorted, so that the comparison below does not depend on the order in which rows were
    // written.
    return texts(*f, "SELECT target_document_id FROM links WHERE source_document_id = ?1 ORDER BY 1", {id});
  };
  std::size_t linked = 0;
  // A step of 7 over 400 ids takes 0, 7, ... 399, which is 58 notes.
  for (std::size_t i = 0; i < vault.note_ids.size(); i += 7) {
    // Must be read before the rebuild, which may write this note's rows anew.
    const std::vector<std::string> generated = targets(vault.note_ids[i]);
    ASSERT_TRUE(db::rebuild_document_links(*f, vault.note_ids[i]));
    EXPECT_EQ(targets(vault.note_ids[i]), generated) << vault.note_ids[i];
    linked += generated.empty() ? 0 : 1;
  }
  // Without this the loop would also pass if it had only compared empty lists.
  EXPECT_GT(linked, 40u);
  // The popular notes are linked by about 1 % of the vault each.
  for (const std::size_t p : vault.popular) {
    EXPECT_FALSE(texts(*f, "SELECT source_document_id FROM links WHERE target_document_id = ?1", {vault.note_ids[p]})
                     .empty());
  }
}

}  // namespace
}  // namespace search
