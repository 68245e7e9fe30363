// Figures for the link upkeep and the note list on a generated vault of the
// "linked notes" shape (about 4.5 KB a note in 6-7 blocks, 2-4 links a note,
// aliases on 2 % of the notes, a few popular notes that 1 % of the vault
// links to). Each row is a median of repeated runs beside a plain baseline
// timed in the same loop, with the ratio and its goal. Not a test: it checks
// nothing and is run by hand.
//
//   bench_vault_bench [--notes 10000|100000] [--runs N]
//
// The rows and their baselines: the unlinked mentions of a popular note
// against `grep -c -i -F` of its title over the live notes' block text written
// to a file; a link rebuild of a note with 25 links by alias against one with
// 25 links by title, and one with 300 links to no note against one with 300
// links by title; a title change of a popular note against one UPDATE with
// replace() of its linking blocks; `list_documents` of the whole vault through its command
// against `sqlite3 -json` of the same SELECT on the same file.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/format.h"
#include "database/database.h"
#include "database/links.h"
#include "json/value.h"
#include "main/args.h"
#include "main/command_table.h"
#include "testing/bench_timing.h"
#include "testing/fresh_app_state.h"
#include "testing/json_text.h"
#include "testing/note_builders.h"
#include "testing/sample_vault.h"
#include "testing/temp_dir.h"
#include "text/whitespace.h"

extern char** environ;

namespace {

using testing_support::median;
using testing_support::ms_since;
using testing_support::paired_medians;

using Clock = std::chrono::steady_clock;

void print_row(const char* what, double ms, const char* baseline, double base_ms, double goal) {
  std::printf("  %-44s %10.2f ms   %-38s %10.2f ms   ratio %6.2f  (goal %.1f)\n", what, ms, baseline, base_ms,
              ms / base_ms, goal);
}

// Runs a program with its standard output into the file `out` (not
// /dev/null: grep stops at the first match when it sees that its output goes
// nowhere); true when it exited with one of the accepted statuses.
bool run_program(const std::vector<std::string>& args, const std::filesystem::path& out,
                 std::initializer_list<int> accepted = {0}) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return false;
  const int code = WEXITSTATUS(status);
  if (std::ranges::find(accepted, code) == accepted.end()) {
    std::fprintf(stderr, "%s exited with %d\n", argv[0], code);
    return false;
  }
  return true;
}

bool check(const db::StorageResult<void>& r) {
  if (!r) std::fprintf(stderr, "storage: %s\n", r.error().text().c_str());
  return r.has_value();
}

// A live note with one block holding `links`; its id.
std::string add_linking_note(db::Database& database, std::string_view title, const std::vector<std::string>& names) {
  std::string content = "Links:";
  for (const std::string& name : names) content += " [[" + name + "]]";
  const std::string id = ov::format("bench-{}", title);
  const db::Document note = testing_support::note(id, std::string(title), "2026-01-01T00:00:00Z");
  const db::Block block = testing_support::block(id + "-block", id, content, 0);
  if (!check(database.insert_document(note)) || !check(database.insert_block(block))) std::exit(1);
  return id;
}

bool rebuild(db::Database& database, const std::string& id) {
  auto done = db::rebuild_document_links(database, id);
  if (!done) std::fprintf(stderr, "rebuild: %s\n", done.error().c_str());
  return done.has_value();
}

