// Figures for the write-ahead log's length while the search's text index is
// built in the background for a file that held its notes before it had the
// index, and the user writes meanwhile in every way the program does:
// blocks typed into in several places with no pause, notes made of many
// blocks, retitles of a popular note that rewrite the links of the notes
// naming it, and the long reads of a vault export and of searches answered
// the plain way. Not a test: it checks nothing and is run by hand.
//
//   bench_log_bench [--notes 3000] [--seconds 20] [--typists 2] [--typed-bytes 40]
//
// The rows: the log file's largest size, sampled every millisecond, beside
// its bound; the database file at the end; the notes the build took in
// during the run, and how long after the run it took to finish; the longest
// user write and how many took over 100 ms.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/format.h"
#include "database/database.h"
#include "database/document_update.h"
#include "markdown/vault_export.h"
#include "search/note_search.h"
#include "search/text_index_store.h"
#include "testing/bench_timing.h"
#include "testing/sample_vault.h"
#include "testing/temp_dir.h"
#include "text/uuid.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::ms_since;

constexpr double kBoundMiB = 32.0;

double mib(std::uintmax_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

std::uintmax_t size_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

template <class T>
T checked(T result, const char* what) {
  if (!result) {
    std::fprintf(stderr, "%s failed\n", what);
    std::exit(1);
  }
  return result;
}

std::size_t pending_stored(db::Database& database) {
  auto pending = database.locked([](db::Connection& conn) { return search::pending_notes(conn); });
  return pending ? pending->stored : 0;
}

// The user's writes, each timed whole (the wait for the lock included).
struct Writes {
  std::mutex mutex;
  std::vector<double> ms;
  void add(double took) {
    std::lock_guard guard(mutex);
    ms.push_back(took);
  }
};

int run(std::size_t notes, int seconds, int typists, std::size_t typed_bytes) {
  const testing_support::TempDir temp;
  const std::filesystem::path dir = temp.path();
  testing_support::SampleVault vault;
  {
    auto database = checked(db::Database::open(dir), "open");
    vault =
        checked(testing_support::write_sample_vault(**database, {.notes = notes,
                                                                 .block_text_bytes = 4500,
                                                                 .seed = 11,
                                                                 .shape = testing_support::VaultShape::linked_notes}),
                "generating")
            .value();
  }
  const std::string db_path = (dir / "ostravellium.db").string();
  const std::string log_path = db_path + "-wal";

  auto opened = checked(db::Database::open(dir), "open");
  db::Database& database = **opened;
  search::prepare_text_index(database);  // starts the background build of every note
  const std::size_t pending_at_start = pending_stored(database);
  std::printf("%zu notes (%zu pending for the text index), %d s of mixed writes; database file %.1f MiB\n", notes,
              pending_at_start, seconds, mib(size_of(db_path)));

  std::atomic<bool> stop = false;
  std::atomic<std::uintmax_t> largest_log = 0;
  std::thread sampler([&] {
    while (!stop) {
      const std::uintmax_t now = size_of(log_path);
      if (now > largest_log) largest_log = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });

  Writes writes;
  const auto timed = [&](auto&& write) {
    const auto start = Clock::now();
    write();
    writes.add(ms_since(start));
  };
  std::vector<std::thread> users;
  // Typing, in several places at once: a block written back with a new text
  // of `typed_bytes`, again and again with no pause, so a write of the user's
  // is nearly always under way or waiting.
  for (int t = 0; t < typists; ++t) {
    users.emplace_back([&, t] {
      db::Block block = *checked(database.get_block(ov::format("block-11-{}", 3 + 37 * t)), "reading a block").value();
      std::string filler;
      while (filler.size() < typed_bytes) filler += vault.words[filler.size() % vault.words.size()] + " ";
      for (int i = 0; !stop; ++i) {
        block.content = ov::format("typed {} {}", i, filler);
        timed([&] { (void)database.write_block(block); });
      }
    });
  }
  // Notes of 12 blocks of about 2 KB, some 20 a second, each block a write
  // of its own, as the page adds them.
  users.emplace_back([&] {
    std::mt19937 random(5);
    for (int n = 0; !stop; ++n) {
      db::Document note;
      note.id = text::new_uuid();
      note.title = ov::format("Made {}", n);
      note.created_at = note.updated_at = "2026-12-01T00:00:00+00:00";
      timed([&] { (void)database.insert_document(note); });
      for (int b = 0; b < 12; ++b) {
        std::string text;
        while (text.size() < 2000) text += vault.words[random() % vault.words.size()] + " ";
        const db::Block block{text::new_uuid(), note.id, "text", std::move(text), b, std::nullopt, json::Object{}};
        timed([&] { (void)database.insert_block(block); });
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  // A popular note retitled every second, its links rewritten.
  users.emplace_back([&] {
    const std::size_t popular = vault.popular.empty() ? 0 : vault.popular.front();
    const std::string id = vault.note_ids[popular];
    for (int n = 0; !stop; ++n) {
      db::DocumentUpdate update;
      update.title = n % 2 == 0 ? vault.titles[popular] + " renamed" : vault.titles[popular];
      timed([&] { (void)db::apply_document_update(database, id, update); });
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
  });
  // Long reads: an export every 1.5 s, a search every 200 ms.
  users.emplace_back([&] {
    for (int n = 0; !stop; ++n) {
      if (n % 8 == 0) {
        (void)markdown::visit_notes_markdown(database, [](const markdown::MarkdownExportView&) {});
      } else {
        (void)search::search_notes(database, vault.words[n % vault.words.size()]);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });

  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (std::thread& user : users) user.join();
  const std::size_t pending_after = pending_stored(database);
  const std::uintmax_t log_at_end = size_of(log_path);
  const auto after_run = Clock::now();
  // The build's remaining time, with nothing else running.
  search::wait_for_text_index(database);
  const double rest_ms = ms_since(after_run);
  sampler.join();

  std::vector<double> ms;
  {
    std::lock_guard guard(writes.mutex);
    ms = writes.ms;
  }
  const double longest = ms.empty() ? 0 : *std::ranges::max_element(ms);
  const auto over = std::ranges::count_if(ms, [](double m) { return m > 100.0; });
  std::printf("  %-52s %8.1f MiB   (bound %.0f MiB)\n", "the log's largest size during the run", mib(largest_log),
              kBoundMiB);
  std::printf("  %-52s %8.1f MiB\n", "the log at the end of the run", mib(log_at_end));
  std::printf("  %-52s %8.1f MiB\n", "the database file at the end of the run", mib(size_of(db_path)));
  std::printf("  %-52s %8zu of %zu (%zu pending after)\n", "notes the build took in during the run",
              pending_at_start > pending_after ? pending_at_start - pending_after : 0, pending_at_start, pending_after);
  std::printf("  %-52s %8.0f ms\n", "the build's rest once the writes stopped", rest_ms);
  std::printf("  %-52s %8.1f ms   (%zu writes, %zu over 100 ms)\n", "the longest user write", longest, ms.size(),
              static_cast<std::size_t>(over));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t notes = 3000;
  int seconds = 20;
  int typists = 2;
  std::size_t typed_bytes = 40;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--notes") == 0) notes = std::strtoul(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--typists") == 0) typists = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--typed-bytes") == 0) typed_bytes = std::strtoul(argv[i + 1], nullptr, 10);
  }
  return run(notes, seconds, typists, typed_bytes);
}
