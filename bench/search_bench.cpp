// Times the note search on generated vaults and, in the same run, a plain
// case-insensitive substring scan over the same block text held in memory,
// and the search computed without its index (every note and matching block
// read afresh). Not a test: run it by hand after changing the search.
//
// The first search of a run reads the whole vault into the index; it is shown
// apart from the median of the repeated searches.
//
//   bench_search_bench [--sizes 1000,10000,100000] [--runs N]
//
// The default sizes are 1,000 and 10,000 notes; the 100,000-note vault takes a
// while to generate, so it is asked for explicitly.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/database.h"
#include "search/note_search.h"
#include "search/search_query.h"
#include "testing/fresh_database.h"
#include "testing/sample_vault.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class F>
double median_ms(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    times.push_back(ms_since(start));
  }
  std::ranges::sort(times);
  return times[times.size() / 2];
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool contains_ignoring_case(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [](char a, char b) { return fold(a) == fold(b); }) != text.end();
}

// The plain scan: how many texts hold every word.
std::size_t scan(const std::vector<std::string>& texts, const std::vector<std::string>& words) {
  std::size_t found = 0;
  for (const std::string& text : texts) {
    if (std::ranges::all_of(words, [&](const std::string& w) { return contains_ignoring_case(text, w); })) ++found;
  }
  return found;
}

struct Case {
  std::string label;
  std::string query;
  std::vector<std::string> scan_words;
};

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

int run_size(std::size_t notes, int runs) {
  testing_support::FreshDatabase fresh;
  db::Database& database = *fresh;

  const auto generate_start = Clock::now();
  auto vault = testing_support::write_sample_vault(database, {.notes = notes, .block_text_bytes = 4000, .seed = 7});
  if (!vault) {
    std::fprintf(stderr, "generating failed: %s\n", vault.error().text().c_str());
    return 1;
  }
  const double generate_ms = ms_since(generate_start);

  // The block text of the live notes, held in memory for the plain scan.
  auto texts = database.locked([](db::Connection& conn) {
    return conn.query(
        "SELECT content FROM blocks WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NULL)", {},
        [](const db::Row& row) { return row.text(0); });
  });
  if (!texts) return 1;
  std::size_t bytes = 0;
  for (const auto& t : *texts) bytes += t.size();

  const auto& w = vault->words;
  const std::vector<Case> cases = {
      {"one word", w[400], {w[400]}},
      {"three words", w[60] + " " + w[700] + " " + w[2000], {w[60], w[700], w[2000]}},
      {"filter", "tag:research is:fav", {"research"}},
      {"common word", w[0], {w[0]}},
  };

  std::printf("%zu notes (%zu blocks, %.1f MB of block text), generated in %.0f ms\n", notes, texts->size(),
              static_cast<double>(bytes) / 1e6, generate_ms);
  std::printf("  %-12s %-34s %6s %10s %10s %7s %11s %12s\n", "case", "query", "hits", "search ms", "scan ms", "ratio",
              "first ms", "unindexed ms");
  for (const Case& c : cases) {
    std::size_t hits = 0;
    bool failed = false;
    // The first search of the run builds the index; later ones use it.
    const auto first_start = Clock::now();
    (void)database.search_notes(c.query);
    const double first_ms = ms_since(first_start);
    const double search_ms = median_ms(runs, [&] {
      auto found = database.search_notes(c.query);
      if (!found) {
        failed = true;
        std::fprintf(stderr, "%s\n", found.error().text().c_str());
      } else {
        hits = found->size();
      }
    });
    volatile std::size_t scanned = 0;  // kept, so the scan is not optimised away
    const double scan_ms = median_ms(runs, [&] { scanned = scan(*texts, c.scan_words); });
    const search::SearchQuery query = search::parse_search_query(c.query);
    const double plain_ms = median_ms(std::min(runs, 3), [&] {
      auto found = database.locked([&](db::Connection& conn) { return search::search_notes_uncached(conn, query); });
      if (!found) failed = true;
    });
    if (failed) std::printf("  search failed\n");
    std::printf("  %-12s %-34s %6zu %10.1f %10.1f %7.2f %11.1f %12.1f\n", c.label.c_str(), c.query.c_str(), hits,
                search_ms, scan_ms, search_ms / scan_ms, first_ms, plain_ms);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> sizes = {1000, 10000};
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--sizes") {
      sizes = parse_sizes(argv[i + 1]);
    } else if (flag == "--runs") {
      runs = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  for (const std::size_t n : sizes) {
    if (run_size(n, runs) != 0) return 1;
  }
  return 0;
}
