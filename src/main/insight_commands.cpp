/*
 * Turns the arguments of the insight commands into calls on the insights functions and wraps each
 * result as a reply. Arguments are read first, so a bad one returns before any work is done.
 * Defaults for weeks and days are filled in here, and the time comes from the clock in the shared
 * state, which lets a caller fix it.
 */
#include "base/try.h"
#include "insights/graph.h"
#include "insights/on_this_day.h"
#include "insights/saved_searches.h"
#include "insights/tag_rename.h"
#include "insights/trash_purge.h"
#include "insights/vault_health.h"
#include "insights/writing_report.h"
#include "json/record_reader.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> save_search(const CommandContext& c) {
  OV_TRY(auto name, c.args.text("name"));
  OV_TRY(auto query, c.args.text("query"));
  // No prefix is added, because refusals such as "Give the saved search a name." go to the user as
  // they are.
  return reply(insights::save_search(c.db(), name, query));
}

ov::Outcome<std::string> list_saved_searches(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to list saved searches: ", insights::list_saved_searches(c.db())));
}

ov::Outcome<std::string> delete_saved_search(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(ov::with_prefix("Failed to delete the saved search: ", insights::delete_saved_search(c.db(), id)));
}

ov::Outcome<std::string> get_graph_data(const CommandContext& c) { return reply(insights::read_graph_data(c.db())); }

ov::Outcome<std::string> get_graph_view(const CommandContext& c) {
  OV_TRY(auto filter, c.args.optional_record("filter", json::from_value<insights::GraphFilter>));
  return reply(ov::with_prefix("Failed to build the graph: ", insights::build_graph_view(c.db(), filter)));
}

ov::Outcome<std::string> get_writing_activity(const CommandContext& c) {
  OV_TRY(auto weeks, c.args.optional_int64("weeks"));
  // The day is taken in UTC, so the grid does not shift with the local time zone.
  const text::CivilDate today = text::utc_date(c.state.clock());
  return reply(ov::with_prefix(
      "Could not read your writing activity: ",
      insights::compute_writing_activity(c.db(), weeks.value_or(insights::DEFAULT_ACTIVITY_WEEKS), today)));
}

ov::Outcome<std::string> get_vault_health(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to inspect the vault: ", insights::load_vault_health(c.db())));
}

ov::Outcome<std::string> rename_tag(const CommandContext& c) {
  OV_TRY(auto from, c.args.text("from"));
  // A missing or null `to` removes the tag; an empty string is a different case and changes
  // nothing.
  OV_TRY(auto to, c.args.optional_text("to"));
  return reply(ov::with_prefix("Failed to rename the tag: ", insights::replace_tag(c.db(), from, to)));
}

ov::Outcome<std::string> list_on_this_day(const CommandContext& c) {
  OV_TRY(auto month, c.args.uint32("month"));
  // Negative numbers and fractions are refused here, but month 13 passes and simply finds no
  // notes.
  OV_TRY(auto day, c.args.uint32("day"));
  return reply(
      ov::with_prefix("Failed to load this day in history: ", insights::list_notes_created_on(c.db(), month, day)));
}

ov::Outcome<std::string> purge_old_trash(const CommandContext& c) {
  OV_TRY(auto days, c.args.optional_int64("days"));
  // Only an absent or null value takes the default; an explicit 0 is passed on and purges nothing.
  return reply(ov::with_prefix(
      "Failed to purge the trash: ",
      insights::purge_trash_older_than(c.db(), days.value_or(insights::DEFAULT_PURGE_DAYS), c.state.clock())));
}

}  // namespace app::commands