int run(std::size_t notes, int runs) {
  const testing_support::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  auto state = testing_support::fresh_app_state(dir);
  db::Database& database = *state->db;

  const auto generate_start = Clock::now();
  auto vault = testing_support::write_sample_vault(
      database,
      {.notes = notes, .block_text_bytes = 4500, .seed = 19, .shape = testing_support::VaultShape::linked_notes});
  if (!vault) {
    std::fprintf(stderr, "generating failed: %s\n", vault.error().text().c_str());
    return 1;
  }
  const double generate_ms = ms_since(generate_start);

  // The live notes' block text, for grep.
  const std::filesystem::path text_file = dir / "blocks.txt";
  std::size_t text_bytes = 0, blocks = 0;
  {
    auto texts = database.locked([](db::Connection& conn) {
      return conn.query(
          "SELECT content FROM blocks WHERE document_id IN (SELECT id FROM documents WHERE deleted_at IS NULL)", {},
          [](const db::Row& row) { return row.text(0); });
    });
    if (!texts) return 1;
    std::ofstream out(text_file, std::ios::binary);
    for (const std::string& t : *texts) {
      out << t << '\n';
      text_bytes += t.size();
    }
    blocks = texts->size();
  }
  std::printf("%zu notes (%zu live blocks, %.1f MB of block text), generated in %.0f ms; medians of %d runs\n", notes,
              blocks, static_cast<double>(text_bytes) / 1e6, generate_ms, runs);

  // Unlinked mentions of a popular note against grep over the same text.
  const std::size_t popular = vault->popular.front();
  const std::string popular_id = vault->note_ids[popular];
  const std::string popular_title(text::trim(vault->titles[popular]));
  std::size_t mentions = 0;
  auto [mentions_ms, grep_ms] = paired_medians(
      runs,
      [&] {
        auto found = database.list_unlinked_mentions(popular_id);
        if (!found) std::fprintf(stderr, "mentions: %s\n", found.error().text().c_str());
        mentions = found ? found->size() : 0;
        return found.has_value();
      },
      [&] {
        return run_program({"grep", "-c", "-i", "-F", "--", popular_title, text_file.string()}, dir / "grep.out",
                           {0, 1});
      });
  print_row(ov::format("unlinked mentions ({} rows)", mentions).c_str(), mentions_ms, "grep -c -i -F of the title",
            grep_ms, 3.0);

  // A rebuild of 25 alias links against one of 25 title links, and one of 300
  // links to no note against one of 300 title links.
  std::vector<std::string> alias_names, title_names, missing_names, many_title_names;
  for (std::size_t i = 0; i < notes; ++i) {
    if (vault->trashed[i]) continue;
    if (!vault->aliases[i].empty() && alias_names.size() < 25) alias_names.push_back(vault->aliases[i].front());
    const std::string_view title = text::trim(vault->titles[i]);
    if (title == vault->titles[i] && many_title_names.size() < 300) many_title_names.emplace_back(title);
  }
  title_names.assign(many_title_names.begin(),
                     many_title_names.begin() + std::min<std::size_t>(25, many_title_names.size()));
  for (int k = 0; k < 300; ++k) missing_names.push_back(ov::format("No note is called this {}", k));
  const std::string by_alias = add_linking_note(database, "alias links", alias_names);
  const std::string by_title = add_linking_note(database, "title links", title_names);
  const std::string to_missing = add_linking_note(database, "missing links", missing_names);
  const std::string by_many_titles = add_linking_note(database, "many title links", many_title_names);
  auto [alias_ms, title_ms] = paired_medians(
      runs, [&] { return rebuild(database, by_alias); }, [&] { return rebuild(database, by_title); });
  print_row(ov::format("link rebuild, {} alias links", alias_names.size()).c_str(), alias_ms,
            ov::format("the same, {} title links", title_names.size()).c_str(), title_ms, 2.0);
  auto [missing_ms, many_ms] = paired_medians(
      runs, [&] { return rebuild(database, to_missing); }, [&] { return rebuild(database, by_many_titles); });
  print_row("link rebuild, 300 links to no note", missing_ms,
            ov::format("the same, {} title links", many_title_names.size()).c_str(), many_ms, 2.0);

  // A title typed into an ordinary note, saved at every pause: update_document
  // with a new title (the rename upkeep included) against the same call that
  // leaves the title as it is.
  std::size_t typed = 0;
  while (typed < notes && (vault->trashed[typed] || !vault->aliases[typed].empty() ||
                           std::ranges::find(vault->popular, typed) != vault->popular.end())) {
    ++typed;
  }
  const app::Command* update = app::find_command("update_document");
  const std::string typed_id = vault->note_ids[typed];
  const std::string typed_title(text::trim(vault->titles[typed]));
  int keystrokes = 0;
  auto save = [&](const std::string& fields) {
    const app::Payload body{testing_support::parsed("{\"id\":\"" + typed_id + "\"," + fields + "}")};
    auto answer = update->body(app::CommandContext{*state, app::Args("update_document", body)});
    if (!answer) std::fprintf(stderr, "update_document: %s\n", answer.error().c_str());
    return answer.has_value();
  };
  auto [retitle_ms, kept_ms] = paired_medians(
      runs,
      [&] {
        const std::string title = typed_title + " " + std::string(1 + (keystrokes++ % 12), 'x');
        return save("\"title\":\"" + title + "\"");
      },
      [&] { return save("\"isFavorite\":false"); });
  print_row("title change (update_document)", retitle_ms, "the same call, title kept", kept_ms, 2.0);

  // A popular note renamed: update_document with a new title, which
  // rewrites "[[title]]" in every note that links to it and rebuilds their
  // links, against one plain UPDATE with replace() of the same blocks (that
  // puts the old title back, so every run has the same work).
  const std::string popular_wiki = "[[" + popular_title + "]]";
  const std::string renamed_title = popular_title + " (renamed)";
  const std::string renamed_wiki = "[[" + renamed_title + "]]";
  const auto linking_blocks = database.locked([&](db::Connection& conn) {
    return conn.query_one("SELECT count(*) FROM blocks WHERE instr(content, ?1) > 0", {popular_wiki},
                          [](const db::Row& row) { return row.int64(0); });
  });
  auto [rename_ms, replace_ms] = paired_medians(
      runs,
      [&] {
        const app::Payload body{
            json::Value(json::Object{{"id", json::Value(popular_id)}, {"title", json::Value(renamed_title)}})};
        auto answer = update->body(app::CommandContext{*state, app::Args("update_document", body)});
        if (!answer) std::fprintf(stderr, "update_document: %s\n", answer.error().c_str());
        return answer.has_value();
      },
      [&] {
        return check(database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
          auto transaction = db::Transaction::begin_immediate(conn);
          if (!transaction) return std::unexpected(transaction.error());
          if (auto done = conn.run("UPDATE blocks SET content = replace(content, ?1, ?2) WHERE instr(content, ?1) > 0",
                                   {renamed_wiki, popular_wiki});
              !done) {
            return done;
          }
          if (auto done =
                  conn.run("UPDATE documents SET title = ?2 WHERE id = ?1", {popular_id, vault->titles[popular]});
              !done) {
            return done;
          }
          return transaction->commit();
        }));
      });
  print_row(ov::format("title change, {} linking blocks", linking_blocks.value_or(0)).c_str(), rename_ms,
            "one UPDATE with replace() of them", replace_ms, 2.0);

  // The whole note list through its command against sqlite3 -json.
  const app::Command* list = app::find_command("list_documents");
  const app::Payload payload{json::Value(json::Object{})};
  const app::Args args("list_documents", payload);
  std::size_t answer_bytes = 0;
  const std::string select =
      "SELECT id, title, content, folder_id, tags, created_at, updated_at, template_id, is_favorite, is_daily, "
      "deleted_at, properties, aliases FROM documents WHERE deleted_at IS NULL ORDER BY updated_at DESC";
  auto [list_ms, sqlite_ms] = paired_medians(
      runs,
      [&] {
        auto answer = list->body(app::CommandContext{*state, args});
        if (!answer) std::fprintf(stderr, "list_documents: %s\n", answer.error().c_str());
        answer_bytes = answer ? answer->size() : 0;
        return answer.has_value();
      },
      [&] {
        return run_program({"sqlite3", "-readonly", "-json", (dir / "ostravellium.db").string(), select},
                           dir / "sqlite3.out");
      });
  print_row(ov::format("list_documents ({} KB answer)", answer_bytes / 1000).c_str(), list_ms,
            "sqlite3 -json of the same SELECT", sqlite_ms, 1.5);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto [notes, runs] = testing_support::read_bench_size(argc, argv);
  return run(notes, runs);
}
