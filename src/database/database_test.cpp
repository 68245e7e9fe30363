/*
 * Opens database files in temporary folders and checks what opening leaves there: the schema, the
 * log files and their modes, and the upgrade of files with a different layout. The upgrade tests
 * prepare ostravellium.db first, through a plain SQLite handle or through a Database whose index
 * they drop, close it, and then call Database::open on the same folder. Tests about concurrency
 * open the same path a second time, so that SQLite's own file locking is at work between two
 * connections. The last tests cover Database::locked, which lets one thread at a time use the
 * shared connection, and the rollback of a Transaction that ends without a commit.
 */
#include "database/database.h"
#include "database/core/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "testing/fresh_database.h"
#include "testing/sql.h"
#include "testing/temp_dir.h"

namespace db {
namespace {

using testing_support::FreshDatabase;
using testing_support::TempDir;
using testing_support::texts;

std::vector<std::string> documents_columns(Database& database) {
  return texts(database, "SELECT name FROM pragma_table_info('documents')");
}

TEST(DatabaseOpen, CreatesEveryTableAndIndex) {
  FreshDatabase f;
  // The file name is fixed within the given folder. Tests that prepare a file by hand must use the
  // same name, or opening would start a new file beside it.
  EXPECT_TRUE(std::filesystem::exists(f.dir.path() / "ostravellium.db"));
  // Names beginning with sqlite_ belong to SQLite's own tables and are left out. Sorting by name
  // keeps the comparison independent of the order of creation.
  auto tables =
      texts(*f, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
  EXPECT_EQ(tables, (std::vector<std::string>{"agent_memories",      "agent_messages",
                                              "agent_sessions",      "agents",
                                              "app_settings",        "blocks",
                                              "collection_items",    "collections",
                                              "document_alias_keys", "document_versions",
                                              "documents",           "folders",
                                              "library_books",       "links",
                                              "note_embeddings",     "profiles",
                                              "saved_searches",      "tasks",
                                              "templates",           "wiki_link_keys",
                                              "writing_activity"}));
  // The idx_ pattern also leaves out the sqlite_autoindex entries that SQLite makes for primary
  // keys and UNIQUE constraints.
  auto indexes = texts(*f, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%' ORDER BY name");
  EXPECT_EQ(indexes, (std::vector<std::string>{"idx_agent_memories_agent",
                                               "idx_agent_messages_session",
                                               "idx_agent_sessions_agent",
                                               "idx_blocks_document",
                                               "idx_blocks_document_position",
                                               "idx_blocks_parent",
                                               "idx_document_alias_keys_document",
                                               "idx_document_alias_keys_key",
                                               "idx_documents_folder",
                                               "idx_documents_title_lower",
                                               "idx_documents_updated",
                                               "idx_library_books_created",
                                               "idx_links_source",
                                               "idx_links_target",
                                               "idx_note_embeddings_model",
                                               "idx_saved_searches_name",
                                               "idx_tasks_completed",
                                               "idx_tasks_document",
                                               "idx_tasks_due",
                                               "idx_versions_document",
                                               "idx_wiki_link_keys_key",
                                               "idx_writing_activity_day"}));
  auto columns = documents_columns(*f);
  // An ASSERT, because back() on an empty vector is undefined.
  ASSERT_EQ(columns.size(), 13u);
  // In a new file properties is the last column, while in an upgraded one aliases comes after it.
  // Reading documents by column position would therefore not fit both kinds of file.
  EXPECT_EQ(columns.back(), "properties");
  // These are the columns an older documents table gains on opening; a new table has each of them
  // once from the start.
  for (const char* name : {"deleted_at", "aliases", "properties"}) {
    EXPECT_EQ(std::ranges::count(columns, name), 1) << name;
  }
}

TEST(DatabaseOpen, WritesThroughAWriteAheadLogAsPrivateAsTheFile) {
  FreshDatabase f;
  // The WAL mode is stored in the file, but synchronous is a setting of each connection, so it has
  // to be asked through the handle itself.
  EXPECT_EQ(texts(*f, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  // FULL: a commit is on disk before it is answered.
  EXPECT_EQ(testing_support::count(*f, "PRAGMA synchronous"), 2);
  // The log and its shared-memory file exist only while the database is in use, so a row is
  // written first and the handle stays open while the modes are read.
  ASSERT_TRUE(
      f->locked([](Connection& conn) { return conn.run("INSERT INTO app_settings (key, value) VALUES ('k', 'v')"); }));
  for (const char* name : {"ostravellium.db", "ostravellium.db-wal", "ostravellium.db-shm"}) {
    struct stat info {};
    ASSERT_EQ(::stat((f.dir.path() / name).c_str(), &info), 0) << name;
    // The mask drops the file type bits and keeps the permissions. 0600 is read and write for the
    // owner alone. The log holds the same note text as the main file, so it needs the same mode.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
}

TEST(DatabaseOpen, TheLogIsCutBackOnceALongReadThatHeldItBackHasEnded) {
  FreshDatabase f;
  const auto log = f.dir.path() / "ostravellium.db-wal";
  // The filler table exists before the reader starts, so the large inserts that follow are the
  // only bulk in the log.
  testing_support::run_sql(*f, "CREATE TABLE filler (b BLOB)");
  // Another program's long read keeps every commit after it in the log.
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open((f.dir.path() / "ostravellium.db").c_str(), &reader), SQLITE_OK);
  // BEGIN alone takes no snapshot; the SELECT does. From here the log cannot start over, because
  // the reader may still need the state that it saw.
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM documents", nullptr, nullptr, nullptr), SQLITE_OK);
  // Each row is 1 MiB of random bytes, so 24 inserts put more than 24 MiB of pages into the log.
  for (int i = 0; i < 24; ++i) testing_support::run_sql(*f, "INSERT INTO filler (b) VALUES (randomblob(1048576))");
  // Proves that the log really grew. Without this the size check at the end could pass on a log
  // that was small all along.
  ASSERT_GT(std::filesystem::file_size(log), 24u << 20);
  // Ending the transaction gives up the snapshot, and a later checkpoint can then fold in the
  // whole log.
  ASSERT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(reader);
  // Once a checkpoint has folded it in, the log starts over and is cut to
  // 8 MiB; a few more writes see it happen.
  for (int i = 0; i < 100 && std::filesystem::file_size(log) > (8u << 20); ++i) {
    // The checkpoint below copies pages but does not shorten the log. It is the next write after a
    // complete checkpoint that starts the log over, so every round does both.
    testing_support::run_sql(*f, "INSERT INTO filler (b) VALUES (x'00')");
    // PASSIVE folds in what it can without waiting for readers or writers.
    testing_support::run_sql(*f, "PRAGMA wal_checkpoint(PASSIVE)");
  }
  // The loop stops after 100 rounds, so a log that is not cut back fails here instead of hanging
  // the test.
  EXPECT_LE(std::filesystem::file_size(log), 8u << 20);
}

TEST(DatabaseOpen, AReaderIsNotHeldUpByAWriteUnderWay) {
  FreshDatabase f;
  // Stores the committed value 'v' that the reader is expected to see.
  ASSERT_TRUE(
      f->locked([](Connection& conn) { return conn.run("INSERT INTO app_settings (key, value) VALUES ('k', 'v')"); }));
  // BEGIN IMMEDIATE takes the write lock at once, and the transaction stays open on the connection
  // after locked returns, until the COMMIT at the end of the test.
  ASSERT_TRUE(f->locked(
      [](Connection& conn) { return conn.execute_batch("BEGIN IMMEDIATE; UPDATE app_settings SET value = 'w'"); }));
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open((f.dir.path() / "ostravellium.db").c_str(), &reader), SQLITE_OK);
  // With a timeout of 0 a lock conflict comes back as SQLITE_BUSY at once, so a reader held up by
  // the write would fail the test rather than wait.
  sqlite3_busy_timeout(reader, 0);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(reader, "SELECT value FROM app_settings", -1, &stmt, nullptr), SQLITE_OK);
  // The write is not committed: the reader sees the row as it was, at once.
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "v");
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // prepared statement remains.
  sqlite3_finalize(stmt);
  sqlite3_close(reader);
  EXPECT_TRUE(f->locked([](Connection& conn) { return conn.execute_batch("COMMIT"); }));
}

TEST(DatabaseOpen, AWriteWaitsOutAnotherConnectionsTransactions) {
  FreshDatabase f;
  ASSERT_TRUE(f->set_setting("k", "0"));
  // Another connection writes in short transactions one after another, as
  // the text index's background work does; each of the handle's writes
  // meanwhile waits for a gap and goes in, none is refused as busy.
  std::atomic<bool> writing = true;
  // The thread has a connection of its own, so it competes for the file's write lock and not for
  // the lock inside Database.
  std::thread other([&] {
    sqlite3* raw = nullptr;
    if (sqlite3_open((f.dir.path() / "ostravellium.db").c_str(), &raw) != SQLITE_OK) return;
    // The other side waits too, up to 5 seconds, when the handle's write gets in first.
    sqlite3_busy_timeout(raw, 5000);
    while (writing) {
      // The write lock comes from BEGIN IMMEDIATE, so the transaction holds up other writers even
      // when the UPDATE matches no row.
      sqlite3_exec(raw, "BEGIN IMMEDIATE; UPDATE app_settings SET value = value || 'x' WHERE key = 'other'; COMMIT",
                   nullptr, nullptr, nullptr);
      std::this_thread::yield();  // leaves the file free for a moment, as a background writer between its transactions
    }
    sqlite3_close(raw);
  });
  for (int i = 1; i <= 20; ++i) {
    const auto written = f->set_setting("k", std::to_string(i));
    // An EXPECT, because leaving the test here would destroy a thread that is still joinable,
    // which ends the whole program.
    EXPECT_TRUE(written) << "write " << i << ": " << (written ? "" : written.error().text());
  }
  // The thread uses the flag and the fixture by reference, so it is told to stop and joined before
  // either goes out of scope.
  writing = false;
  other.join();
  EXPECT_EQ(f->get_setting("k").value(), std::optional<std::string>("20"));
}

TEST(DatabaseOpen, SecondOpenChangesNothing) {
  TempDir dir;
  std::string schema_before;
  {
    // The inner scope closes the first handle before the second one opens the same file.
    auto first = Database::open(dir.path());
    ASSERT_TRUE(first);
    // sqlite_master keeps the text of each CREATE statement, so a table rebuilt or altered by the
    // second open would show as a difference. Automatic indexes have NULL there and are filtered
    // out.
    schema_before =
        ::testing::PrintToString(texts(**first, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"));
    ASSERT_TRUE((*first)->set_setting("k", "v"));
  }
  auto second = Database::open(dir.path());
  ASSERT_TRUE(second);
  EXPECT_EQ(schema_before, ::testing::PrintToString(
                               texts(**second, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name")));
  // The setting shows that the rows survived as well as the schema.
  EXPECT_EQ((*second)->get_setting("k").value(), std::optional<std::string>("v"));
}

TEST(DatabaseOpen, MissingFolderFailsWithEngineMessage) {
  TempDir dir;
  // Opening creates the file but not the folder around it.
  auto opened = Database::open(dir.path() / "absent");
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error().message, "unable to open database file");
}

// Runs raw SQL on a file outside the Database, to prepare older layouts.
void run_raw(const std::filesystem::path& file, const char* sql) {
  sqlite3* raw = nullptr;
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // SQLite allocates the message, so it must be freed with sqlite3_free, which accepts the null
  // left by a successful run.
  sqlite3_free(error);
  sqlite3_close(raw);
}

TEST(DatabaseOpen, OldDocumentsTableGainsMissingColumns) {
  TempDir dir;
  // This table has 10 columns; with the three added on opening it reaches the 13 of a new file.
  run_raw(dir.path() / "ostravellium.db",
          "CREATE TABLE documents (id TEXT PRIMARY KEY, title TEXT NOT NULL, content TEXT NOT NULL DEFAULT '', "
          "folder_id TEXT, tags TEXT NOT NULL DEFAULT '[]', created_at TEXT NOT NULL, updated_at TEXT NOT NULL, "
          "template_id TEXT, is_favorite INTEGER NOT NULL DEFAULT 0, is_daily INTEGER NOT NULL DEFAULT 0);"
          "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('d1', 'Old', 't', 't');");
  auto opened = Database::open(dir.path());
  ASSERT_TRUE(opened) << opened.error().message;
  auto columns = documents_columns(**opened);
  // Added columns go to the end of the table, so the last three names also show the order in which
  // they were added.
  EXPECT_EQ(std::vector<std::string>(columns.end() - 3, columns.end()),
            (std::vector<std::string>{"deleted_at", "properties", "aliases"}));
  auto old = (*opened)->get_document("d1");
  ASSERT_TRUE(old && *old);
  // The row was written before these columns existed, so it has to read as a note with no
  // properties, no aliases and not in the trash.
  EXPECT_EQ((*old)->properties, json::Value(json::Object{}));
  EXPECT_TRUE((*old)->aliases.empty());
  EXPECT_FALSE((*old)->deleted_at);
}

// The part of a row that tells one embedding from another. The defaulted comparison lets whole
// vectors of rows be compared at once.
struct EmbeddingRow {
  std::string document_id;
  std::int64_t chunk_index;
  std::string model;
  bool operator==(const EmbeddingRow&) const = default;
};

// Sorted by note and chunk, so the result does not depend on the table's key, which the rebuild
// changes.
std::vector<EmbeddingRow> embedding_rows(Database& database) {
  auto rows = database.locked([](Connection& conn) {
    return conn.query("SELECT document_id, chunk_index, model FROM note_embeddings ORDER BY document_id, chunk_index",
                      {}, [](const Row& row) -> StorageResult<EmbeddingRow> {
                        return EmbeddingRow{row.text(0).value(), row.int64(1).value(), row.text(2).value()};
                      });
  });
  return rows.value();
}

TEST(DatabaseOpen, EmbeddingsKeyedWithoutModelAreRebuiltWithTheirRows) {
  TempDir dir;
  run_raw(
      dir.path() / "ostravellium.db",
      "CREATE TABLE note_embeddings (document_id TEXT NOT NULL, chunk_index INTEGER NOT NULL, model TEXT NOT NULL, "
      "dims INTEGER NOT NULL, vector BLOB NOT NULL, content TEXT NOT NULL, updated_at TEXT NOT NULL, "
      "PRIMARY KEY (document_id, chunk_index));"
      "INSERT INTO note_embeddings VALUES ('a', 0, 'm1', 2, x'00', 'one', 't'), ('a', 1, 'm1', 2, x'00', 'two', 't'),"
      "('b', 0, 'm2', 2, x'00', 'three', 't');");
  auto opened = Database::open(dir.path());
  ASSERT_TRUE(opened) << opened.error().message;
  auto key = (*opened)->locked([](Connection& c) { return read_table_info_key_columns(c, "note_embeddings"); });
  // The old key allowed one row for each chunk of a note; with model in the key, the same chunk
  // can be stored once for each model. The list follows the key's order and not the table's, where
  // chunk_index stands before model.
  EXPECT_EQ(key.value(), (std::vector<std::string>{"document_id", "model", "chunk_index"}));
  EXPECT_EQ(embedding_rows(**opened), (std::vector<EmbeddingRow>{{"a", 0, "m1"}, {"a", 1, "m1"}, {"b", 0, "m2"}}));
  // The old table is moved aside under this name during the rebuild. Were it left behind, it would
  // make a later rename to that name fail.
  EXPECT_TRUE(texts(**opened, "SELECT name FROM sqlite_master WHERE name = 'note_embeddings_v1'").empty());
  EXPECT_EQ(texts(**opened, "SELECT name FROM sqlite_master WHERE name = 'idx_note_embeddings_model'").size(), 1u);
}

TEST(DatabaseOpen, EmbeddingsWithoutAnyKeyAreLeftAlone) {
  TempDir dir;
  // No column is part of a primary key here, so the list of key columns is empty, which is a
  // different case from a key that merely lacks model.
  run_raw(dir.path() / "ostravellium.db",
          "CREATE TABLE note_embeddings (document_id TEXT, chunk_index INTEGER, model TEXT, dims INTEGER, "
          "vector BLOB, content TEXT, updated_at TEXT);");
  auto opened = Database::open(dir.path());
  ASSERT_TRUE(opened);
  auto key = (*opened)->locked([](Connection& c) { return read_table_info_key_columns(c, "note_embeddings"); });
  // A rebuilt table would have three key columns, so an empty list shows that this one was not
  // replaced.
  EXPECT_TRUE(key.value().empty());
}

TEST(DatabaseOpen, FailedEmbeddingsRebuildChangesNothing) {
  TempDir dir;
  // A leftover table of the same name makes the rename fail half-way.
  run_raw(dir.path() / "ostravellium.db",
          "CREATE TABLE note_embeddings (document_id TEXT NOT NULL, chunk_index INTEGER NOT NULL, model TEXT NOT NULL, "
          "dims INTEGER NOT NULL, vector BLOB NOT NULL, content TEXT NOT NULL, updated_at TEXT NOT NULL, "
          "PRIMARY KEY (document_id, chunk_index));"
          "INSERT INTO note_embeddings VALUES ('a', 0, 'm1', 2, x'00', 'one', 't');"
          "CREATE TABLE note_embeddings_v1 (x);");
  auto opened = Database::open(dir.path());
  ASSERT_FALSE(opened);
  // The message names the table in the way, which tells this failure apart from any other reason
  // for not opening.
  EXPECT_NE(opened.error().message.find("note_embeddings_v1"), std::string::npos) << opened.error().message;
  sqlite3* raw = nullptr;
  // Opening through Database fails for this file, so its contents are read with a plain handle.
  ASSERT_EQ(sqlite3_open((dir.path() / "ostravellium.db").c_str(), &raw), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM note_embeddings", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  // The one row is still found under the original table name, so the failed rebuild lost neither
  // the table nor its data.
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
  sqlite3_finalize(stmt);
  sqlite3_close(raw);
}

// How many steps of full-table scans one run of `sql` took on the database's
// connection, with `id` bound to ?1.
int full_scan_steps(Database& database, const char* sql, const std::string& id) {
  return database.locked([&](Connection& conn) {
    sqlite3_stmt* stmt = nullptr;
    // An EXPECT, since an ASSERT cannot be used in a lambda that returns a value.
    EXPECT_EQ(sqlite3_prepare_v2(conn.handle(), sql, -1, &stmt, nullptr), SQLITE_OK);
    sqlite3_bind_text(stmt, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    // A DELETE gives no rows, so a single step runs it to the end. It is carried out for real, and
    // later statements and counts see its effect.
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(conn.handle());
    // The counter belongs to the statement and must be read before it is finalized. The last
    // argument, 0, leaves it without a reset.
    const int steps = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
    sqlite3_finalize(stmt);
    return steps;
  });
}

// A file from before an index: opened once, the index dropped and rows
// written, then opened again, which gives the index back. Each statement that
// would read a whole table without the index then takes no step of a full
// scan, and the counts after them are as given.
struct GainedIndexCase {
  const char* index;
  const char* rows;
  std::vector<std::pair<const char*, const char*>> scanless;  // statement, ?1
  std::vector<std::pair<const char*, std::int64_t>> counts;   // statement, count
};

TEST(DatabaseOpen, AFileWithoutAnIndexGainsItAndDeletesScanNoTable) {
  // In the first case the recursion makes blocks b1 to b500; deleting b2 and then the note leaves
  // 0. In the second, i runs from 0 to 300, giving 301 notes with one task each; deleting d7 takes
  // its task along and leaves 300.
  const GainedIndexCase cases[] = {
      // Each deleted block is looked up among the children by the index, never
      // by reading every block: one block, and a whole note's blocks with it.
      {"idx_blocks_parent",
       "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('d', 'Note', 't', 't');"
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
       "INSERT INTO blocks (id, document_id, block_type, position) "
       "SELECT 'b' || i, 'd', 'text', i FROM n;"
       "UPDATE blocks SET parent_id = 'b1' WHERE id = 'b2';",
       {{"DELETE FROM blocks WHERE id = ?1", "b2"}, {"DELETE FROM documents WHERE id = ?1", "d"}},
       {{"SELECT count(*) FROM blocks", 0}}},
      // Other notes' tasks and link keys around the deleted note's own, so a
      // cascade that read either table whole would take steps.
      {"idx_tasks_document",
       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
       "INSERT INTO documents (id, title, created_at, updated_at) SELECT 'd' || i, 'Note ' || i, 't', 't' FROM n;"
       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
       "INSERT INTO tasks (id, title, document_id, created_at) SELECT 't' || i, 'Task', 'd' || i, 't' FROM n;"
       "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
       "INSERT INTO wiki_link_keys (source_document_id, link_key) SELECT 'd' || i, 'note 0' FROM n;",
       {{"DELETE FROM documents WHERE id = ?1", "d7"}},
       {{"SELECT count(*) FROM tasks WHERE document_id = 'd7'", 0},
        {"SELECT count(*) FROM wiki_link_keys WHERE source_document_id = 'd7'", 0},
        {"SELECT count(*) FROM tasks", 300}}},
  };
  for (const GainedIndexCase& c : cases) {
    SCOPED_TRACE(c.index);
    TempDir dir;
    {
      // The schema comes from a normal open, so the file differs from a current one only by the
      // dropped index and the added rows.
      auto first = Database::open(dir.path());
      ASSERT_TRUE(first);
      // The index is dropped and the rows are written on the same handle, which closes at the end
      // of this scope. The next open therefore has to build the index over existing rows.
      testing_support::run_sql(**first, std::string("DROP INDEX IF EXISTS ") + c.index + ";" + c.rows);
    }
    auto opened = Database::open(dir.path());
    ASSERT_TRUE(opened) << opened.error().message;
    EXPECT_EQ(texts(**opened, "SELECT name FROM sqlite_master WHERE name = ?1", {std::string_view(c.index)}).size(),
              1u);
    // The statements run in the order given and change the data, so block b2 must be deleted
    // before the note that owns it.
    for (const auto& [statement, id] : c.scanless) {
      EXPECT_EQ(full_scan_steps(**opened, statement, id), 0) << statement;
    }
    // A delete that matched nothing would also take no scan steps; the counts prove that the rows
    // and their dependents are gone.
    for (const auto& [statement, expected] : c.counts) {
      EXPECT_EQ(testing_support::count(**opened, statement), expected) << statement;
    }
  }
}

TEST(DatabaseOpen, HalfPreparedFileIsCompleted) {
  TempDir dir;
  // Only folders exists, as if preparation had stopped after one table. Opening must not take one
  // existing table as a sign that the rest are there.
  run_raw(dir.path() / "ostravellium.db",
          "CREATE TABLE folders (id TEXT PRIMARY KEY, name TEXT NOT NULL, "
          "parent_id TEXT, icon TEXT, color TEXT, created_at TEXT NOT NULL);");
  auto opened = Database::open(dir.path());
  ASSERT_TRUE(opened);
  EXPECT_EQ(documents_columns(**opened).size(), 13u);
}

TEST(DatabaseLock, OperationsOfTwoThreadsNeverInterleave) {
  FreshDatabase f;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  auto worker = [&] {
    for (int i = 0; i < 200; ++i) {
      f->locked([&](Connection&) {
        // fetch_add returns the value from before the addition: the first thread in gets 0, and a
        // second one entering before it leaves would get 1 and set the flag.
        if (inside.fetch_add(1) != 0) overlapped = true;
        // Yielding while inside gives the other thread a chance to enter, so a missing lock would
        // be likely to show.
        std::this_thread::yield();
        inside.fetch_sub(1);
        return 0;
      });
      // Called after the locked block has returned, so the threads mix both ways of reaching the
      // connection.
      ASSERT_TRUE(f->set_setting("counter", std::to_string(i)));
    }
  };
  std::thread a(worker), b(worker);
  // Both threads use the locals above by reference and must end before the flag is read.
  a.join();
  b.join();
  EXPECT_FALSE(overlapped);
}

TEST(DatabaseLock, FailedTransactionIsRolledBackAndConnectionStaysUsable) {
  FreshDatabase f;
  auto result = f->locked([](Connection& conn) -> StorageResult<void> {
    // The transaction is a local of this lambda. Returning without a commit destroys it, which
    // rolls it back while the connection is still locked, so the next operation does not find it
    // open.
    auto tx = Transaction::begin(conn);
    if (!tx) return std::unexpected(tx.error());
    if (auto done = conn.run("INSERT INTO app_settings (key, value) VALUES ('a', '1')"); !done) return done;
    return conn.run("INSERT INTO app_settings (key, value) VALUES ('a', '2')");  // duplicate key
  });
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "UNIQUE constraint failed: app_settings.key");
  // The first insert had succeeded on its own; its absence shows that the whole transaction was
  // undone and not just the failing statement.
  EXPECT_EQ(f->get_setting("a").value(), std::nullopt);
  EXPECT_TRUE(f->set_setting("a", "3"));
}

}  // namespace
}  // namespace db
