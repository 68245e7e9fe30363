// Times the note search on generated vaults, each row beside a plain
// baseline run in the same loop, with the ratio and its goal. Every figure is
// a median of repeated runs. Not a test: run it by hand after changing the
// search.
//
//   bench_search_bench [--sizes 10000,100000] [--runs N] [--shape linked|search|common]
//                      [--query LINE] [--build-only] [--one-character-run]
//
// With `--one-character-run`, only the rows of a note holding a run of one
// character (1 MiB of "=") searched for runs of it of 10 to 1,000
// characters are printed: each search's time and the memory the process
// held at its peak during it, beside a search for a common word (the sizes
// are those of the vault around the note).
//
// With `--query`, only that query is run, `--runs` times in alternation with
// grep of its first word (for a profiler to watch one query), its median
// beside grep's printed.
//
// With `--build-only`, only the rows of the index's making under writes are
// printed (the writes once it is made taken on the same handle), with the
// longest the write-ahead log grew meanwhile.
//
// The vault's shape is that of a writer's notes (about 4.5 KB a note in 6 or
// 7 blocks, links, tags, aliases), with `--shape search` the denser text
// of the search's own tests, or with `--shape common` the vault of common
// words (sample_vault.h), whose rows are its own: a tag filter with a
// common word, several common words, a word to exclude, a rare word.
//
// Rows:
// - the time the index on disk takes to be made once for the generated file
//   (written without it, as a file from before the index is), until its
//   background work has merged it to its normal shape, beside FTS5's own
//   trigram build of the same text (one row of block text a note, in a
//   single transaction, then optimised), with the time searches began to use
//   it, and the longest write meanwhile (its longest wait for the write
//   lock, the part another connection's transaction causes, and its longest
//   part after that, the statement and the commit's sync) and the count of
//   writes over 100 ms (and of waits over 100 ms) beside the same for writes
//   without;
//   the first search after start (a fresh handle on the file) beside one
//   read of all block text; the time until the index is ready after start;
//   the heap the index holds beside the size of the block text;
// - one-word searches (a rare word, an uncommon one, one in about 35 % of
//   the notes, one in half of them, one in every note; each with the share of
//   the notes holding it) beside `grep -c -i -F` of the word over the same
//   block text in a file (one line a block, its own line feeds made blanks),
//   and beside SQLite's FTS5 (trigram tokenizer, one
//   row of block text a note, in a file of its own) answering the top 100 by
//   its rank with a snippet each;
// - three words beside a scan of every note's text for all three, and a
//   filter-only query beside a pass over the note records held in memory.
// Each search row also shows the plain computation (every note and matching
// block read afresh) for reference.
//
// The default sizes are 1,000 and 10,000 notes; the 100,000-note vault takes a
// while to generate, so it is asked for explicitly.
#include <fcntl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/format.h"
#include "database/database.h"
#include "database/document_update.h"
#include "search/note_search.h"
#include "search/search_query.h"
#include "search/text_index.h"
#include "testing/bench_timing.h"
#include "testing/note_builders.h"
#include "testing/sample_vault.h"
#include "testing/temp_dir.h"
#include "text/case.h"

extern char** environ;

namespace {

using testing_support::median;
using testing_support::ms_since;
using testing_support::quantile;

using Clock = std::chrono::steady_clock;

// A word the generator never writes, put into a few notes by this benchmark.
constexpr std::string_view kRareWord = "zyzzyvaquill";
constexpr std::size_t kRareNotes = 8;

template <class F>
double median_ms(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    times.push_back(ms_since(start));
  }
  return median(times);
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

template <class T>
T checked(db::StorageResult<T> result, const char* what) {
  if (!result) fail(ov::format("{} failed: {}", what, result.error().text()));
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

std::size_t heap_in_use() { return mallinfo2().uordblks; }

// `grep -c -i -F -- word file` in the C locale, its count written to
// `out` (not /dev/null, where grep stops at the first match).
void run_grep(const std::string& word, const std::string& file, const std::string& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> args = {"grep", "-c", "-i", "-F", "--", word, file};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = {"LC_ALL=C", "PATH=/usr/bin:/bin"};
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "grep", &actions, nullptr, argv.data(), env.data()) != 0) fail("grep could not start");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  // 1: no line matched.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) fail("grep failed");
}

bool holds_all(std::string_view folded_text, const std::vector<std::string>& words) {
  return std::ranges::all_of(words, [&](const std::string& w) {
    return memmem(folded_text.data(), folded_text.size(), w.data(), w.size()) != nullptr;
  });
}

void print_row(std::string_view what, double value, std::string_view unit, std::string_view baseline_what,
               double baseline, std::string_view goal) {
  std::printf("  %-44s %10.1f %-3s | %-34s %10.1f %-3s | %6.2fx  %s\n", std::string(what).c_str(), value,
              std::string(unit).c_str(), std::string(baseline_what).c_str(), baseline, std::string(unit).c_str(),
              value / baseline, std::string(goal).c_str());
}

