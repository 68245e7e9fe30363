#include "search/filter_walk.h"

#include "base/format.h"
#include "base/try.h"
#include "database/core/json_columns.h"
#include "text/lower_case.h"

namespace search {
namespace {

// The live notes newest change first (through the index on `updated_at`),
// with the columns the filters read. The flags the query asks for are tested
// in the statement too, so that the many notes they drop are never handed
// out: "IS NOT 0" drops exactly the rows whose flag reads as false, and
// "folder_id IS NULL" keeps exactly the rows in no folder; every row kept is
// read and tested as any other.
std::string filter_walk_statement(const SearchQuery& query) {
  std::string where = "deleted_at IS NULL";
  if (query.favourites_only) where += " AND is_favorite IS NOT 0";
  if (query.daily_only) where += " AND is_daily IS NOT 0";
  if (query.unfiled_only) where += " AND folder_id IS NULL";
  return ov::format(
      "SELECT rowid, updated_at, is_favorite, is_daily, folder_id, tags, properties FROM documents WHERE {} "
      "ORDER BY updated_at DESC",
      where);
}

}  // namespace

bool has_note_filters(const SearchQuery& query) {
  return !query.tags.empty() || !query.excluded_tags.empty() || !query.properties.empty() || query.folder ||
         query.favourites_only || query.daily_only || query.unfiled_only;
}

db::StorageResult<std::vector<PassingNote>> notes_passing_filters(db::Connection& conn, const SearchQuery& query,
                                                                  const FolderPaths& folder_paths,
                                                                  std::optional<std::size_t> enough) {
  const bool reads_properties = !query.properties.empty();
  std::vector<PassingNote> passed;
  std::vector<std::string> lowered_tags;
  std::vector<std::string_view> tag_views;
  OV_CHECK(conn.each_row_while(filter_walk_statement(query), {}, [&](const db::Row& row) -> db::StorageResult<bool> {
    OV_TRY(const std::string_view updated_at, row.text_view(1));
    if (enough && passed.size() >= *enough && updated_at < passed[*enough - 1].updated_at) return false;
    OV_TRY(const std::int64_t rowid, row.int64(0));
    OV_TRY(const bool is_favorite, row.flag(2));
    OV_TRY(const bool is_daily, row.flag(3));
    OV_TRY(const auto folder_id, row.optional_text(4));
    if (!matches_search_filters(NoteFlags{is_favorite, is_daily, folder_id ? &*folder_id : nullptr}, query,
                                folder_paths)) {
      return true;
    }
    OV_TRY(const std::string_view tags, row.text_view(5));
    if (!may_carry_tags(tags, query.tags)) return true;
    lowered_tags.clear();
    for (const std::string& tag : db::string_list_or_empty(tags)) lowered_tags.push_back(text::lower_case(tag));
    tag_views.assign(lowered_tags.begin(), lowered_tags.end());
    json::Value properties = json::Object{};
    if (reads_properties) {
      OV_TRY(const auto stored, row.optional_text_view(6));
      if (stored) properties = db::json_value_or(*stored, json::Object{});
    }
    const NoteBody no_body{std::span<const std::string_view>()};
    if (passes_note_tests(query, LoweredNote{"", tag_views, "", no_body, properties})) {
      passed.push_back(PassingNote{rowid, std::string(updated_at)});
    }
    return true;
  }));
  return passed;
}

}  // namespace search
