// Figures for the three operations that delete many blocks at once, each on a
// fresh copy of one generated vault (10,000 notes of 6 blocks, 2 tasks and 2
// wiki-link keys each in the background, so that a delete that scanned the
// blocks, the tasks or the link keys would show; the search's text index
// made, so its triggers run as they do in use):
// restoring a version of one block over a note of 15,001 blocks, emptying a
// trash of 3,000 notes and deleting a note of 6,000 blocks. Each is timed
// beside plain DELETE statements of the same rows on another fresh copy, with
// foreign keys off (nothing checked, nothing cascaded; the tasks and link
// keys found by the indexes on their note columns). Two lines after the
// trash say whether a search goes through the index and what the index
// still holds of the purged notes, right after it and once the index has
// taken them out (and how long that took). A last row gives a restore that
// writes the 15,001 blocks back. Not a test: it checks nothing and is run by
// hand.
//
//   bench_delete_bench [--notes 10000] [--runs N]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/format.h"
#include "database/database.h"
#include "search/note_search.h"
#include "testing/bench_timing.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::paired_medians;

constexpr int kRestoredBlocks = 15'000;
constexpr int kTrashedNotes = 3'000;
constexpr int kTrashedBlocksEach = 5;
constexpr int kDeletedBlocks = 6'000;
constexpr int kTasksEach = 2;
constexpr int kLinkKeysEach = 2;

bool check(const db::StorageResult<void>& r) {
  if (!r) std::fprintf(stderr, "storage: %s\n", r.error().text().c_str());
  return r.has_value();
}

bool run(db::Database& database, const std::string& sql) {
  return check(database.locked([&](db::Connection& conn) { return conn.execute_batch(sql); }));
}

// `count` blocks of note `note`, ids `<note>-b<i>`, every fifth one a parent
// of the four after it, as nested lists are stored.
std::string insert_blocks(std::string_view note, int count) {
  return ov::format(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < {}) "
      "INSERT INTO blocks (id, document_id, block_type, content, position, parent_id) "
      "SELECT '{}-b' || i, '{}', 'text', 'Block ' || i || ' of a long note, with a few words in it.', i, "
      "CASE WHEN i % 5 = 0 THEN NULL ELSE '{}-b' || (i - i % 5) END FROM n;",
      count, note, note, note);
}

std::string insert_note(std::string_view id, std::string_view title, bool trashed) {
  return ov::format(
      "INSERT INTO documents (id, title, created_at, updated_at, deleted_at) VALUES ('{}', '{}', "
      "'2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00', {});",
      id, title, trashed ? "'2026-01-02T00:00:00+00:00'" : "NULL");
}

// The tasks and wiki-link keys of every note `documents_where` selects, as a
// note with a checklist and a few links holds them.
std::string insert_tasks_and_link_keys(std::string_view documents_where) {
  return ov::format(
      "WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j + 1 < {}) "
      "INSERT INTO tasks (id, title, document_id, created_at) "
      "SELECT d.id || '-t' || k.j, 'A task of the note', d.id, '2026-01-01T00:00:00+00:00' "
      "FROM documents d, k WHERE {};"
      "WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j + 1 < {}) "
      "INSERT INTO wiki_link_keys (source_document_id, link_key, target_document_id) "
      "SELECT d.id, 'note ' || k.j, 'note-' || k.j FROM documents d, k WHERE {};",
      kTasksEach, documents_where, kLinkKeysEach, documents_where);
}

// The two versions of the restored note: one of a single block, taken
// before the note grew, and one of all its blocks.
struct Versions {
  std::string small;
  std::string large;
};

std::string snapshot(db::Database& database) {
  auto version = database.snapshot_document("restored", "edit");
  if (!version || !*version) {
    std::fputs("the version could not be taken\n", stderr);
    std::exit(1);
  }
  return (*version)->id;
}