std::vector<std::size_t> parse_sizes(const char* list) {
  std::vector<std::size_t> sizes;
  std::string_view rest(list);
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    sizes.push_back(std::stoul(std::string(rest.substr(0, comma))));
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return sizes;
}

struct Vault {
  testing_support::SampleVault sample;
  std::vector<std::string> block_texts;        // of the live notes
  std::vector<std::string> folded_note_texts;  // each live note's blocks, A to Z folded
  std::vector<db::Document> notes;             // the live notes' records
  std::size_t block_bytes = 0;
};

Vault generate(const std::filesystem::path& dir, std::size_t notes, testing_support::VaultShape shape) {
  auto database = checked(db::Database::open(dir), "open");
  Vault vault;
  const auto start = Clock::now();
  const std::size_t bytes = shape == testing_support::VaultShape::linked_notes ? 4500 : 4000;
  vault.sample = checked(testing_support::write_sample_vault(
                             *database, {.notes = notes, .block_text_bytes = bytes, .seed = 7, .shape = shape}),
                         "generating");
  const double generate_ms = ms_since(start);
  checked(database->locked([&](db::Connection& conn) -> db::StorageResult<void> {
    const auto count = conn.query_one("SELECT max(rowid) FROM blocks", {}, [](const db::Row& r) { return r.int64(0); });
    if (!count) return std::unexpected(count.error());
    for (std::size_t i = 0; i < kRareNotes; ++i) {
      const std::int64_t rowid = 1 + static_cast<std::int64_t>(i) * (*count / static_cast<std::int64_t>(kRareNotes));
      auto done = conn.run("UPDATE blocks SET content = content || ' ' || ?2 WHERE rowid = ?1", {rowid, kRareWord});
      if (!done) return done;
    }
    return {};
  }),
          "adding the rare word");

  struct Row {
    std::string note;
    std::string content;
  };
  auto blocks = checked(database->locked([](db::Connection& conn) {
    return conn.query(
        "SELECT document_id, content FROM blocks "
        "WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NULL)",
        {}, [](const db::Row& row) -> db::StorageResult<Row> {
          auto note = row.text(0);
          if (!note) return std::unexpected(note.error());
          auto content = row.text(1);
          if (!content) return std::unexpected(content.error());
          return Row{std::move(*note), std::move(*content)};
        });
  }),
                        "reading the block text");
  std::map<std::string, std::string> by_note;
  for (Row& row : blocks) {
    vault.block_bytes += row.content.size();
    std::string& text = by_note[row.note];
    text += text::ascii_lower(row.content);
    text.push_back('\n');
    vault.block_texts.push_back(std::move(row.content));
  }
  for (auto& [id, text] : by_note) vault.folded_note_texts.push_back(std::move(text));
  vault.notes = checked(database->list_documents(std::nullopt), "listing the notes");
  std::erase_if(vault.notes, [](const db::Document& d) { return d.deleted_at.has_value(); });
  std::printf("%zu notes, %s (%zu blocks, %.1f MB of block text), generated in %.0f ms\n", notes,
              shape == testing_support::VaultShape::linked_notes   ? "a writer's notes"
              : shape == testing_support::VaultShape::common_words ? "common words"
                                                                   : "dense search text",
              vault.block_texts.size(), static_cast<double>(vault.block_bytes) / 1e6, generate_ms);
  return vault;
}

// The FTS5 reference: every live note's block text as one row of a trigram
// index in a database file of its own beside the vault.
class Fts5Reference {
 public:
  Fts5Reference(const std::filesystem::path& file, const std::vector<std::string>& note_texts) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) fail("cannot open the FTS5 reference");
    exec(
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
        "CREATE VIRTUAL TABLE notes USING fts5(body, tokenize = 'trigram'); BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO notes (body) VALUES (?1)", -1, &insert, nullptr);
    for (const std::string& text : note_texts) {
      sqlite3_bind_text(insert, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) fail(ov::format("FTS5 insert: {}", sqlite3_errmsg(db_)));
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec("COMMIT; INSERT INTO notes (notes) VALUES ('optimize')");
    sqlite3_prepare_v2(db_,
                       "SELECT rowid, snippet(notes, 0, '', '', '...', 16) FROM notes WHERE notes MATCH ?1 "
                       "ORDER BY rank LIMIT 100",
                       -1, &top_, nullptr);
  }
  ~Fts5Reference() {
    sqlite3_finalize(top_);
    sqlite3_close(db_);
  }
  Fts5Reference(const Fts5Reference&) = delete;
  Fts5Reference& operator=(const Fts5Reference&) = delete;

  // The top 100 notes holding `word`, each with its snippet; answers how many.
  std::size_t top_hundred(const std::string& word) {
    const std::string phrase = "\"" + word + "\"";
    sqlite3_bind_text(top_, 1, phrase.data(), static_cast<int>(phrase.size()), SQLITE_TRANSIENT);
    std::size_t rows = 0, bytes = 0;
    while (sqlite3_step(top_) == SQLITE_ROW) {
      ++rows;
      bytes += static_cast<std::size_t>(sqlite3_column_bytes(top_, 1));
    }
    sqlite3_reset(top_);
    return bytes > 0 ? rows : 0;
  }

 private:
  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      fail(ov::format("FTS5 reference: {}", sqlite3_errmsg(db_)));
    }
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* top_ = nullptr;
};

