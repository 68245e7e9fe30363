/*
 * Stores, lists and deletes named searches in the saved_searches table. Saving trims and validates
 * the input before touching the database, then reads the count and any name clash, and inserts
 * only when both allow it. Refusals the user can act on carry their own message, while database
 * failures during a save share one prefix.
 */
#include "insights/saved_searches.h"

#include "base/try.h"
#include "json/writer.h"
#include "text/clock.h"
#include "text/utf8.h"
#include "text/uuid.h"
#include "text/whitespace.h"

namespace insights {
namespace {

constexpr std::string_view kSaveFailed = "Failed to save the search: ";

// Columns are read by position, so the SELECT in list_saved_searches must keep this order.
db::StorageResult<SavedSearch> map_saved_search(const db::Row& row) {
  SavedSearch s;
  OV_TRY(s.id, row.text(0));
  OV_TRY(s.name, row.text(1));
  OV_TRY(s.query, row.text(2));
  OV_TRY(s.created_at, row.text(3));
  return s;
}

// Carries both answers out of one locked call, so that the choice between the two refusals is made
// afterwards.
struct NameCheck {
  std::int64_t stored = 0;
  bool clash = false;
};

}  // namespace

void write_json(std::string& out, const SavedSearch& search) {
  json::ObjectWriter(out)
      .field("id", search.id)
      .field("name", search.name)
      .field("query", search.query)
      .field("created_at", search.created_at)
      .end();
}

ov::Outcome<SavedSearch> save_search(db::Database& database, std::string_view name, std::string_view query) {
  // Trimming comes first, so a name of spaces alone counts as empty and outer spaces do not use up
  // the length limit.
  SavedSearch search{.name = std::string(text::trim(name)), .query = std::string(text::trim(query))};
  if (search.name.empty()) return std::unexpected("Give the saved search a name.");
  // Counts Unicode scalars rather than bytes, so an accented letter stored as one two-byte scalar
  // counts once.
  if (text::count_scalars(search.name) > MAX_SAVED_SEARCH_NAME_CHARS) {
    return std::unexpected("That name is too long (80 characters max).");
  }
  if (search.query.empty()) return std::unexpected("Search for something first, then save it.");
  search.id = text::new_uuid();
  search.created_at = text::now_rfc3339();

  auto checked = database.locked([&](db::Connection& conn) -> db::StorageResult<NameCheck> {
    NameCheck check;
    OV_TRY(check.stored,
           conn.query_one("SELECT COUNT(*) FROM saved_searches", {}, [](const db::Row& row) { return row.int64(0); }));
    // Both sides are lowered, so "Work" clashes with "work". SQLite's built-in lower() folds only
    // ASCII letters by default.
    OV_TRY(const auto clash, conn.query_optional("SELECT id FROM saved_searches WHERE lower(name) = lower(?1)",
                                                 {search.name}, [](const db::Row& row) { return row.text(0); }));
    check.clash = clash.has_value();
    return check;
  });
  if (!checked) return ov::prefixed_failure(kSaveFailed, checked.error());
  // A clash is told even when the list is full.
  if (checked->clash) return std::unexpected("A saved search with that name already exists.");
  // Tested before the insertion, so reaching the maximum already refuses the next search.
  if (checked->stored >= MAX_SAVED_SEARCHES) return std::unexpected("You can keep up to 50 saved searches.");

  auto inserted = database.locked([&](db::Connection& conn) {
    return conn.run("INSERT INTO saved_searches (id, name, query, created_at) VALUES (?1, ?2, ?3, ?4)",
                    {search.id, search.name, search.query, search.created_at});
  });
  if (!inserted) return ov::prefixed_failure(kSaveFailed, inserted.error());
  // Returns the search as stored, with its trimmed texts and the new id and time, so the caller
  // need not read it back.
  return search;
}

// Sorts by the lowered name, so that capitals do not come ahead of all small letters.
db::StorageResult<std::vector<SavedSearch>> list_saved_searches(db::Database& database) {
  return database.locked([](db::Connection& conn) {
    return conn.query("SELECT id, name, query, created_at FROM saved_searches ORDER BY lower(name)", {},
                      map_saved_search);
  });
}

// Returns the number of rows removed; an id that matches nothing gives 0, not an error.
db::StorageResult<std::uint64_t> delete_saved_search(db::Database& database, std::string_view id) {
  return database.locked([&](db::Connection& conn) -> db::StorageResult<std::uint64_t> {
    OV_TRY(const std::size_t deleted, conn.execute("DELETE FROM saved_searches WHERE id = ?1", {id}));
    return static_cast<std::uint64_t>(deleted);
  });
}

}  // namespace insights