// The vault every run starts from.
Versions build_vault(db::Database& database, std::size_t notes) {
  std::string sql = "BEGIN;";
  sql += ov::format(
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < {}) "
      "INSERT INTO documents (id, title, created_at, updated_at) "
      "SELECT 'note-' || i, 'Note ' || i, '2026-01-01T00:00:00+00:00', '2026-01-01T00:00:00+00:00' FROM n;"
      "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < {} * 6) "
      "INSERT INTO blocks (id, document_id, block_type, content, position, parent_id) "
      "SELECT 'note-' || (i / 6) || '-b' || (i % 6), 'note-' || (i / 6), 'text', "
      "'Some text of the background vault, block ' || i, i % 6, "
      "CASE WHEN i % 6 = 0 THEN NULL ELSE 'note-' || (i / 6) || '-b0' END FROM n;",
      notes, notes);
  sql += insert_note("restored", "Restored", false) +
         "INSERT INTO blocks (id, document_id, block_type, content, position) "
         "VALUES ('restored-first', 'restored', 'text', 'The first line.', -1);";
  sql += insert_note("deleted", "Deleted", false) + insert_blocks("deleted", kDeletedBlocks);
  for (int i = 0; i < kTrashedNotes; ++i) {
    const std::string id = ov::format("trashed-{}", i);
    sql += insert_note(id, "Trashed " + std::to_string(i), true) + insert_blocks(id, kTrashedBlocksEach);
  }
  sql += insert_tasks_and_link_keys("d.id LIKE 'note-%' OR d.id LIKE 'trashed-%'");
  sql += "COMMIT;";
  if (!run(database, sql)) std::exit(1);
  // The search's text index, made as a program that has searched holds it.
  if (!search::prepare_text_index(database)) search::wait_for_text_index(database);
  Versions versions;
  versions.small = snapshot(database);
  if (!run(database, insert_blocks("restored", kRestoredBlocks))) std::exit(1);
  // The newest version is the note as it stands, so a restore takes none first.
  versions.large = snapshot(database);
  return versions;
}

std::int64_t count(db::Database& database, const std::string& sql) {
  const auto counted = database.locked(
      [&](db::Connection& conn) { return conn.query_one(sql, {}, [](const db::Row& row) { return row.int64(0); }); });
  if (!counted) {
    std::fprintf(stderr, "storage: %s\n", counted.error().text().c_str());
    std::exit(1);
  }
  return *counted;
}

// What the search's text index holds of the trashed notes, and whether a
// search goes through it.
struct IndexState {
  bool through_index = false;
  std::size_t hits = 0;             // of a word only the trashed notes' titles hold
  std::int64_t listed = 0;          // notes waiting to be indexed again or taken out
  std::int64_t trashed_notes = 0;   // the index's rows of trashed notes
  std::int64_t orphaned_texts = 0;  // the index's texts of no indexed note
};

IndexState index_state(db::Database& database) {
  IndexState state;
  state.through_index = search::prepare_text_index(database);
  const auto hits = search::search_notes(database, "trashed");
  if (!hits) {
    std::fprintf(stderr, "search: %s\n", hits.error().text().c_str());
    std::exit(1);
  }
  state.hits = hits->size();
  state.listed = count(database, "SELECT count(*) FROM search_text_pending");
  state.trashed_notes = count(database, "SELECT count(*) FROM search_text_notes WHERE document_id LIKE 'trashed-%'");
  state.orphaned_texts =
      count(database, "SELECT count(*) FROM search_text WHERE rowid NOT IN (SELECT rowid FROM search_text_notes)");
  return state;
}

void print_index_state(const char* when, const IndexState& state) {
  std::printf(
      "  (%s: search through the index %s, %zu hits of 'trashed'; %lld notes listed for the index, %lld trashed "
      "notes and %lld orphaned texts in it)\n",
      when, state.through_index ? "yes" : "no, the plain way", state.hits, static_cast<long long>(state.listed),
      static_cast<long long>(state.trashed_notes), static_cast<long long>(state.orphaned_texts));
}

// Right after a purge: whether searches go through the index and what it
// still holds of the purged notes; then how long until their entries are
// taken out of it (in the background) and what it holds then.
void print_after_purge(db::Database& database) {
  const auto purged = testing_support::BenchClock::now();
  print_index_state("right after it", index_state(database));
  search::wait_for_text_index(database);
  const double gone_ms = testing_support::ms_since(purged);
  const std::string when = ov::format("{} ms after it, the index's work done", static_cast<long long>(gone_ms));
  print_index_state(when.c_str(), index_state(database));
}

void print_row(const char* what, double ms, const char* baseline, double base_ms, double goal) {
  std::printf("  %-40s %10.2f ms   %-52s %10.2f ms   ratio %5.2f  (goal %.1f)\n", what, ms, baseline, base_ms,
              ms / base_ms, goal);
}

}  // namespace