struct SearchCase {
  std::string label;
  std::string query;
};

// One write of a block as the program makes it, timed whole and up to the
// moment it holds the write lock: that part is the wait for another
// connection's transaction, the rest the write's own work and its commit to
// disk. Its text is written back as it is (nothing to index again), and its
// place moves by one and back on alternate writes, so that every write
// changes the row and is committed to disk (a row written with the bytes it
// holds writes nothing).
struct WriteTimes {
  double whole_ms = 0;
  double lock_wait_ms = 0;
};
WriteTimes timed_write(db::Database& database, const db::Block& block) {
  static std::int64_t writes = 0;
  const std::int64_t position = block.position + (writes++ % 2);
  WriteTimes times;
  const auto start = Clock::now();
  checked(database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
    if (auto begun = conn.execute_batch("BEGIN IMMEDIATE"); !begun) return begun;
    times.lock_wait_ms = ms_since(start);
    auto written = conn.run("UPDATE blocks SET content = ?2, position = ?3 WHERE id = ?1",
                            {std::string_view(block.id), std::string_view(block.content), position});
    if (!written) {
      (void)conn.execute_batch("ROLLBACK");
      return written;
    }
    return conn.execute_batch("COMMIT");
  }),
          "a write");
  times.whole_ms = ms_since(start);
  return times;
}

// The figures of the index's reading at start, while a block is written
// every few milliseconds, and of the writes once it is read.
// The writes' figures: each write's time, the longest, the longest wait for
// the write lock, and the longest a write took once it held the lock (its
// statement and its commit, with the commit's sync to disk).
struct WriteFigures {
  std::vector<double> whole_ms, wait_ms;
  double longest = 0;
  double longest_wait = 0;
  double longest_holding = 0;
  void add(const WriteTimes& took) {
    whole_ms.push_back(took.whole_ms);
    wait_ms.push_back(took.lock_wait_ms);
    longest = std::max(longest, took.whole_ms);
    longest_wait = std::max(longest_wait, took.lock_wait_ms);
    longest_holding = std::max(longest_holding, took.whole_ms - took.lock_wait_ms);
  }
};

struct StartFigures {
  std::vector<double> first_ms, read_ms, ready_ms;
  WriteFigures during, after;
  // The index made once for the generated file, and the writes meanwhile;
  // when searches began to use it.
  double made_ms = 0;
  double searchable_ms = 0;
  std::size_t writes_while_made = 0;
  // The longest the write-ahead log file was seen while the index was made.
  std::uintmax_t longest_log_bytes = 0;
};

// Whether the index's background work (its indexing or merging) is under
// way on the handle.
bool background_at_work(db::Database& database) {
  return database.locked([&](db::Connection& conn) {
    search::TextIndex* index = database.find_attached<search::TextIndex>(conn);
    return index && index->indexing_under_way();
  });
}

// Once: the index made for the generated file, which was written without it
// (as a file from before the index is), with a write every few milliseconds
// meanwhile, as a user typing fast would; the handle is left open.
std::unique_ptr<db::Database> measure_build_under_writes(const std::filesystem::path& dir, StartFigures& f) {
  std::unique_ptr<db::Database> database = checked(db::Database::open(dir), "open");
  const std::filesystem::path log = dir / "ostravellium.db-wal";
  const auto opened_at = Clock::now();
  const db::Block block = checked(database->get_block("block-7-3"), "reading a block").value();
  // Until searches use the index, and on until the background work has
  // merged it to its normal shape: the program stays open meanwhile, and
  // that last merging writes the longest entry lists.
  for (bool searchable = false; !searchable || background_at_work(*database);) {
    f.during.add(timed_write(*database, block));
    std::error_code no_log;
    const std::uintmax_t log_bytes = std::filesystem::file_size(log, no_log);
    if (!no_log) f.longest_log_bytes = std::max(f.longest_log_bytes, log_bytes);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!searchable && search::prepare_text_index(*database)) {
      searchable = true;
      f.searchable_ms = ms_since(opened_at);
    }
  }
  f.made_ms = ms_since(opened_at);
  f.writes_while_made = f.during.whole_ms.size();
  return database;
}

