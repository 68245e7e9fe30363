// The store's lookups on generated vaults, each held to its plain
// computation: wiki-link names resolved through the lookup tables against a
// scan of every note, the unlinked-mention candidates read in one pass, and
// the note list written from its rows against the list of its records.
#include "testing/sample_vault.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/format.h"
#include "database/database.h"
#include "database/links.h"
#include "database/unlinked_mentions.h"
#include "json/list_writer.h"
#include "testing/fresh_database.h"
#include "testing/note_rows.h"
#include "testing/sql.h"
#include "text/case.h"
#include "text/whitespace.h"

namespace testing_support {
namespace {

db::StorageResult<std::optional<std::string>> first_id(db::Database& database, std::string_view sql,
                                                       db::Params params) {
  return database.locked([&](db::Connection& conn) {
    return conn.query_optional(sql, params, [](const db::Row& row) { return row.text(0); });
  });
}

// A wiki-link name resolved by reading every live note: its title, or one of
// the elements of its alias list, equal to the name under lower(); a title
// before an alias, the note stored first among equals.
std::optional<std::string> resolve_by_scan(db::Database& database, std::string_view name) {
  auto found =
      first_id(database,
               "SELECT d.id FROM documents d NOT INDEXED WHERE d.deleted_at IS NULL AND (lower(d.title) = lower(?1) OR "
               "EXISTS (SELECT 1 FROM json_each(CASE WHEN json_valid(d.aliases) THEN d.aliases ELSE '[]' END) a "
               "WHERE lower(a.value) = lower(?1))) ORDER BY lower(d.title) = lower(?1) DESC, d.rowid LIMIT 1",
               {name});
  EXPECT_TRUE(found) << found.error().text();
  return found ? *found : std::nullopt;
}

class LinkNameLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    vault =
        write_sample_vault(*f, {.notes = 300, .block_text_bytes = 600, .seed = 23, .shape = VaultShape::linked_notes})
            .value();
    // Many more aliases than a vault holds, some equal to other notes'
    // titles, written by a raw statement (the lookup follows every writer).
    run_sql(*f,
            "UPDATE documents SET aliases = json_array(upper(substr(title, 1, 6)), 'Shared ' || (rowid % 5)) "
            "WHERE rowid % 4 = 0");
    // Lists of every form json_each reads, and names beyond ASCII letters.
    const std::pair<const char*, const char*> odd[] = {
        {"Odd elements", R"([5, null, "X One", 1.5, true, {"k":"v"}, ["nested"]])"},
        {"Not JSON", "not json"},
        {"Scalar list", R"("Solo Alias")"},
        {"Object list", R"({"a":"Obj Alias"})"},
        {"Empty text", ""},
        {"Émile", R"(["Straße", "ÉCOLE"])"},
        {vault.titles[3].c_str(), R"(["Twice Alias"])"},  // a second note of that title, stored later
        {"Holder", R"(["Twice Alias"])"},
    };
    int k = 0;
    for (const auto& [title, aliases] : odd) {
      run_sql(*f, "INSERT INTO documents (id, title, created_at, updated_at, aliases) VALUES (?1, ?2, 't', 't', ?3)",
              {ov::format("odd-{}", k++), std::string_view(title), std::string_view(aliases)});
    }
  }

  // Every title and alias as stored and in other letter cases, and names
  // that answer nothing.
  std::vector<std::string> names() {
    std::vector<std::string> out = {"",
                                    " ",
                                    "5",
                                    "1.5",
                                    "1",
                                    "null",
                                    "X ONE",
                                    "x one",
                                    "émile",
                                    "ÉMILE",
                                    "straße",
                                    "STRASSE",
                                    "école",
                                    "Solo Alias",
                                    "Obj Alias",
                                    "twice alias",
                                    "{\"k\":\"v\"}",
                                    "[\"nested\"]",
                                    "Not JSON",
                                    "not json",
                                    "Shared 3",
                                    "nobody is called this"};
    for (const std::string& t : texts(*f, "SELECT title FROM documents")) {
      out.push_back(t);
      out.emplace_back(text::trim(t));
      out.push_back(text::ascii_upper(t));
      out.push_back(text::ascii_lower(text::trim(t)) + "|shown");
    }
    for (const std::string& a : texts(*f,
                                      "SELECT CAST(a.value AS TEXT) FROM documents d, "
                                      "json_each(CASE WHEN json_valid(d.aliases) THEN d.aliases ELSE '[]' END) a "
                                      "WHERE a.value IS NOT NULL")) {
      out.push_back(a);
      out.push_back(text::ascii_lower(a));
    }
    return out;
  }

