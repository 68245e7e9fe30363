#include "database/core/schema.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/format.h"
#include "base/try.h"

namespace db {
namespace {

const std::vector<std::string_view>& core_schema_statements() {
  static const std::vector<std::string_view> statements = {
      "CREATE TABLE IF NOT EXISTS documents ("
      "id TEXT PRIMARY KEY, title TEXT NOT NULL, content TEXT NOT NULL DEFAULT '', "
      "folder_id TEXT REFERENCES folders(id), tags TEXT NOT NULL DEFAULT '[]', "
      "created_at TEXT NOT NULL, updated_at TEXT NOT NULL, template_id TEXT, "
      "is_favorite INTEGER NOT NULL DEFAULT 0, is_daily INTEGER NOT NULL DEFAULT 0, "
      "deleted_at TEXT, aliases TEXT NOT NULL DEFAULT '[]')",
      "CREATE TABLE IF NOT EXISTS blocks ("
      "id TEXT PRIMARY KEY, document_id TEXT NOT NULL REFERENCES documents(id) ON DELETE CASCADE, "
      "block_type TEXT NOT NULL, content TEXT NOT NULL DEFAULT '', position INTEGER NOT NULL, "
      "parent_id TEXT REFERENCES blocks(id), props TEXT NOT NULL DEFAULT '{}')",
      "CREATE TABLE IF NOT EXISTS folders ("
      "id TEXT PRIMARY KEY, name TEXT NOT NULL, parent_id TEXT REFERENCES folders(id), "
      "icon TEXT, color TEXT, created_at TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS tasks ("
      "id TEXT PRIMARY KEY, title TEXT NOT NULL, description TEXT, completed INTEGER NOT NULL DEFAULT 0, "
      "due_date TEXT, document_id TEXT REFERENCES documents(id) ON DELETE CASCADE, "
      "priority INTEGER NOT NULL DEFAULT 0, tags TEXT NOT NULL DEFAULT '[]', created_at TEXT NOT NULL, "
      "completed_at TEXT)",
      "CREATE TABLE IF NOT EXISTS links ("
      "id TEXT PRIMARY KEY, "
      "source_document_id TEXT NOT NULL REFERENCES documents(id) ON DELETE CASCADE, "
      "target_document_id TEXT NOT NULL REFERENCES documents(id) ON DELETE CASCADE, "
      "created_at TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS collections ("
      "id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT, properties TEXT NOT NULL DEFAULT '[]', "
      "created_at TEXT NOT NULL, updated_at TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS collection_items ("
      "id TEXT PRIMARY KEY, collection_id TEXT NOT NULL REFERENCES collections(id) ON DELETE CASCADE, "
      "item_values TEXT NOT NULL DEFAULT '{}', created_at TEXT NOT NULL, updated_at TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS templates ("
      "id TEXT PRIMARY KEY, name TEXT NOT NULL, description TEXT, blocks TEXT NOT NULL, icon TEXT, "
      "created_at TEXT NOT NULL)",
      "CREATE INDEX IF NOT EXISTS idx_documents_folder ON documents(folder_id)",
      "CREATE INDEX IF NOT EXISTS idx_blocks_document ON blocks(document_id)",
      // A note's blocks are read in order of position (rowid breaks ties, and
      // is the index's last column): with this index they come in that order
      // as they are read. Sorted instead, every row, text and all, would be
      // held in the sort's memory, several times a long block's size.
      "CREATE INDEX IF NOT EXISTS idx_blocks_document_position ON blocks(document_id, position)",
      // Deleting a block looks for blocks that name it as their parent; without
      // this index every deleted block scans the whole table.
      "CREATE INDEX IF NOT EXISTS idx_blocks_parent ON blocks(parent_id)",
      "CREATE INDEX IF NOT EXISTS idx_links_source ON links(source_document_id)",
      "CREATE INDEX IF NOT EXISTS idx_links_target ON links(target_document_id)",
      "CREATE INDEX IF NOT EXISTS idx_tasks_completed ON tasks(completed)",
      "CREATE INDEX IF NOT EXISTS idx_tasks_due ON tasks(due_date)",
      // Deleting a note deletes its tasks by this column (the cascade); without
      // the index every deleted note scans the whole table, and emptying a
      // large trash takes seconds per thousand notes.
      "CREATE INDEX IF NOT EXISTS idx_tasks_document ON tasks(document_id)",
      "CREATE TABLE IF NOT EXISTS saved_searches ("
      "id TEXT PRIMARY KEY, name TEXT NOT NULL, query TEXT NOT NULL, created_at TEXT NOT NULL)",
      "CREATE TABLE IF NOT EXISTS document_versions ("
      "id TEXT PRIMARY KEY, document_id TEXT NOT NULL REFERENCES documents(id) ON DELETE CASCADE, "
      "title TEXT NOT NULL, tags TEXT NOT NULL DEFAULT '[]', properties TEXT NOT NULL DEFAULT '{}', "
      "blocks TEXT NOT NULL DEFAULT '[]', reason TEXT NOT NULL DEFAULT 'edit', fingerprint TEXT NOT NULL, "
      "created_at TEXT NOT NULL)",
      "CREATE INDEX IF NOT EXISTS idx_versions_document ON document_versions(document_id, created_at DESC)",
      "CREATE INDEX IF NOT EXISTS idx_saved_searches_name ON saved_searches(name)",
      // Wiki links are resolved by title without regard to ASCII case.
      "CREATE INDEX IF NOT EXISTS idx_documents_title_lower ON documents(lower(title))",
      // The first notes of the list (newest change first) are read from this
      // index rather than by sorting every note.
      "CREATE INDEX IF NOT EXISTS idx_documents_updated ON documents(updated_at)",
  };
  return statements;
}

// Runs the idempotent statements `schema`, which create `table` among
// others. On a file without `table` (one from before it) they run in one
// write transaction with `fill`, which gives the new table the rows the
// file's notes call for, so a failure part-way leaves the file as it was.
StorageResult<void> create_and_fill_when_new(Connection& conn, std::string_view table, std::string_view schema,
                                             const std::function<StorageResult<void>()>& fill) {
  OV_TRY(const auto existing, conn.query_optional("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1",
                                                  {table}, [](const Row& row) { return row.int64(0); }));
  if (existing) return conn.execute_batch(schema);
  OV_TRY(auto transaction, Transaction::begin_immediate(conn));
  OV_CHECK(conn.execute_batch(schema));
  OV_CHECK(fill());
  return transaction.commit();
}

// The aliases of every note, one row per element of its `aliases` list, kept
// by triggers on `documents` so that every writer keeps it exact. `alias_key`
// is the element under the store's lower() (ASCII letters only), the form
// wiki-link names are compared in.
//
// The rows of a note's aliases, the elements read as the lookup always read
// them: json_each over the list, a text that is not valid JSON giving none; a
// JSON null element matches no name and gets no row. `note` names the row the
// list is read from, `from` the table it comes from ("" in a trigger, where
// the row is `new`).
std::string insert_alias_rows(std::string_view from, std::string_view note) {
  return ov::format(
      "INSERT INTO document_alias_keys (document_id, alias_key) SELECT {}.id, lower(a.value) FROM {}"
      "json_each(CASE WHEN json_valid({}.aliases) THEN {}.aliases ELSE '[]' END) a WHERE a.value IS NOT NULL",
      note, from, note, note);
}

std::string alias_keys_schema() {
  return ov::format(
      "CREATE TABLE IF NOT EXISTS document_alias_keys (document_id TEXT NOT NULL, alias_key TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS idx_document_alias_keys_key ON document_alias_keys(alias_key);"
      "CREATE INDEX IF NOT EXISTS idx_document_alias_keys_document ON document_alias_keys(document_id);"
      "CREATE TRIGGER IF NOT EXISTS document_alias_keys_insert AFTER INSERT ON documents BEGIN {}; END;"
      "CREATE TRIGGER IF NOT EXISTS document_alias_keys_update AFTER UPDATE OF id, aliases ON documents "
      "WHEN old.id IS NOT new.id OR old.aliases IS NOT new.aliases BEGIN "
      "DELETE FROM document_alias_keys WHERE document_id = old.id; {}; END;"
      "CREATE TRIGGER IF NOT EXISTS document_alias_keys_delete AFTER DELETE ON documents BEGIN "
      "DELETE FROM document_alias_keys WHERE document_id = old.id; END;",
      insert_alias_rows("", "new"), insert_alias_rows("", "new"));
}

// A file from before the lookup has it filled from the notes as they are.
StorageResult<void> ensure_alias_keys(Connection& conn) {
  return create_and_fill_when_new(conn, "document_alias_keys", alias_keys_schema(),
                                  [&] { return conn.execute_batch(insert_alias_rows("documents d, ", "d")); });
}

StorageResult<void> ensure_column(Connection& conn, std::string_view table, std::string_view column,
                                  std::string_view declaration) {
  // Every argument is a constant of the schema's own migrations.
  auto names = conn.query(ov::format("PRAGMA table_info({})", table), {}, [](const Row& row) { return row.text(1); });
  if (!names) return std::unexpected(names.error());
  if (std::ranges::find(*names, column) != names->end()) return {};
  std::string sql = ov::format("ALTER TABLE {} ADD COLUMN ", table);
  sql.append(column).append(" ").append(declaration);
  return conn.execute_batch(sql);
}

StorageResult<void> create_library_schema(Connection& conn) {
  if (auto done =
          conn.execute_batch("CREATE TABLE IF NOT EXISTS library_books ("
                             "id TEXT PRIMARY KEY, title TEXT NOT NULL, author TEXT NOT NULL DEFAULT 'Unknown author', "
                             "file_type TEXT NOT NULL DEFAULT 'txt', color TEXT NOT NULL DEFAULT '', "
                             "chapters TEXT NOT NULL DEFAULT '[]', created_at TEXT NOT NULL)");
      !done) {
    return done;
  }
  return conn.execute_batch("CREATE INDEX IF NOT EXISTS idx_library_books_created ON library_books(created_at DESC)");
}

StorageResult<void> create_agent_tables(Connection& conn) {
  return conn.execute_batch(
      "CREATE TABLE IF NOT EXISTS agents ("
      "id TEXT PRIMARY KEY, name TEXT NOT NULL, instructions TEXT NOT NULL DEFAULT '', "
      "created_at TEXT NOT NULL, updated_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS agent_sessions ("
      "id TEXT PRIMARY KEY, agent_id TEXT NOT NULL REFERENCES agents(id) ON DELETE CASCADE, "
      "title TEXT NOT NULL DEFAULT 'New chat', created_at TEXT NOT NULL, updated_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS agent_messages ("
      "id TEXT PRIMARY KEY, session_id TEXT NOT NULL REFERENCES agent_sessions(id) ON DELETE CASCADE, "
      "role TEXT NOT NULL, content TEXT NOT NULL, created_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS agent_memories ("
      "id TEXT PRIMARY KEY, agent_id TEXT NOT NULL REFERENCES agents(id) ON DELETE CASCADE, "
      "content TEXT NOT NULL, source_session_id TEXT, created_at TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS app_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS idx_agent_sessions_agent ON agent_sessions(agent_id);"
      "CREATE INDEX IF NOT EXISTS idx_agent_messages_session ON agent_messages(session_id);"
      "CREATE INDEX IF NOT EXISTS idx_agent_memories_agent ON agent_memories(agent_id);");
}

constexpr std::string_view kCreateNoteEmbeddings =
    "CREATE TABLE IF NOT EXISTS note_embeddings ("
    "document_id TEXT NOT NULL, chunk_index INTEGER NOT NULL, model TEXT NOT NULL, dims INTEGER NOT NULL, "
    "vector BLOB NOT NULL, content TEXT NOT NULL, updated_at TEXT NOT NULL, "
    "PRIMARY KEY (document_id, model, chunk_index));"
    "CREATE INDEX IF NOT EXISTS idx_note_embeddings_model ON note_embeddings(model);";

StorageResult<void> ensure_note_embeddings_schema(Connection& conn) {
  auto key = read_table_info_key_columns(conn, "note_embeddings");
  if (!key) return std::unexpected(key.error());
  if (key->empty() || std::ranges::find(*key, "model") != key->end()) {
    return conn.execute_batch(kCreateNoteEmbeddings);
  }
  // The older layout keyed without `model`: rebuild it in one transaction, so
  // that a failure half-way leaves the old table and its rows as they were.
  auto tx = Transaction::begin_immediate(conn);
  if (!tx) return std::unexpected(tx.error());
  if (auto done = conn.execute_batch("ALTER TABLE note_embeddings RENAME TO note_embeddings_v1;"); !done) return done;
  if (auto done = conn.execute_batch(kCreateNoteEmbeddings); !done) return done;
  if (auto done = conn.execute_batch(
          "INSERT OR REPLACE INTO note_embeddings "
          "(document_id, chunk_index, model, dims, vector, content, updated_at) "
          "SELECT document_id, chunk_index, model, dims, vector, content, updated_at FROM note_embeddings_v1;"
          "DROP TABLE note_embeddings_v1;");
      !done) {
    return done;
  }
  // An index of the old table moved with it and went with the drop.
  if (auto done = conn.execute_batch(kCreateNoteEmbeddings); !done) return done;
  return tx->commit();
}

StorageResult<void> create_writing_activity_table(Connection& conn) {
  return conn.execute_batch(
      "CREATE TABLE IF NOT EXISTS writing_activity ("
      "day TEXT NOT NULL, document_id TEXT NOT NULL, PRIMARY KEY (day, document_id));"
      "CREATE INDEX IF NOT EXISTS idx_writing_activity_day ON writing_activity(day);");
}

StorageResult<void> create_profiles_table(Connection& conn) {
  return conn.execute_batch(
      "CREATE TABLE IF NOT EXISTS profiles ("
      "id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL, "
      "role TEXT NOT NULL DEFAULT 'member', features TEXT, password_hash TEXT NOT NULL, "
      "password_salt TEXT NOT NULL, password_rounds INTEGER NOT NULL, "
      "must_change_password INTEGER NOT NULL DEFAULT 0, created_at TEXT NOT NULL, last_login_at TEXT)");
}

// The wiki-link keys of every note (link_keys.h).
constexpr std::string_view kCreateWikiLinkKeys =
    "CREATE TABLE IF NOT EXISTS wiki_link_keys ("
    "source_document_id TEXT NOT NULL REFERENCES documents(id) ON DELETE CASCADE, "
    "link_key TEXT NOT NULL, target_document_id TEXT, "
    "PRIMARY KEY (source_document_id, link_key)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS idx_wiki_link_keys_key ON wiki_link_keys(link_key);";

// A file from before the table has every note with a wiki link rebuilt, so
// its rows hold what the lookup gives now (and a link written before its
// note existed points at it).
StorageResult<void> ensure_wiki_link_keys(Connection& conn, RebuildNoteLinks rebuild_links) {
  return create_and_fill_when_new(conn, "wiki_link_keys", kCreateWikiLinkKeys, [&]() -> StorageResult<void> {
    OV_TRY(const auto linking, conn.query("SELECT DISTINCT document_id FROM blocks WHERE instr(content, '[[') > 0", {},
                                          [](const Row& row) { return row.text(0); }));
    for (const std::string& id : linking) OV_CHECK(rebuild_links(conn, id));
    return {};
  });
}

// Every write that can change what a note is searched by lists the note:
// its record's texts and rowid, its blocks' texts and owners, insertions
// and deletions (a cascade included); a write that leaves them as they were
// does not. A row taken away by a REPLACE fires no delete trigger (that
// needs recursive triggers): a block's owner is listed before an insertion,
// or a change of id or rowid, that may take the block's place, since the
// search reads from the index which texts a note's body holds. A note's
// record taken away so leaves rows in the index that name it, which the
// search drops when the record is not found.
constexpr std::string_view kCreateTextIndex =
    "CREATE VIRTUAL TABLE IF NOT EXISTS search_text USING fts5(head, body, tokenize = 'trigram case_sensitive 1');"
    "CREATE TABLE IF NOT EXISTS search_text_form (form INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS search_text_notes ("
    "rowid INTEGER PRIMARY KEY, document_id TEXT NOT NULL UNIQUE, note_rowid INTEGER NOT NULL, body_parts BLOB);"
    "CREATE TABLE IF NOT EXISTS search_text_pending (document_id TEXT PRIMARY KEY) WITHOUT ROWID;"
    "CREATE TRIGGER IF NOT EXISTS search_text_note_insert AFTER INSERT ON documents BEGIN "
    "INSERT OR IGNORE INTO search_text_pending (document_id) VALUES (new.id); END;"
    "CREATE TRIGGER IF NOT EXISTS search_text_note_update AFTER UPDATE ON documents "
    "WHEN old.rowid IS NOT new.rowid OR old.id IS NOT new.id OR old.title IS NOT new.title "
    "OR old.content IS NOT new.content OR old.tags IS NOT new.tags OR old.properties IS NOT new.properties "
    "BEGIN INSERT OR IGNORE INTO search_text_pending (document_id) VALUES (old.id), (new.id); END;"
    "CREATE TRIGGER IF NOT EXISTS search_text_note_delete AFTER DELETE ON documents BEGIN "
    "INSERT OR IGNORE INTO search_text_pending (document_id) VALUES (old.id); END;"
    "CREATE TRIGGER IF NOT EXISTS search_text_block_insert AFTER INSERT ON blocks BEGIN "
    "INSERT OR IGNORE INTO search_text_pending (document_id) VALUES (new.document_id); END;"
    "CREATE TRIGGER IF NOT EXISTS search_text_block_update AFTER UPDATE ON blocks "
    "WHEN old.document_id IS NOT new.document_id OR old.content IS NOT new.content BEGIN "
    "INSERT OR IGNORE INTO search_text_pending (document_id) VALUES (old.document_id), (new.document_id); END;"
    "CREATE TRIGGER IF NOT EXISTS search_text_block_delete AFTER DELETE ON blocks BEGIN "
    "INSERT OR IGNORE INTO search_text_pending (document_id) VALUES (old.document_id); END;"
    "CREATE TRIGGER IF NOT EXISTS search_text_block_replace_insert BEFORE INSERT ON blocks BEGIN "
    "INSERT OR IGNORE INTO search_text_pending (document_id) SELECT document_id FROM blocks WHERE id = new.id; "
    "INSERT OR IGNORE INTO search_text_pending (document_id) SELECT document_id FROM blocks WHERE rowid = new.rowid; "
    "END;"
    "CREATE TRIGGER IF NOT EXISTS search_text_block_replace_update BEFORE UPDATE ON blocks "
    "WHEN old.id IS NOT new.id OR old.rowid IS NOT new.rowid BEGIN "
    "INSERT OR IGNORE INTO search_text_pending (document_id) SELECT document_id FROM blocks WHERE id = new.id; "
    "INSERT OR IGNORE INTO search_text_pending (document_id) SELECT document_id FROM blocks WHERE rowid = new.rowid; "
    "END;";

// The form of the texts the search writes into the index: 3, each column
// ending in a line feed, and each note's body parts kept beside it. An index
// of an older form (the first did not say its form) is made again from
// every note; a note not yet indexed again has no body parts, which the
// search reads as not knowing them.
constexpr std::int64_t kTextIndexForm = 3;

StorageResult<std::optional<std::int64_t>> stored_text_index_form(Connection& conn) {
  OV_TRY(const auto has_table,
         conn.query_optional("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'search_text_form'", {},
                             [](const Row& row) { return row.int64(0); }));
  if (!has_table) return std::optional<std::int64_t>();
  return conn.query_optional("SELECT max(form) FROM search_text_form WHERE form IS NOT NULL", {},
                             [](const Row& row) -> StorageResult<std::int64_t> {
                               OV_TRY(const auto form, row.optional_int64(0));
                               return form.value_or(0);
                             });
}

}  // namespace

StorageResult<void> create_schema(Connection& conn, RebuildNoteLinks rebuild_links) {
  for (std::string_view statement : core_schema_statements()) {
    OV_CHECK(conn.execute_batch(statement));
  }
  OV_CHECK(ensure_column(conn, "documents", "deleted_at", "TEXT"));
  OV_CHECK(ensure_column(conn, "documents", "properties", "TEXT NOT NULL DEFAULT '{}'"));
  OV_CHECK(ensure_column(conn, "documents", "aliases", "TEXT NOT NULL DEFAULT '[]'"));
  OV_CHECK(ensure_alias_keys(conn));
  OV_CHECK(create_library_schema(conn));
  OV_CHECK(ensure_wiki_link_keys(conn, rebuild_links));
  OV_CHECK(create_agent_tables(conn));
  OV_CHECK(ensure_note_embeddings_schema(conn));
  OV_CHECK(create_writing_activity_table(conn));
  return create_profiles_table(conn);
}

StorageResult<void> ensure_text_index_tables(Connection& conn) {
  const auto current = [&]() -> StorageResult<bool> {
    OV_TRY(const auto existing,
           conn.query_optional("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'search_text_pending'", {},
                               [](const Row& row) { return row.int64(0); }));
    if (!existing) return false;
    OV_TRY(const auto form, stored_text_index_form(conn));
    return form == kTextIndexForm;
  };
  OV_TRY(const bool was_current, current());
  if (was_current) return conn.execute_batch(kCreateTextIndex);
  // Asked again under the write lock: another connection may have just made it.
  OV_TRY(auto transaction, Transaction::begin_immediate(conn));
  OV_TRY(const bool made_meanwhile, current());
  OV_CHECK(conn.execute_batch(kCreateTextIndex));
  OV_CHECK(ensure_column(conn, "search_text_notes", "body_parts", "BLOB"));
  if (!made_meanwhile) {
    OV_CHECK(conn.run("INSERT OR IGNORE INTO search_text_pending (document_id) SELECT id FROM documents"));
    OV_CHECK(conn.run("DELETE FROM search_text_form"));
    OV_CHECK(conn.run("INSERT INTO search_text_form (form) VALUES (?1)", {kTextIndexForm}));
  }
  return transaction.commit();
}

StorageResult<std::vector<std::string>> read_table_info_key_columns(Connection& conn, std::string_view table) {
  std::string sql = "PRAGMA table_info(";
  sql.append(table).append(")");
  struct KeyColumn {
    std::int64_t position;
    std::string name;
  };
  auto rows = conn.query(sql, {}, [](const Row& row) -> StorageResult<KeyColumn> {
    auto name = row.text(1);
    if (!name) return std::unexpected(name.error());
    auto position = row.int64(5);
    if (!position) return std::unexpected(position.error());
    return KeyColumn{*position, std::move(*name)};
  });
  if (!rows) return std::unexpected(rows.error());
  std::erase_if(*rows, [](const KeyColumn& c) { return c.position <= 0; });
  std::ranges::stable_sort(*rows, {}, &KeyColumn::position);
  std::vector<std::string> names;
  for (auto& c : *rows) names.push_back(std::move(c.name));
  return names;
}

}  // namespace db
