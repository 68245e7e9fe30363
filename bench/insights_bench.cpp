// Figures for the vault-wide reports on a generated vault of the "linked
// notes" shape (about 4.5 KB a note in 6-7 blocks, 2-4 links a note, a few
// popular notes that 1 % of the vault links to and another 1 % names in plain
// text). Each report runs through its command's body, beside one plain read of
// every block's text from the same database timed in the same loop; the ratio
// is the report's time over the read's (goal at every size: 1.5 or less for
// the health report, which reads little beside the blocks, 3 or less for the
// others). A
// last row gives `get_backlinks` of a popular note beside one plain statement
// of the same rows (each linking note with its first linking block). Not a
// test: it checks nothing and is run by hand.
//
//   bench_insights_bench [--notes 10000|100000] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/format.h"
#include "database/database.h"
#include "json/reader.h"
#include "main/args.h"
#include "main/command_table.h"
#include "testing/bench_timing.h"
#include "testing/fresh_app_state.h"
#include "testing/sample_vault.h"
#include "testing/temp_dir.h"
#include "text/whitespace.h"

namespace {

using testing_support::median;
using testing_support::ms_since;

using Clock = std::chrono::steady_clock;

// One plain read of every block's text: the bytes seen, or -1.
long long read_all_block_text(db::Database& database) {
  long long bytes = 0;
  auto done = database.locked([&](db::Connection& conn) {
    return conn.each_row("SELECT content FROM blocks", {}, [&](const db::Row& row) -> db::StorageResult<void> {
      auto text = row.text_view(0);
      if (!text) return std::unexpected(text.error());
      bytes += static_cast<long long>(text->size());
      return {};
    });
  });
  if (!done) {
    std::fprintf(stderr, "read: %s\n", done.error().text().c_str());
    return -1;
  }
  return bytes;
}

int run(std::size_t notes, int runs) {
  const testing_support::TempDir temp;
  auto state = testing_support::fresh_app_state(temp.path());
  db::Database& database = *state->db;

  const auto generate_start = Clock::now();
  auto vault = testing_support::write_sample_vault(
      database,
      {.notes = notes, .block_text_bytes = 4500, .seed = 23, .shape = testing_support::VaultShape::linked_notes});
  if (!vault) {
    std::fprintf(stderr, "generating failed: %s\n", vault.error().text().c_str());
    return 1;
  }
  const long long text_bytes = read_all_block_text(database);
  std::printf("%zu notes, %.1f MB of block text, generated in %.0f ms; medians of %d runs\n", notes,
              static_cast<double>(text_bytes) / 1e6, ms_since(generate_start), runs);

  const std::string popular_id = vault->note_ids[vault->popular.front()];
  const struct {
    std::string label;
    std::string command;
    std::string args;
    double goal;
  } rows[] = {
      {"get_graph_data", "get_graph_data", "{}", 3.0},
      {"get_graph_view (no filter)", "get_graph_view", "{}", 3.0},
      {"get_vault_health", "get_vault_health", "{}", 1.5},
      {"get_unlinked_mentions (popular note)", "get_unlinked_mentions",
       ov::format(R"({{"documentId":"{}"}})", popular_id), 3.0},
  };
  std::printf("  %-38s %12s %12s %14s %8s\n", "command", "command ms", "read ms", "answer", "ratio");
  for (const auto& row : rows) {
    const app::Command* command = app::find_command(row.command);
    auto parsed = json::parse(row.args);
    if (!command || !parsed) return 1;
    const app::Payload payload{std::move(*parsed)};
    const app::Args args(row.command, payload);
    std::vector<double> measured, baseline;
    std::size_t answer_bytes = 0;
    for (int i = 0; i < runs; ++i) {
      auto start = Clock::now();
      auto answer = command->body(app::CommandContext{*state, args});
      measured.push_back(ms_since(start));
      if (!answer) {
        std::fprintf(stderr, "%s: %s\n", row.command.c_str(), answer.error().c_str());
        return 1;
      }
      answer_bytes = answer->size();
      start = Clock::now();
      if (read_all_block_text(database) < 0) return 1;
      baseline.push_back(ms_since(start));
    }
    const double ms = median(measured), base_ms = median(baseline);
    std::printf("  %-38s %12.1f %12.1f %11zu KB %8.2f  (goal %.1f)\n", row.label.c_str(), ms, base_ms,
                answer_bytes / 1000, ms / base_ms, row.goal);
  }

  // The popular note's backlinks beside the SQL of the same rows: the linking
  // notes and, for each, the first block that links to it.
  const std::string popular_wiki = "[[" + std::string(text::trim(vault->titles[vault->popular.front()])) + "]]";
  const std::string mention = "doc:" + popular_id;
  std::size_t backlinks = 0;
  auto [backlinks_ms, sql_ms] = testing_support::paired_medians(
      runs,
      [&] {
        auto found = database.list_backlinks(popular_id);
        if (!found) std::fprintf(stderr, "backlinks: %s\n", found.error().text().c_str());
        backlinks = found ? found->size() : 0;
        return found.has_value();
      },
      [&] {
        return database
            .locked([&](db::Connection& conn) {
              return conn.query(
                  "SELECT d.id, d.title, (SELECT b.content FROM blocks b WHERE b.document_id = d.id "
                  "AND (instr(b.content, ?2) > 0 OR instr(b.content, ?3) > 0) ORDER BY b.position, b.rowid LIMIT 1) "
                  "FROM documents d WHERE d.deleted_at IS NULL AND d.id IN "
                  "(SELECT source_document_id FROM links WHERE target_document_id = ?1) ORDER BY d.updated_at DESC",
                  {popular_id, popular_wiki, mention}, [](const db::Row& row) { return row.text(0); });
            })
            .has_value();
      });
  std::printf("  %-38s %12.1f %12.1f %11zu rows %5.2f  (goal 2.0, beside the SQL of the same rows)\n",
              "get_backlinks (popular note)", backlinks_ms, sql_ms, backlinks, backlinks_ms / sql_ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto [notes, runs] = testing_support::read_bench_size(argc, argv);
  return run(notes, runs);
}