  void expect_lookup_matches_scan(std::string_view when) {
    std::size_t found = 0;
    for (const std::string& name : names()) {
      auto looked_up = f->find_document_by_title_or_alias(name);
      ASSERT_TRUE(looked_up) << when << ": " << looked_up.error().text();
      ASSERT_EQ(*looked_up, resolve_by_scan(*f, name)) << when << ": [[" << name << "]]";
      if (*looked_up) ++found;
    }
    EXPECT_GT(found, 300u) << when;  // the names do find notes
  }

  FreshDatabase f;
  SampleVault vault;
};

TEST_F(LinkNameLookup, AnswersAsAScanOfEveryNoteAfterEveryKindOfWrite) {
  expect_lookup_matches_scan("the generated vault");

  const auto& ids = vault.note_ids;
  for (std::size_t i : {7u, 8u, 9u}) {
    db::Document note = f->get_document(ids[i]).value().value();
    note.title = i == 7 ? std::string("Renamed Note") : vault.titles[i + 1];
    note.aliases = i == 9 ? std::vector<std::string>{} : std::vector<std::string>{"New Alias", vault.titles[2]};
    ASSERT_TRUE(f->write_document(note));
  }
  expect_lookup_matches_scan("notes written back with new titles and aliases");

  for (std::size_t i : {0u, 4u, 12u}) ASSERT_TRUE(f->trash_document(ids[i]));
  ASSERT_TRUE(f->restore_document(ids[4]));
  expect_lookup_matches_scan("notes trashed and restored");

  ASSERT_TRUE(f->delete_document("odd-6"));
  ASSERT_TRUE(f->empty_trash());
  run_sql(*f, "INSERT INTO documents (id, title, created_at, updated_at) VALUES ('odd-6', 'Id Used Again', 't', 't')");
  expect_lookup_matches_scan("notes deleted, and an id used again");

  ASSERT_TRUE(f->duplicate_document("odd-0"));
  run_sql(*f, "UPDATE documents SET aliases = '[\"Shared 1\"]' WHERE rowid % 9 = 1");
  run_sql(*f, "UPDATE documents SET id = 'moved-odd-5' WHERE id = 'odd-5'");
  expect_lookup_matches_scan("a copy, a raw rewrite of aliases and a changed id");

  // A file written before the lookup existed: it is filled when opened.
  run_sql(*f,
          "DROP TRIGGER document_alias_keys_insert; DROP TRIGGER document_alias_keys_update; "
          "DROP TRIGGER document_alias_keys_delete; DROP TABLE document_alias_keys");
  run_sql(*f, "UPDATE documents SET aliases = '[\"Written Meanwhile\"]' WHERE rowid % 11 = 3");
  f.db.reset();
  f.db = open_database(f.dir.path());
  expect_lookup_matches_scan("a file from before the lookup, reopened");
}

TEST(GeneratedVault, LinkRowsAreThoseTheRebuildDerives) {
  FreshDatabase f;
  const SampleVault vault =
      write_sample_vault(*f, {.notes = 400, .block_text_bytes = 600, .seed = 5, .shape = VaultShape::linked_notes})
          .value();
  std::size_t linked = 0;
  for (std::size_t i = 0; i < vault.note_ids.size(); i += 7) {
    const std::vector<std::string> generated = link_targets(*f, vault.note_ids[i]);
    ASSERT_TRUE(db::rebuild_document_links(*f, vault.note_ids[i]));
    EXPECT_EQ(link_targets(*f, vault.note_ids[i]), generated) << vault.note_ids[i];
    linked += generated.empty() ? 0 : 1;
  }
  EXPECT_GT(linked, 40u);
  // The popular notes are linked by about 1 % of the vault each.
  for (const std::size_t p : vault.popular) {
    EXPECT_FALSE(
        texts(*f, "SELECT source_document_id FROM links WHERE target_document_id = ?1", {vault.note_ids[p]}).empty());
  }
}

// The plan's lines (id, parent, detail), to tell what runs once per note.
struct PlanLine {
  int id;
  int parent;
  std::string detail;
};