int main(int argc, char** argv) {
  const auto [notes, runs] = testing_support::read_bench_size(argc, argv, {10000, 5});
  const testing_support::TempDir temp;
  const fs::path built = temp.path() / "built";
  const fs::path work = temp.path() / "work";
  fs::create_directories(built);
  fs::create_directories(work);

  Versions versions;
  {
    auto database = db::Database::open(built);
    if (!database) return 1;
    const auto start = testing_support::BenchClock::now();
    versions = build_vault(**database, notes);
    std::printf("%zu background notes (%zu blocks) built in %.0f ms; medians of %d runs, each on a fresh copy\n", notes,
                notes * 6, testing_support::ms_since(start), runs);
  }

  // Each run opens a fresh copy of the built file.
  std::unique_ptr<db::Database> current;
  const auto fresh_copy = [&] {
    current.reset();
    std::error_code error;
    fs::copy_file(built / "ostravellium.db", work / "ostravellium.db", fs::copy_options::overwrite_existing, error);
    if (error) return false;
    auto opened = db::Database::open(work);
    if (!opened) return false;
    current = std::move(*opened);
    return true;
  };
  // Plain statements, with no constraint checked and nothing cascaded.
  const auto plain = [&](const std::string& sql) {
    return run(*current, "PRAGMA foreign_keys = OFF; BEGIN;" + sql + "COMMIT;");
  };

  const auto restore = [&](const std::string& version_id) {
    auto restored = current->restore_document_version(version_id);
    if (!restored) std::fprintf(stderr, "restore: %s\n", restored.error().c_str());
    return restored.has_value();
  };
  const std::string delete_restored = "DELETE FROM blocks WHERE document_id = 'restored';";

  auto [restore_ms, restore_base_ms] = paired_medians(
      runs, fresh_copy, [&] { return restore(versions.small); }, [&] { return plain(delete_restored); });
  print_row(ov::format("restore a 1-block version over {} blocks", kRestoredBlocks + 1).c_str(), restore_ms,
            "plain DELETE of those blocks", restore_base_ms, 2.0);
  // What the restore does before it deletes: it reads the note's blocks and
  // fingerprints them, to keep a version of the note unless its newest
  // version already holds it (here it does, so none is written).
  auto [check_ms, unused_ms] = paired_medians(
      runs, fresh_copy, [&] { return current->snapshot_document("restored", "before restore").has_value(); },
      [&] { return true; });
  std::printf("  (of which its version check first, reading and fingerprinting the %d blocks: %.2f ms)\n",
              kRestoredBlocks + 1, check_ms);

  auto [trash_ms, trash_base_ms] = paired_medians(
      runs, fresh_copy, [&] { return current->empty_trash().has_value(); },
      [&] {
        return plain(
            "DELETE FROM blocks WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NOT NULL);"
            "DELETE FROM tasks WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NOT NULL);"
            "DELETE FROM wiki_link_keys WHERE source_document_id IN "
            "(SELECT id FROM documents WHERE deleted_at IS NOT NULL);"
            "DELETE FROM documents WHERE deleted_at IS NOT NULL;");
      });
  print_row(
      ov::format("empty a trash of {} notes ({} blocks)", kTrashedNotes, kTrashedNotes * kTrashedBlocksEach).c_str(),
      trash_ms, "plain DELETE of their rows and notes", trash_base_ms, 1.5);
  if (fresh_copy() && current->empty_trash()) {
    print_after_purge(*current);
  }

  auto [note_ms, note_base_ms] = paired_medians(
      runs, fresh_copy, [&] { return check(current->delete_document("deleted")); },
      [&] {
        return plain("DELETE FROM blocks WHERE document_id = 'deleted'; DELETE FROM documents WHERE id = 'deleted';");
      });
  print_row(ov::format("delete a note of {} blocks", kDeletedBlocks).c_str(), note_ms,
            "plain DELETE of its blocks and the note", note_base_ms, 2.0);

  // A restore that also writes 15,000 blocks back, beside the same rows
  // deleted and inserted by two plain statements.
  auto [round_trip_ms, round_trip_base_ms] = paired_medians(
      runs, fresh_copy, [&] { return restore(versions.large); },
      [&] { return plain(delete_restored + insert_blocks("restored", kRestoredBlocks)); });
  print_row(ov::format("restore the version of all {} blocks", kRestoredBlocks + 1).c_str(), round_trip_ms,
            "plain DELETE and one INSERT ... SELECT of them", round_trip_base_ms, 2.0);
  current.reset();
  return 0;
}
