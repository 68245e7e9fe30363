// Figures for the note upkeep on a vault of 10,000 notes: one link rebuild of
// a note with 50 wiki links, and creating a note from the largest template.
// Prints the times; it checks nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/format.h"
#include "database/create_document.h"
#include "database/database.h"
#include "database/links.h"
#include "testing/fresh_database.h"
#include "testing/note_builders.h"
#include "text/clock.h"
#include "text/uuid.h"

namespace {

// Fills a fresh database with small linked notes, adds one note dense with links, then times two
// operations on the result. The fill runs inside a single transaction and must be committed before
// the hub note goes in, because the hub's links name notes from that fill. Both timings go through
// the same helper, which prints one row each. A storage error while filling, or a failed run, ends
// the program with status 1.
constexpr int kNotes = 10'000;
// Keep this a multiple of 10: the hub's loop puts kLinks / 10 links in each of 10 blocks, so 55
// would still give 50.
constexpr int kLinks = 50;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class F>
void report(const char* what, F&& run) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    if (!run()) {
      std::fprintf(stderr, "%s failed\n", what);
      std::exit(1);
    }
    times.push_back(millis(Clock::now() - start));
  }
  // Sorting makes the ends the extremes and index 7 / 2 = 3 the fourth of seven times, a true
  // median only while kRuns is odd.
  std::sort(times.begin(), times.end());
  std::printf("%-48s min %8.2f ms   median %8.2f ms   max %8.2f ms\n", what, times.front(), times[kRuns / 2],
              times.back());
}

bool ok(const db::StorageResult<void>& r) {
  if (!r) std::fprintf(stderr, "storage: %s\n", r.error().message.c_str());
  return r.has_value();
}

}  // namespace

int main() {
  testing_support::FreshDatabase fresh;
  db::Database& database = *fresh;

  const auto fill_start = Clock::now();
  if (!ok(database.locked([](db::Connection& c) { return c.execute_batch("BEGIN"); }))) return 1;
  const std::string now = text::now_rfc3339();
  for (int i = 0; i < kNotes; ++i) {
    db::Document note = testing_support::note(text::new_uuid(), ov::format("Note {}", i), now);
    note.aliases = {ov::format("alias {}", i)};
    if (!ok(database.insert_document(note))) return 1;
    // 7 shares no factor with 10,000, so each note is named by exactly one link: note 2000 names
    // 14000 % 10000 = 4000.
    const std::string content = ov::format("Body of note {} with a link to [[Note {}]].", i, (i * 7) % kNotes);
    if (!ok(database.insert_block(testing_support::block(text::new_uuid(), note.id, content, 0)))) return 1;
  }
  if (!ok(database.locked([](db::Connection& c) { return c.execute_batch("COMMIT"); }))) return 1;
  std::printf("vault of %d notes built in %.0f ms\n", kNotes, millis(Clock::now() - fill_start));

  // The measured note: 50 wiki links to distinct notes, spread over 10 blocks,
  // half by title and half by alias, plus repeats that resolve from the cache.
  const db::Document hub = testing_support::note(text::new_uuid(), "Hub", now);
  if (!ok(database.insert_document(hub))) return 1;
  for (int b = 0; b < 10; ++b) {
    std::string content;
    for (int k = 0; k < kLinks / 10; ++k) {
      // The step of 197 spreads the targets without repeats: the last is 49 * 197 = 9653, still
      // below kNotes.
      const int target = (b * (kLinks / 10) + k) * 197 % kNotes;
      content += (k % 2 == 0) ? ov::format("see [[Note {}]] ", target) : ov::format("and [[ALIAS {}]] ", target);
    }
    content += "[[Note 1]] [[Note 1]]";
    if (!ok(database.insert_block(testing_support::block(text::new_uuid(), hub.id, content, b)))) return 1;
  }

  report("rebuild_document_links (50 wiki links)",
         [&] { return db::rebuild_document_links(database, hub.id).has_value(); });
  // Runs last because each run adds a note, while the rebuild above sees the same vault.
  report("create_document_from_template (gdd_master)", [&] {
    return db::create_document_from_template(database, "Game {{date}}", std::nullopt, "gdd_master").has_value();
  });
  return 0;
}