std::vector<PlanLine> query_plan(db::Database& database, std::string_view sql, db::Params params) {
  auto lines = database.locked([&](db::Connection& conn) {
    return conn.query("EXPLAIN QUERY PLAN " + std::string(sql), params,
                      [](const db::Row& row) -> db::StorageResult<PlanLine> {
                        auto id = row.int64(0);
                        auto parent = row.int64(1);
                        auto detail = row.text(3);
                        if (!id || !parent || !detail) return db::storage_failure("unreadable plan line");
                        return PlanLine{static_cast<int>(*id), static_cast<int>(*parent), *detail};
                      });
  });
  EXPECT_TRUE(lines) << lines.error().text();
  return lines ? *lines : std::vector<PlanLine>{};
}

// The plan's reads of `table` that sit under a correlated subquery, which
// runs once per note.
std::vector<std::string> reads_per_note(const std::vector<PlanLine>& plan, std::string_view table) {
  std::vector<std::string> found;
  for (const PlanLine& line : plan) {
    if (line.detail.find(table) == std::string::npos) continue;
    for (int up = line.parent; up != 0;) {
      const auto parent = std::ranges::find(plan, up, &PlanLine::id);
      if (parent == plan.end()) break;
      if (parent->detail.starts_with("CORRELATED")) found.push_back(parent->detail + " / " + line.detail);
      up = parent->parent;
    }
  }
  return found;
}

TEST(UnlinkedMentionCandidates, AreFoundInOnePassOverTheVault) {
  FreshDatabase f;
  const SampleVault vault =
      write_sample_vault(*f, {.notes = 600, .block_text_bytes = 900, .seed = 3, .shape = VaultShape::linked_notes})
          .value();
  // The same rows as the statement that asks, for each note, whether it
  // links to the target.
  const std::string plain =
      "SELECT d.id, d.title FROM documents d WHERE d.id != ?1 AND d.deleted_at IS NULL "
      "AND NOT EXISTS (SELECT 1 FROM links l WHERE l.source_document_id = d.id AND l.target_document_id = ?1) "
      "AND EXISTS (SELECT 1 FROM blocks b WHERE b.document_id = d.id AND instr(lower(b.content), lower(?2)) > 0) "
      "ORDER BY d.updated_at DESC, d.rowid DESC";
  const std::string ordered(db::UNLINKED_MENTION_CANDIDATES_SQL);
  std::vector<std::size_t> targets = vault.popular;
  targets.insert(targets.end(), {1, 2, 50, 51});
  std::size_t rows = 0;
  for (const std::size_t t : targets) {
    const std::string title(text::trim(vault.titles[t]));
    const db::Params params = {std::string_view(vault.note_ids[t]), std::string_view(title)};
    const std::vector<std::string> expected = texts(*f, plain, params);
    EXPECT_EQ(texts(*f, ordered, params), expected) << title;
    rows += expected.size();
  }
  EXPECT_GT(rows, 20u);

  // The notes that link to the target, and the blocks, are read once, not
  // once per note, whether or not the engine has statistics of the tables.
  const db::Params params = {std::string_view(vault.note_ids[vault.popular[0]]), std::string_view("x")};
  for (const bool analyzed : {false, true}) {
    if (analyzed) run_sql(*f, "ANALYZE");
    const std::vector<PlanLine> plan = query_plan(*f, db::UNLINKED_MENTION_CANDIDATES_SQL, params);
    EXPECT_EQ(reads_per_note(plan, "links"), std::vector<std::string>{}) << "analyzed: " << analyzed;
    EXPECT_EQ(reads_per_note(plan, "blocks"), std::vector<std::string>{}) << "analyzed: " << analyzed;
  }
  // The check sees the plan that reads them per note.
  EXPECT_FALSE(reads_per_note(query_plan(*f, plain, params), "links").empty());
  EXPECT_FALSE(reads_per_note(query_plan(*f, plain, params), "blocks").empty());
}

TEST(NoteList, WrittenFromItsRowsIsTheListOfItsRecords) {
  FreshDatabase f;
  write_sample_vault(*f, {.notes = 300, .block_text_bytes = 300, .seed = 9}).value();
  run_sql(*f, "UPDATE documents SET properties = 'not json', aliases = '[\"a\\u00e9\"]' WHERE rowid % 10 = 0");
  for (const std::optional<std::string>& folder :
       {std::optional<std::string>(), std::optional<std::string>("folder-9-3")}) {
    std::string written;
    ASSERT_TRUE(f->write_documents_json(written, folder));
    EXPECT_EQ(written, json::list_text(f->list_documents(folder).value())) << folder.value_or("all");
  }
}

}  // namespace
}  // namespace testing_support
