#include "database/trash_emptying.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/format.h"
#include "database/core/schema.h"
#include "database/database.h"
#include "testing/fresh_database.h"
#include "testing/sql.h"

namespace db {
namespace {

using testing_support::count;
using testing_support::FreshDatabase;
using testing_support::run_sql;
using testing_support::texts;

// Two live notes and three in the trash, with rows in every table that names
// a note: blocks nested within a note, a trashed block under a live note's
// block and one under a block of another trashed note, tasks (one of no
// note), links and wiki-link keys in every direction between live and
// trashed notes, versions, aliases; the text index's list of notes to index
// again, with its triggers; and the rows a deleted note leaves (writing
// activity, embeddings).
void build_vault(Database& database) {
  ASSERT_TRUE(database.locked([](Connection& conn) { return ensure_text_index_tables(conn); }));
  run_sql(database,
          "INSERT INTO folders (id, name, created_at) VALUES ('f', 'F', 't');"
          "INSERT INTO documents (id, title, folder_id, created_at, updated_at, deleted_at, aliases) VALUES "
          "('live-1', 'Live 1', 'f', 't', 't', NULL, '[\"one\"]'), ('live-2', 'Live 2', NULL, 't', 't', NULL, '[]'), "
          "('gone-1', 'Gone 1', 'f', 't', 't', 'd', '[\"first\", \"gone\"]'), "
          "('gone-2', 'Gone 2', NULL, 't', 't', 'd', '[]'), ('gone-3', 'Gone 3', NULL, 't', 't', 'd', '[]');"
          "INSERT INTO blocks (id, document_id, block_type, content, position, parent_id) VALUES "
          "('l1-a', 'live-1', 'text', 'a', 0, NULL), ('l1-b', 'live-1', 'text', 'b', 1, 'l1-a'), "
          "('l2-a', 'live-2', 'text', 'c', 0, NULL), "
          "('g1-a', 'gone-1', 'text', 'd', 0, NULL), ('g1-b', 'gone-1', 'text', 'e', 1, 'g1-a'), "
          "('g1-c', 'gone-1', 'text', 'f', 2, 'g1-b'), ('g1-d', 'gone-1', 'text', 'g', 3, 'l1-a'), "
          "('g2-a', 'gone-2', 'text', 'h', 0, 'g1-c'), ('g3-a', 'gone-3', 'text', 'i', 0, NULL);"
          "INSERT INTO tasks (id, title, document_id, created_at) VALUES "
          "('t-l1', 'T', 'live-1', 't'), ('t-g1', 'T', 'gone-1', 't'), ('t-g2', 'T', 'gone-2', 't'), "
          "('t-none', 'T', NULL, 't');"
          "INSERT INTO links (id, source_document_id, target_document_id, created_at) VALUES "
          "('live-live', 'live-1', 'live-2', 't'), ('live-gone', 'live-1', 'gone-1', 't'), "
          "('gone-live', 'gone-2', 'live-2', 't'), ('gone-gone', 'gone-1', 'gone-3', 't');"
          "INSERT INTO wiki_link_keys (source_document_id, link_key, target_document_id) VALUES "
          "('live-1', 'gone 1', 'gone-1'), ('live-2', 'live 1', 'live-1'), ('gone-1', 'live 2', 'live-2'), "
          "('gone-3', 'nothing', NULL);"
          "INSERT INTO document_versions (id, document_id, title, fingerprint, created_at) VALUES "
          "('v-l1', 'live-1', 'Live 1', 'x', 't'), ('v-g1', 'gone-1', 'Gone 1', 'x', 't'), "
          "('v-g3', 'gone-3', 'Gone 3', 'x', 't');"
          "INSERT INTO writing_activity VALUES ('2026-01-01', 'gone-1');"
          "INSERT INTO note_embeddings VALUES ('gone-1', 0, 'm', 1, x'00', 'c', 't');"
          "DELETE FROM search_text_pending;");
}

// Every row of every table, each table's rows in one sorted list.
std::map<std::string, std::vector<std::string>> every_row(Database& database) {
  std::map<std::string, std::vector<std::string>> rows;
  for (const std::string& table :
       texts(database, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
    const auto columns = texts(database,
                               "SELECT group_concat('quote(' || name || ')', ' || '','' || ') FROM "
                               "pragma_table_info(?1)",
                               {std::string_view(table)});
    rows[table] = texts(database, ov::format("SELECT {} AS r FROM {} ORDER BY r", columns.at(0), table));
  }
  return rows;
}

TEST(EmptiedTrash, LeavesEveryTableAsTheDeleteWithItsCascadesLeavesIt) {
  FreshDatabase emptied;
  FreshDatabase plain;
  build_vault(*emptied);
  build_vault(*plain);
  // Each table that names a note holds rows of trashed notes here, so a table
  // the emptying did not clear would show below.
  for (const std::string& table : texts(*emptied,
                                        "SELECT m.name || '.' || k.\"from\" FROM sqlite_master m, "
                                        "pragma_foreign_key_list(m.name) k WHERE m.type = 'table' AND "
                                        "k.\"table\" = 'documents'")) {
    const auto dot = table.find('.');
    EXPECT_GT(count(*emptied, ov::format("SELECT count(*) FROM {} WHERE {} LIKE 'gone-%'", table.substr(0, dot),
                                         table.substr(dot + 1))),
              0)
        << table;
  }

  EXPECT_EQ(emptied->empty_trash().value(), 3u);
  run_sql(*plain, "DELETE FROM documents WHERE deleted_at IS NOT NULL");
  EXPECT_EQ(every_row(*emptied), every_row(*plain));
  EXPECT_EQ(count(*emptied, "SELECT count(*) FROM search_text_pending"), 3);
  EXPECT_EQ(emptied->empty_trash().value(), 0u);
  EXPECT_EQ(count(*emptied, "PRAGMA foreign_keys"), 1);
}

TEST(EmptiedTrash, ABlockOutsideTheTrashUnderATrashedBlockFailsItAndKeepsEveryNote) {
  FreshDatabase f;
  build_vault(*f);
  run_sql(*f, "UPDATE blocks SET parent_id = 'g3-a' WHERE id = 'l2-a'");
  const auto before = every_row(*f);

  const auto refused = f->empty_trash();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "FOREIGN KEY constraint failed");
  EXPECT_EQ(every_row(*f), before);
  EXPECT_EQ(count(*f, "PRAGMA foreign_keys"), 1);

  // Once the block is moved out from under it, the trash empties.
  run_sql(*f, "UPDATE blocks SET parent_id = NULL WHERE id = 'l2-a'");
  EXPECT_EQ(f->empty_trash().value(), 3u);
}

}  // namespace
}  // namespace db
