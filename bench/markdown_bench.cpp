// Figures for the Markdown export of the whole vault on a generated vault of
// the "linked notes" shape (about 4.5 KB a note in 6-7 blocks, folders, tags,
// aliases on 2 % of the notes). Each row is a median of repeated runs beside
// one plain read of all the live notes' block text from the same database
// (one statement stepped through SQLite's C interface, nothing copied),
// timed in the same loop, with the ratio and its goal. Not a test: it checks
// nothing and is run by hand.
//
//   bench_markdown_bench [--notes 10000|100000] [--runs N]
//
// The rows: the export operation alone, and `export_all_markdown` through its
// command body (the answer's JSON text included), and the peak memory the
// command takes beyond what the process held before it, beside the size of
// its answer, and what stays resident once the answer is dropped.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/format.h"
#include "database/database.h"
#include "json/value.h"
#include "main/args.h"
#include "main/command_table.h"
#include "markdown/vault_export.h"
#include "testing/bench_timing.h"
#include "testing/fresh_app_state.h"
#include "testing/sample_vault.h"
#include "testing/temp_dir.h"

namespace {

using testing_support::median;
using testing_support::ms_since;
using testing_support::paired_medians;

using Clock = std::chrono::steady_clock;

std::string megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
std::size_t status_bytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
      return std::stoull(line.substr(field.size() + 1)) * 1024;
    }
  }
  return 0;
}

// Starts the peak of resident memory again from what is resident now.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void print_row(const std::string& what, double ms, const char* baseline, double base_ms, double goal) {
  std::printf("  %-48s %10.2f ms   %-34s %10.2f ms   ratio %6.2f  (goal %.1f)\n", what.c_str(), ms, baseline, base_ms,
              ms / base_ms, goal);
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
  const double generate_ms = ms_since(generate_start);

  // The baseline: every live note's block text read, as the export must
  // read it, by one plain statement stepped through SQLite's own interface
  // (each text looked at where it lies, nothing copied or kept). The engine
  // walks the live notes' ids in order and each one's blocks through the
  // block index; the generated ids follow the order the notes were written,
  // so that reads the blocks table about as stored, a little faster here
  // than a scan of the whole table that skips the trashed notes' blocks.
  std::size_t text_bytes = 0, blocks = 0;
  const auto read_all_text = [&] {
    return database.locked([&](db::Connection& conn) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(conn.handle(),
                             "SELECT content FROM blocks "
                             "WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NULL)",
                             -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "read: %s\n", sqlite3_errmsg(conn.handle()));
        return false;
      }
      text_bytes = 0;
      blocks = 0;
      int rc = SQLITE_ROW;
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_text(stmt, 0) == nullptr && sqlite3_column_type(stmt, 0) != SQLITE_NULL) break;
        text_bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0));
        ++blocks;
      }
      sqlite3_finalize(stmt);
      if (rc != SQLITE_DONE) std::fprintf(stderr, "read: %s\n", sqlite3_errmsg(conn.handle()));
      return rc == SQLITE_DONE;
    });
  };
  read_all_text();
  std::printf("%zu notes (%zu live blocks, %.1f MB of block text), generated in %.0f ms; medians of %d runs\n", notes,
              blocks, static_cast<double>(text_bytes) / 1e6, generate_ms, runs);

  std::size_t files = 0, markdown_bytes = 0;
  auto [export_ms, read_ms] = paired_medians(
      runs,
      [&] {
        files = 0;
        markdown_bytes = 0;
        auto exported = markdown::visit_notes_markdown(database, [&](const markdown::MarkdownExportView& entry) {
          ++files;
          markdown_bytes += entry.markdown.size();
        });
        if (!exported) {
          std::fprintf(stderr, "export: %s\n", exported.error().text().c_str());
          return false;
        }
        return true;
      },
      read_all_text);
  print_row(ov::format("export of {} notes ({} of Markdown)", files, megabytes(markdown_bytes)), export_ms,
            "one read of all block text", read_ms, 3.0);

  const app::Command* command = app::find_command("export_all_markdown");
  const app::Payload payload{json::Value(json::Object{})};
  const app::Args args("export_all_markdown", payload);
  std::size_t answer_bytes = 0;
  auto [command_ms, read_again_ms] = paired_medians(
      runs,
      [&] {
        auto answer = command->body(app::CommandContext{*state, args});
        if (!answer) std::fprintf(stderr, "export_all_markdown: %s\n", answer.error().c_str());
        answer_bytes = answer ? answer->size() : 0;
        return answer.has_value();
      },
      read_all_text);
  print_row(ov::format("export_all_markdown ({} answer)", megabytes(answer_bytes)), command_ms,
            "one read of all block text", read_again_ms, 3.0);

  // One more call, alone, for its peak memory: the answer and what making it
  // took beside it.
  reset_peak_memory();
  const std::size_t resident_before = status_bytes("VmRSS");
  {
    auto answer = command->body(app::CommandContext{*state, args});
    answer_bytes = answer ? answer->size() : 0;
  }
  const std::size_t peak = status_bytes("VmHWM") - resident_before;
  const std::size_t resident_after = status_bytes("VmRSS");
  std::printf("  %-48s %10s      %-34s %10s      ratio %6.2f  (goal 1.5)\n",
              "export_all_markdown: peak memory beyond before", megabytes(peak).c_str(), "its answer",
              megabytes(answer_bytes).c_str(),
              static_cast<double>(peak) / static_cast<double>(std::max<std::size_t>(answer_bytes, 1)));
  // Once the answer is dropped nothing of it may stay resident.
  const std::size_t kept = resident_after > resident_before ? resident_after - resident_before : 0;
  std::printf("  %-48s %10s      %-34s %10s      ratio %6.2f  (goal 0.0)\n",
              "export_all_markdown: resident after the call", megabytes(kept).c_str(), "its answer",
              megabytes(answer_bytes).c_str(),
              static_cast<double>(kept) / static_cast<double>(std::max<std::size_t>(answer_bytes, 1)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto [notes, runs] = testing_support::read_bench_size(argc, argv);
  return run(notes, runs);
}