// A fresh handle on the file `start_runs` times, the index read in the
// background each time.
StartFigures measure_start_under_writes(const std::filesystem::path& dir, const std::string& first_query,
                                        int start_runs) {
  StartFigures f;
  std::unique_ptr<db::Database> database = measure_build_under_writes(dir, f);
  for (int run = 0; run < start_runs; ++run) {
    database.reset();
    const auto opened_at = Clock::now();
    database = checked(db::Database::open(dir), "open");
    search::prepare_text_index(*database);
    const auto first_at = Clock::now();
    checked(search::search_notes(*database, first_query), "the first search");
    f.first_ms.push_back(ms_since(first_at));
    // Writes while the index is read, a block written back as it is every
    // few milliseconds, as a user typing fast would.
    const db::Block block = checked(database->get_block("block-7-3"), "reading a block").value();
    while (!search::prepare_text_index(*database)) {
      f.during.add(timed_write(*database, block));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    f.ready_ms.push_back(ms_since(opened_at));
    // As many writes once it is read, for the longest a write takes anyway.
    const std::size_t writes_after =
        f.after.whole_ms.size() < f.during.whole_ms.size() ? std::min<std::size_t>(200, f.during.whole_ms.size()) : 20;
    for (std::size_t i = 0; i < writes_after; ++i) {
      f.after.add(timed_write(*database, block));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    f.read_ms.push_back(median_ms(1, [&] {
      checked(database->locked([](db::Connection& conn) {
        return conn.query(
            "SELECT content FROM blocks "
            "WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NULL)",
            {}, [](const db::Row& row) { return row.text(0); });
      }),
              "reading the block text");
    }));
  }
  return f;
}

// The same with no calls meanwhile: how long until the index is read.
std::vector<double> measure_quiet_start(const std::filesystem::path& dir, int start_runs) {
  std::vector<double> quiet_ready_ms;
  std::unique_ptr<db::Database> database;
  for (int run = 0; run < start_runs; ++run) {
    database.reset();
    const auto opened_at = Clock::now();
    database = checked(db::Database::open(dir), "open");
    search::prepare_text_index(*database);
    search::wait_for_text_index(*database);
    quiet_ready_ms.push_back(ms_since(opened_at));
    if (!search::prepare_text_index(*database)) fail("the index was not ready after its reading");
  }
  return quiet_ready_ms;
}

// The heap the index holds: a fresh handle that has searched the plain way
// (its own caches filled), before and after its index is read.
std::size_t measure_index_heap(db::Database& database, const std::string& first_query) {
  const search::SearchQuery query = search::parse_search_query(first_query);
  checked(database.locked([&](db::Connection& conn) { return search::search_notes_plain(conn, query); }),
          "the plain search");
  const std::size_t heap_before = heap_in_use();
  while (!search::prepare_text_index(database)) {
    checked(search::search_notes(database, first_query), "a search");
  }
  return heap_in_use() - heap_before;
}

// The rows of the writes made while the index is made, beside those once it is.
void print_write_rows(const StartFigures& f) {
  print_row("longest write while the index is made", f.during.longest, "ms", "the longest once it is read",
            f.after.longest, "no wait over 100 ms");
  print_row("longest wait for the write lock meanwhile", f.during.longest_wait, "ms", "the longest once it is read",
            f.after.longest_wait, "");
  print_row("longest write once it held the lock", f.during.longest_holding, "ms", "the longest once it is read",
            f.after.longest_holding, "");
  print_row("99th percentile write while it is made", quantile(f.during.whole_ms, 0.99), "ms",
            "the same once it is read", quantile(f.after.whole_ms, 0.99), "");
  print_row("median write while the index is made", median(f.during.whole_ms), "ms", "the median once it is read",
            median(f.after.whole_ms), "");
  const auto over_100_ms = [](const std::vector<double>& times) {
    return std::ranges::count_if(times, [](double ms) { return ms > 100; });
  };
  std::printf("  %-44s %4td of %-5zu   | %-34s %4td of %-5zu\n", "writes over 100 ms while it is made",
              over_100_ms(f.during.whole_ms), f.during.whole_ms.size(), "the same once it is read",
              over_100_ms(f.after.whole_ms), f.after.whole_ms.size());
  std::printf("  %-44s %4td of %-5zu   | %-34s %4td of %-5zu\n", "    of them, waits for the lock over 100 ms",
              over_100_ms(f.during.wait_ms), f.during.wait_ms.size(), "the same once it is read",
              over_100_ms(f.after.wait_ms), f.after.wait_ms.size());
}

// The rows of the index's making beside FTS5's.
void print_made_rows(const StartFigures& f, double fts_made_ms) {
  print_row("index made once for a file without it", f.made_ms, "ms", "FTS5's own trigram build of it", fts_made_ms,
            "at most 2x");
  std::printf("  %-44s %10zu      (the writes meanwhile)\n", "", f.writes_while_made);
  std::printf("  %-44s %10.1f ms\n", "    searches used it after", f.searchable_ms);
}

void print_start_figures(const StartFigures& f, const std::vector<double>& quiet_ready_ms, std::size_t index_heap,
                         std::size_t block_bytes, double fts_made_ms, const std::string& first_query, int start_runs) {
  std::printf("  %-44s %14s | %-34s %14s | %7s  %s\n", "", "", "baseline", "", "ratio", "goal");
  print_row(ov::format("first search after start ({})", first_query), median(f.first_ms), "ms",
            "one read of all block text", median(f.read_ms), "at most 0.5x");
  print_write_rows(f);
  print_made_rows(f, fts_made_ms);
  std::printf("  %-44s %10.1f ms   (%d readings)\n", "index ready after start, writes meanwhile", median(f.ready_ms),
              start_runs);
  std::printf("  %-44s %10.1f ms\n", "index ready after start, no calls meanwhile", median(quiet_ready_ms));
  print_row("heap held by the index", static_cast<double>(index_heap) / 1e6, "MB", "block text",
            static_cast<double>(block_bytes) / 1e6, "at most 0.5x");
}

// Only the index's making under writes: its rows, with 200 writes on the same
// handle once it is made for the reference, and the longest the log grew.
void print_build_only(const std::filesystem::path& dir, const Vault& vault) {
  StartFigures f;
  std::unique_ptr<db::Database> database = measure_build_under_writes(dir, f);
  const db::Block block = checked(database->get_block("block-7-3"), "reading a block").value();
  for (int i = 0; i < 200; ++i) {
    f.after.add(timed_write(*database, block));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  database.reset();
  const auto fts_start = Clock::now();
  const Fts5Reference fts(dir / "fts5.db", vault.folded_note_texts);
  const double fts_made_ms = ms_since(fts_start);
  std::printf("  %-44s %14s | %-34s %14s | %7s  %s\n", "", "", "baseline", "", "ratio", "goal");
  print_write_rows(f);
  print_made_rows(f, fts_made_ms);
  std::printf("  %-44s %10.1f MB\n", "    the log file at its longest meanwhile",
              static_cast<double>(f.longest_log_bytes) / 1e6);
}

// The share of the live notes whose block text holds `word`, A to Z folded.
double share_holding(const Vault& vault, std::string_view word) {
  const std::string folded = text::ascii_lower(word);
  const auto holding = std::ranges::count_if(vault.folded_note_texts, [&](const std::string& text) {
    return memmem(text.data(), text.size(), folded.data(), folded.size()) != nullptr;
  });
  return static_cast<double>(holding) / static_cast<double>(std::max<std::size_t>(1, vault.folded_note_texts.size()));
}

// The generator's word nearest to `share` of the notes, between its words
// `common` and `uncommon` (the generator writes its words the more often the
// lower their number, so a halving search finds it).
std::string word_in_share(const Vault& vault, double share, std::size_t common, std::size_t uncommon) {
  const auto& words = vault.sample.words;
  while (uncommon - common > 1) {
    const std::size_t middle = common + (uncommon - common) / 2;
    (share_holding(vault, words[middle]) >= share ? common : uncommon) = middle;
  }
  return std::abs(share_holding(vault, words[common]) - share) <=
                 std::abs(share_holding(vault, words[uncommon]) - share)
             ? words[common]
             : words[uncommon];
}

// Each kind of search beside its baselines: grep and FTS5 for one word, a
// scan of the notes' text for three words, the records for a filter.
void print_search_rows(db::Database& database, const Vault& vault, const std::filesystem::path& dir,
                       const std::string& text_file, Fts5Reference& fts, int runs) {
  const auto& w = vault.sample.words;
  const auto plain_ms = [&](const std::string& line) {
    const search::SearchQuery query = search::parse_search_query(line);
    return median_ms(std::min(runs, 3), [&] {
      checked(database.locked([&](db::Connection& conn) { return search::search_notes_plain(conn, query); }),
              "the plain search");
    });
  };
  const auto search_row = [&](const std::string& label, const std::string& line, std::string_view baseline_what,
                              double baseline, std::string_view goal) {
    std::size_t hits = 0;
    const double search_ms =
        median_ms(runs, [&] { hits = checked(search::search_notes(database, line), "search").size(); });
    print_row(ov::format("{} '{}' ({} hits)", label, line, hits), search_ms, "ms", baseline_what, baseline, goal);
    std::printf("  %-44s %10.1f ms\n", "    the plain computation of it", plain_ms(line));
  };

  const std::vector<std::pair<std::string, std::string>> one_words = {
      {"rare word", std::string(kRareWord)},
      {"uncommon word", w[2999]},
      {"word in about 35 % of notes", word_in_share(vault, 0.35, 400, 2999)},
      {"one word", w[400]},
      {"word in every note", w[0]}};
  for (const auto& [label, word] : one_words) {
    std::printf("  %s '%s': in %.0f %% of the notes' block text\n", label.c_str(), word.c_str(),
                100.0 * share_holding(vault, word));
    const double grep_ms = median_ms(runs, [&] { run_grep(word, text_file, (dir / "grep.out").string()); });
    const std::string goal = label == "rare word" ? "at most 0.1x" : label == "word in every note" ? "at most 1x" : "";
    search_row(label, word, "grep -c -i -F over the block text", grep_ms, goal);
    std::size_t fts_rows = 0;
    const double fts_ms = median_ms(runs, [&] { fts_rows = fts.top_hundred(word); });
    const double search_ms = median_ms(runs, [&] { checked(search::search_notes(database, word), "search"); });
    const std::string fts_goal = label == "rare word"            ? "at most 2x"
                                 : label == "word in every note" ? ""
                                                                 : "at most 1x";
    print_row(ov::format("    the same beside FTS5 ({} rows)", fts_rows), search_ms, "ms", "FTS5 top 100 with snippets",
              fts_ms, fts_goal);
  }

  const std::vector<std::string> three = {w[60], w[700], w[2000]};
  volatile std::size_t kept = 0;  // so the scans are not optimised away
  const double scan_ms = median_ms(runs, [&] {
    std::size_t n = 0;
    for (const std::string& text : vault.folded_note_texts) n += holds_all(text, three);
    kept = n;
  });
  search_row("three words", three[0] + " " + three[1] + " " + three[2], "notes' text scanned for all three", scan_ms,
             "");

  const double records_ms = median_ms(runs, [&] {
    std::size_t n = 0;
    for (const db::Document& note : vault.notes) {
      n += note.is_favorite &&
           std::ranges::any_of(note.tags, [](const std::string& tag) { return text::to_lower(tag) == "research"; });
    }
    kept = n;
  });
  search_row("filter", "tag:research is:fav", "note records passed over in memory", records_ms, "");

  // The forms the index cannot look up, each beside what it amounts to: a
  // word of two letters and a word with an excluded word beside grep of the
  // word, filters alone beside the same filter in SQL over `documents`.
  const double two_letters_grep_ms = median_ms(runs, [&] { run_grep("of", text_file, (dir / "grep.out").string()); });
  search_row("a word of two letters", "of", "grep -c -i -F over the block text", two_letters_grep_ms, "at most 1x");
  const double cafe_grep_ms = median_ms(runs, [&] { run_grep("café", text_file, (dir / "grep.out").string()); });
  search_row("a word and an excluded word", "café -the", "grep -c -i -F of the word", cafe_grep_ms, "at most 1x");
  const auto sql_filter_ms = [&](std::string_view where) {
    const std::string sql = ov::format(
        "SELECT id FROM documents WHERE deleted_at IS NULL AND {} ORDER BY updated_at DESC LIMIT 100", where);
    return median_ms(runs, [&] {
      checked(database.locked([&](db::Connection& conn) {
        return conn.query(sql, {}, [](const db::Row& row) { return row.text(0); });
      }),
              "the filter in SQL");
    });
  };
  const auto tagged = [](std::string_view tag) {
    return "EXISTS (SELECT 1 FROM json_each(tags) WHERE lower(value) = '" + std::string(tag) + "')";
  };
  search_row("filters only", "tag:work", "the same filter in SQL", sql_filter_ms(tagged("work")), "at most 2x");
  search_row("filters only", "tag:research is:fav", "the same filter in SQL",
             sql_filter_ms(tagged("research") + " AND is_favorite = 1"), "at most 2x");
}

// Searches right after a title change of a popular note, whose link rewrite
// writes the 1 % of the notes that link to it, beside the same search
// before it: the rewritten notes wait to be indexed again meanwhile.
void print_title_change_rows(db::Database& database, const Vault& vault, int runs) {
  if (vault.sample.popular.empty()) return;
  const std::string word = vault.sample.words[400];
  const double before_ms = median_ms(runs, [&] { checked(search::search_notes(database, word), "search"); });
  const std::string id = vault.sample.note_ids[vault.sample.popular.front()];
  db::DocumentUpdate rename;
  rename.title = "A title changed " + id;
  if (auto renamed = db::apply_document_update(database, id, rename); !renamed) fail("the title change failed");
  const auto listed = checked(database.locked([](db::Connection& conn) {
    return conn.query_one("SELECT count(*) FROM search_text_pending", {}, [](const db::Row& r) { return r.int64(0); });
  }),
                              "counting the listed notes");
  std::vector<double> after;
  for (int i = 0; i < 3; ++i) {
    after.push_back(median_ms(1, [&] { checked(search::search_notes(database, word), "search"); }));
  }
  print_row(ov::format("first search after a title change ({} notes written)", listed), after[0], "ms",
            "the same search before it", before_ms, "stays on the index");
  std::printf("  %-44s %10.1f ms, %.1f ms\n", "    the next two", after[1], after[2]);
}

// The rows of the vault of common words: a tag filter with a common word
// (and the filter alone), three common words, one, one with a word to
// exclude, each beside grep of its (first) word; a rare word beside FTS5.
void print_common_word_rows(db::Database& database, const Vault& vault, const std::filesystem::path& dir,
                            const std::string& text_file, Fts5Reference& fts, int runs) {
  const auto& w = vault.sample.words;
  const std::string rare = w.back();
  const auto grep_ms = [&](const std::string& word) {
    return median_ms(runs, [&] { run_grep(word, text_file, (dir / "grep.out").string()); });
  };
  const auto row = [&](const std::string& label, const std::string& line, std::string_view baseline_what,
                       double baseline, std::string_view goal) {
    std::size_t hits = 0;
    const double search_ms =
        median_ms(runs, [&] { hits = checked(search::search_notes(database, line), "search").size(); });
    print_row(ov::format("{} '{}' ({} hits)", label, line, hits), search_ms, "ms", baseline_what, baseline, goal);
    return search_ms;
  };
  const std::string word = w[0], tag = w[22];
  std::printf(
      "  the vault of common words: '%s' in %.0f %% of the notes' block text, the tag '%s' on %.1f %% of the notes\n",
      word.c_str(), 100.0 * share_holding(vault, word), tag.c_str(),
      100.0 *
          static_cast<double>(std::ranges::count_if(
              vault.notes, [&](const db::Document& d) { return std::ranges::find(d.tags, tag) != d.tags.end(); })) /
          static_cast<double>(std::max<std::size_t>(1, vault.notes.size())));
  const double word_grep_ms = grep_ms(word);
  row("a tag filter and a common word", "tag:" + tag + " " + word, "grep -c -i -F of the word", word_grep_ms,
      "at most 1x");
  row("    the filter alone", "tag:" + tag, "grep -c -i -F of the word", word_grep_ms, "");
  row("three common words", word + " " + w[10] + " " + w[17], "grep -c -i -F of the first", word_grep_ms, "at most 1x");
  row("one common word", word, "grep -c -i -F of the word", word_grep_ms, "at most 1x");
  row("a common word and an exclusion", word + " -" + rare, "grep -c -i -F of the word", word_grep_ms, "at most 1x");
  row("a common word excluding another", word + " -" + w[44], "grep -c -i -F of the word", word_grep_ms, "");
  std::size_t fts_rows = 0;
  const double fts_ms = median_ms(runs, [&] { fts_rows = fts.top_hundred(rare); });
  const double rare_ms = row(ov::format("a rare word (FTS5: {} rows)", fts_rows), rare, "FTS5 top 100 with snippets",
                             fts_ms, "at most 2x + 1 ms");
  std::printf("  %-44s %10.1f ms   (2x FTS5 + 1 ms: %.1f ms)\n", "", rare_ms, 2 * fts_ms + 1);
}

// The one query asked for, in alternation with grep of its first word.
void print_one_query(db::Database& database, const std::filesystem::path& dir, const std::string& text_file,
                     const std::string& line, int runs) {
  search::wait_for_text_index(database);
  if (!search::prepare_text_index(database)) fail("the index was not ready after its reading");
  const search::SearchQuery query = search::parse_search_query(line);
  const std::string word = query.words.empty() ? line : query.words.front();
  std::size_t hits = 0;
  std::printf("  running '%s' %d times\n", line.c_str(), runs);
  std::fflush(stdout);
  const auto [search_ms, grep_ms] = testing_support::paired_medians(
      runs,
      [&] {
        hits = checked(search::search_notes(database, line), "search").size();
        return true;
      },
      [&] {
        run_grep(word, text_file, (dir / "grep.out").string());
        return true;
      });
  print_row(ov::format("'{}' ({} hits)", line, hits), search_ms, "ms", "grep -c -i -F of its first word", grep_ms, "");
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when unread.
std::size_t status_bytes(std::string_view field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
      return std::stoul(line.substr(field.size() + 1)) * 1024;
    }
  }
  return 0;
}

// The time of `f` (a median of `runs`) and the most the process's resident
// memory grew above where it stood before (the kernel's peak, set back to
// the present first).
struct TimeAndPeak {
  double ms = 0;
  std::size_t peak_growth = 0;
};
template <class F>
TimeAndPeak time_and_peak(int runs, F&& f) {
  malloc_trim(0);
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const std::size_t before = status_bytes("VmRSS");
  TimeAndPeak out;
  out.ms = median_ms(runs, f);
  const std::size_t peak = status_bytes("VmHWM");
  out.peak_growth = peak > before ? peak - before : 0;
  return out;
}

// A vault with a note whose one block is 1 MiB of "=", searched for runs of
// "=" of several lengths.
void print_run_rows(std::size_t notes, int runs) {
  const testing_support::TempDir temp;
  std::unique_ptr<db::Database> database = checked(db::Database::open(temp.path()), "open");
  const auto vault =
      checked(testing_support::write_sample_vault(*database, {.notes = notes, .block_text_bytes = 1200, .seed = 7}),
              "generating");
  checked(database->insert_document(testing_support::note("run", "A run")), "the run's note");
  checked(database->insert_block(testing_support::block("run-0", "run", std::string(1 << 20, '='), 0)),
          "the run's block");
  search::prepare_text_index(*database);
  search::wait_for_text_index(*database);
  if (!search::prepare_text_index(*database)) fail("the index was not ready");
  std::printf("%zu notes and one of 1 MiB of \"=\"\n", notes);
  std::printf("  %-44s %10s    %12s   %s\n", "search", "time", "peak growth", "hits (score of the first)");
  const auto row = [&](const std::string& label, const std::string& line) {
    std::vector<search::SearchHit> hits;
    const TimeAndPeak took =
        time_and_peak(runs, [&] { hits = checked(search::search_notes(*database, line), "search"); });
    std::printf("  %-44s %10.1f ms %10.1f MB   %zu (%g)\n", label.c_str(), took.ms,
                static_cast<double>(took.peak_growth) / 1e6, hits.size(), hits.empty() ? 0.0 : hits.front().score);
  };
  row(ov::format("a common word '{}'", vault.words[0]), vault.words[0]);
  for (const std::size_t length : {10, 100, 200, 1000}) {
    row(ov::format("a run of {} \"=\"", length), std::string(length, '='));
  }
}

int run_size(std::size_t notes, int runs, testing_support::VaultShape shape, const std::string& only_query,
             bool build_only) {
  const testing_support::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  const Vault vault = generate(dir, notes, shape);

  const std::string text_file = (dir / "blocks.txt").string();
  {
    std::ofstream out(text_file, std::ios::binary);
    // One line a block: a block's own line feeds become blanks, so that grep
    // reads a line per block, as the search reads a text per block.
    for (std::string text : vault.block_texts) {
      std::ranges::replace(text, '\n', ' ');
      out << text << '\n';
    }
  }
  // On disk before anything is timed: the next sync of the file system
  // (a write's commit) would otherwise write it out while a write waits.
  if (const int fd = ::open(text_file.c_str(), O_RDONLY); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  if (!only_query.empty()) {
    std::unique_ptr<db::Database> database = checked(db::Database::open(dir), "open");
    search::prepare_text_index(*database);
    print_one_query(*database, dir, text_file, only_query, runs);
    return 0;
  }

  if (build_only) {
    print_build_only(dir, vault);
    return 0;
  }

  // Start: a fresh handle on the file, the index read in the background.
  const bool common = shape == testing_support::VaultShape::common_words;
  const std::string first_query = common ? vault.sample.words[3] : vault.sample.words[400];
  const int start_runs = std::max(1, std::min(runs, 5));
  const StartFigures start = measure_start_under_writes(dir, first_query, start_runs);
  const std::vector<double> quiet_ready_ms = measure_quiet_start(dir, start_runs);
  std::unique_ptr<db::Database> database = checked(db::Database::open(dir), "open");
  const std::size_t index_heap = measure_index_heap(*database, first_query);
  // The reference for the index's making: SQLite's own FTS5 trigram index
  // of the same text, made in this process.
  const auto fts_start = Clock::now();
  Fts5Reference fts(dir / "fts5.db", vault.folded_note_texts);
  const double fts_made_ms = ms_since(fts_start);
  print_start_figures(start, quiet_ready_ms, index_heap, vault.block_bytes, fts_made_ms, first_query, start_runs);
  if (common) {
    print_common_word_rows(*database, vault, dir, text_file, fts, runs);
  } else {
    print_search_rows(*database, vault, dir, text_file, fts, runs);
    print_title_change_rows(*database, vault, runs);
  }
  database.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes = {1000, 10000};
  int runs = 5;
  testing_support::VaultShape shape = testing_support::VaultShape::linked_notes;
  std::string only_query;
  bool build_only = false;
  bool one_character_run = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--build-only") {
      build_only = true;
      continue;
    }
    if (flag == "--one-character-run") {
      one_character_run = true;
      continue;
    }
    if (i + 1 >= argc) break;
    const char* value = argv[++i];
    if (flag == "--sizes") {
      sizes = parse_sizes(value);
    } else if (flag == "--runs") {
      runs = std::max(1, std::atoi(value));
    } else if (flag == "--shape") {
      shape = std::string_view(value) == "search"   ? testing_support::VaultShape::search_mix
              : std::string_view(value) == "common" ? testing_support::VaultShape::common_words
                                                    : testing_support::VaultShape::linked_notes;
    } else if (flag == "--query") {
      only_query = value;
    }
  }
  for (const std::size_t n : sizes) {
    if (one_character_run) {
      print_run_rows(n, runs);
      continue;
    }
    if (run_size(n, runs, shape, only_query, build_only) != 0) return 1;
  }
  return 0;
}
