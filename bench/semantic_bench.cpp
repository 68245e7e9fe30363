// Times `semantic_search` over a large semantic index beside a plain
// contiguous 32-bit dot-product loop over the same vectors, in the same run.
// Not a test: run it by hand after changing the ranking.
//
//   bench_semantic_bench [--chunks 100000] [--notes 100000] [--dims 768] [--runs 9]
//
// The index is a real database file in a temporary folder, the chunks spread
// over the notes (one a note by default, as a vault of 100,000 short notes
// holds them, so that whatever the search reads per note shows);
// the model server is the test kit's fake on 127.0.0.1, answering the query's
// embedding at once. Figures are medians of the runs, after one search that
// reads the vectors into memory (timed on its own).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model_server/agent_settings.h"
#include "semantic/cosine.h"
#include "semantic/index_store.h"
#include "semantic/semantic_search.h"
#include "testing/bench_timing.h"
#include "testing/fake_model_server.h"
#include "testing/fresh_database.h"

namespace {

using testing_support::median;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::size_t option(int argc, char** argv, const char* name, std::size_t fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return std::strtoul(argv[i + 1], nullptr, 10);
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t chunks = option(argc, argv, "--chunks", 100'000);
  const std::size_t dims = option(argc, argv, "--dims", 768);
  const std::size_t runs = std::max<std::size_t>(1, option(argc, argv, "--runs", 9));
  const std::size_t notes = std::max<std::size_t>(1, std::min(chunks, option(argc, argv, "--notes", 100'000)));
  const std::size_t chunks_per_note = (chunks + notes - 1) / notes;

  std::mt19937 random(11);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> vectors(chunks * dims);
  for (float& x : vectors) x = value(random);
  std::vector<float> query(dims);
  for (float& x : query) x = value(random);

  testing_support::FreshDatabase database;
  database->locked([](db::Connection& conn) { return conn.execute_batch("PRAGMA synchronous = OFF"); }).value();
  testing_support::FakeModelServer server;
  server.embed_with([&](const std::string&) { return query; });
  model_server::save_agent_settings(*database, server.base_url(), "").value();

  auto start = Clock::now();
  database
      ->locked([&](db::Connection& conn) {
        return conn.execute_batch(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
            std::to_string((chunks + chunks_per_note - 1) / chunks_per_note) +
            ") INSERT INTO documents (id, title, created_at, updated_at) "
            "SELECT 'note-' || i, 'Note ' || i, '2026-01-01T00:00:00Z', '2026-01-01T00:00:00Z' FROM n");
      })
      .value();
  for (std::size_t first = 0, note = 0; first < chunks; first += chunks_per_note, ++note) {
    const std::string id = "note-" + std::to_string(note);
    semantic::ChunkVectors rows;
    for (std::size_t c = first; c < std::min(chunks, first + chunks_per_note); ++c) {
      rows.emplace_back("chunk " + std::to_string(c) + " of a note about something",
                        std::vector<float>(vectors.begin() + c * dims, vectors.begin() + (c + 1) * dims));
    }
    semantic::replace_note_chunks(*database, id, "nomic-embed-text", rows).value();
  }
  std::printf("index: %zu chunks of %zu dimensions in %zu notes, written in %.1f s\n", chunks, dims,
              (chunks + chunks_per_note - 1) / chunks_per_note, seconds_since(start));

  semantic::ChunkCache cache;
  start = Clock::now();
  auto first = semantic::run_semantic_search(*database, cache, "query", 12);
  if (!first) {
    std::fprintf(stderr, "search failed: %s\n", first.error().c_str());
    return 1;
  }
  std::printf("first search (reads every vector into memory): %.3f s\n", seconds_since(start));

  std::vector<double> search_times;
  for (std::size_t r = 0; r < runs; ++r) {
    start = Clock::now();
    auto hits = semantic::run_semantic_search(*database, cache, "query", 12);
    search_times.push_back(seconds_since(start));
    if (!hits || hits->size() != 12) return 1;
  }

  std::vector<double> scoring_times;
  auto held = cache.chunks(*database, "nomic-embed-text").value();
  std::vector<float> packed;
  for (std::size_t r = 0; r < runs; ++r) {
    start = Clock::now();
    packed = held->scores(query);
    scoring_times.push_back(seconds_since(start));
  }

  // The plain computation: one dot product per chunk over the contiguous vectors.
  std::vector<double> plain_times;
  std::vector<float> dots(chunks);
  for (std::size_t r = 0; r < runs; ++r) {
    start = Clock::now();
    for (std::size_t c = 0; c < chunks; ++c) {
      const float* v = vectors.data() + c * dims;
      float dot = 0.0f;
      for (std::size_t i = 0; i < dims; ++i) dot += query[i] * v[i];
      dots[c] = dot;
    }
    plain_times.push_back(seconds_since(start));
  }

  // Every packed score equals the plain cosine of the same vectors.
  std::size_t differing = 0;
  for (std::size_t c = 0; c < held->size(); ++c) {
    const float plain = semantic::cosine_similarity(query, held->vector(c));
    if (std::memcmp(&plain, &packed[c], sizeof plain) != 0) ++differing;
  }

  const double search = median(search_times), scoring = median(scoring_times), plain = median(plain_times);
  std::printf("semantic_search, whole call:   %8.1f ms  %12.0f chunks compared/s\n", search * 1e3, chunks / search);
  std::printf("  of which scoring:            %8.1f ms  %12.0f chunks/s\n", scoring * 1e3, chunks / scoring);
  std::printf("plain 32-bit dot-product loop: %8.1f ms  %12.0f chunks/s\n", plain * 1e3, chunks / plain);
  std::printf("ratio semantic_search / plain loop: %.2f (goal: at most 1.0)\n", search / plain);
  std::printf("scores differing from the plain computation: %zu of %zu\n", differing, held->size());
  volatile float sink = dots[chunks / 2];
  (void)sink;
  return differing == 0 ? 0 : 1;
}
