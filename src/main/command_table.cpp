/*
 * Holds the one static table that turns a command's name into the row saying how its body runs,
 * who may call it and whether it may change something. The dispatcher hands find_command the name
 * the page sent, then branches on the row's access and run mode and calls its body; command_table
 * gives the same rows to code that walks them. A compile-time check guards the order the search
 * depends on. The table is constant and not built at run time, so there is no set-up call to make
 * first and threads can read it without a lock.
 */
#include "main/command_table.h"

#include <algorithm>
#include <array>

#include "main/command_bodies.h"

namespace app {
namespace {

using namespace commands;

// In byte order of the names: the lookup is a binary search.
constexpr Command kCommands[] = {
    {"add_library_book", Runs::Sync, Access::SignedIn, Effect::MayChange, add_library_book},
    {"ask_notes", Runs::Task, Access::SignedIn, Effect::MayChange, ask_notes},
    {"bulk_move_documents", Runs::Sync, Access::SignedIn, Effect::MayChange, bulk_move_documents},
    {"bulk_tag_documents", Runs::Sync, Access::SignedIn, Effect::MayChange, bulk_tag_documents},
    {"bulk_trash_documents", Runs::Sync, Access::SignedIn, Effect::MayChange, bulk_trash_documents},
    {"check_discord_setup", Runs::Task, Access::SignedIn, Effect::MayChange, check_discord_setup},
    {"clear_semantic_index", Runs::Sync, Access::SignedIn, Effect::MayChange, clear_semantic_index},
    {"create_agent", Runs::Sync, Access::SignedIn, Effect::MayChange, create_agent},
    {"create_agent_session", Runs::Sync, Access::SignedIn, Effect::MayChange, create_agent_session},
    {"create_block", Runs::Sync, Access::SignedIn, Effect::MayChange, create_block},
    {"create_collection", Runs::Sync, Access::SignedIn, Effect::MayChange, create_collection},
    {"create_collection_item", Runs::Sync, Access::SignedIn, Effect::MayChange, create_collection_item},
    {"create_document", Runs::Sync, Access::SignedIn, Effect::MayChange, create_document},
    {"create_folder", Runs::Sync, Access::SignedIn, Effect::MayChange, create_folder},
    {"create_note_from_link", Runs::Sync, Access::SignedIn, Effect::MayChange, create_note_from_link},
    {"create_task", Runs::Sync, Access::SignedIn, Effect::MayChange, create_task},
    {"delete_agent", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_agent},
    {"delete_agent_memory", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_agent_memory},
    {"delete_agent_session", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_agent_session},
    {"delete_block", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_block},
    {"delete_collection", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_collection},
    {"delete_collection_item", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_collection_item},
    {"delete_document", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_document},
    {"delete_document_version", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_document_version},
    {"delete_folder", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_folder},
    {"delete_library_book", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_library_book},
    {"delete_saved_search", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_saved_search},
    {"delete_task", Runs::Sync, Access::SignedIn, Effect::MayChange, delete_task},
    {"duplicate_document", Runs::Sync, Access::SignedIn, Effect::MayChange, duplicate_document},
    {"empty_trash", Runs::Sync, Access::SignedIn, Effect::MayChange, empty_trash},
    {"export_all_markdown", Runs::Sync, Access::SignedIn, Effect::MayChange, export_all_markdown},
    {"export_document_to_markdown", Runs::Sync, Access::SignedIn, Effect::MayChange, export_document_to_markdown},
    {"extract_agent_memories", Runs::Task, Access::SignedIn, Effect::MayChange, extract_agent_memories},
    {"get_agent_settings", Runs::Sync, Access::SignedIn, Effect::Reads, get_agent_settings},
    {"get_backlinks", Runs::Sync, Access::SignedIn, Effect::Reads, get_backlinks},
    {"get_collection_items", Runs::Sync, Access::SignedIn, Effect::Reads, get_collection_items},
    {"get_discord_settings", Runs::Sync, Access::SignedIn, Effect::Reads, get_discord_settings},
    {"get_document", Runs::Sync, Access::SignedIn, Effect::Reads, get_document},
    {"get_document_blocks", Runs::Sync, Access::SignedIn, Effect::Reads, get_document_blocks},
    {"get_document_footnotes", Runs::Sync, Access::SignedIn, Effect::Reads, get_document_footnotes},
    {"get_graph_data", Runs::Sync, Access::SignedIn, Effect::Reads, get_graph_data},
    {"get_graph_view", Runs::Sync, Access::SignedIn, Effect::Reads, get_graph_view},
    {"get_job_progress", Runs::Sync, Access::SignedIn, Effect::Reads, get_job_progress},
    {"get_semantic_settings", Runs::Sync, Access::SignedIn, Effect::Reads, get_semantic_settings},
    {"get_table_data", Runs::Sync, Access::SignedIn, Effect::Reads, get_table_data},
    {"get_task", Runs::Sync, Access::SignedIn, Effect::Reads, get_task},
    {"get_unlinked_mentions", Runs::Sync, Access::SignedIn, Effect::Reads, get_unlinked_mentions},
    {"get_vault_health", Runs::Sync, Access::SignedIn, Effect::Reads, get_vault_health},
    {"get_writing_activity", Runs::Sync, Access::SignedIn, Effect::Reads, get_writing_activity},
    {"import_markdown", Runs::Sync, Access::SignedIn, Effect::MayChange, import_markdown},
    {"link_unlinked_mention", Runs::Sync, Access::SignedIn, Effect::MayChange, link_unlinked_mention},
    {"list_agent_memories", Runs::Sync, Access::SignedIn, Effect::Reads, list_agent_memories},
    {"list_agent_messages", Runs::Sync, Access::SignedIn, Effect::Reads, list_agent_messages},
    {"list_agent_sessions", Runs::Sync, Access::SignedIn, Effect::Reads, list_agent_sessions},
    {"list_agents", Runs::Sync, Access::SignedIn, Effect::Reads, list_agents},
    {"list_collections", Runs::Sync, Access::SignedIn, Effect::Reads, list_collections},
    {"list_document_versions", Runs::Sync, Access::SignedIn, Effect::Reads, list_document_versions},
    {"list_documents", Runs::Sync, Access::SignedIn, Effect::Reads, list_documents},
    {"list_folders", Runs::Sync, Access::SignedIn, Effect::Reads, list_folders},
    {"list_library_books", Runs::Sync, Access::SignedIn, Effect::Reads, list_library_books},
    {"list_local_models", Runs::Task, Access::SignedIn, Effect::Reads, list_local_models},
    {"list_on_this_day", Runs::Sync, Access::SignedIn, Effect::Reads, list_on_this_day},
    {"list_saved_searches", Runs::Sync, Access::SignedIn, Effect::Reads, list_saved_searches},
    {"list_tasks", Runs::Sync, Access::SignedIn, Effect::Reads, list_tasks},
    {"list_trashed_documents", Runs::Sync, Access::SignedIn, Effect::Reads, list_trashed_documents},
    {"merge_documents", Runs::Sync, Access::SignedIn, Effect::MayChange, merge_documents},
    {"move_document", Runs::Sync, Access::SignedIn, Effect::MayChange, move_document},
    {"open_external", Runs::Sync, Access::SignedIn, Effect::MayChange, open_external},
    {"piper_install_engine", Runs::Task, Access::SignedIn, Effect::MayChange, piper_install_engine},
    {"piper_install_voice", Runs::Task, Access::SignedIn, Effect::MayChange, piper_install_voice},
    {"piper_speech", Runs::Task, Access::SignedIn, Effect::MayChange, piper_speech},
    {"piper_status", Runs::Sync, Access::SignedIn, Effect::MayChange, piper_status},
    {"profile_change_password", Runs::Task, Access::SignedIn, Effect::MayChange, profile_change_password},
    {"profile_create", Runs::Task, Access::Admin, Effect::MayChange, profile_create},
    {"profile_delete", Runs::Sync, Access::Admin, Effect::MayChange, profile_delete},
    {"profile_list", Runs::Sync, Access::Admin, Effect::MayChange, profile_list},
    {"profile_login", Runs::Task, Access::Public, Effect::MayChange, profile_login},
    {"profile_logout", Runs::Sync, Access::SignedIn, Effect::MayChange, profile_logout},
    {"profile_reset_password", Runs::Task, Access::Admin, Effect::MayChange, profile_reset_password},
    {"profile_session", Runs::Sync, Access::Public, Effect::MayChange, profile_session},
    {"profile_set_features", Runs::Sync, Access::Admin, Effect::MayChange, profile_set_features},
    {"profile_update", Runs::Sync, Access::Admin, Effect::MayChange, profile_update},
    {"profiles_bootstrap", Runs::Sync, Access::Public, Effect::MayChange, profiles_bootstrap},
    {"purge_old_trash", Runs::Sync, Access::SignedIn, Effect::MayChange, purge_old_trash},
    {"refresh_document_links", Runs::Sync, Access::SignedIn, Effect::MayChange, refresh_document_links},
    {"reindex_semantic", Runs::Task, Access::SignedIn, Effect::MayChange, reindex_semantic},
    {"rename_tag", Runs::Sync, Access::SignedIn, Effect::MayChange, rename_tag},
    {"reorder_blocks", Runs::Sync, Access::SignedIn, Effect::MayChange, reorder_blocks},
    {"resolve_embed", Runs::Sync, Access::SignedIn, Effect::MayChange, resolve_embed},
    {"restore_document", Runs::Sync, Access::SignedIn, Effect::MayChange, restore_document},
    {"restore_document_version", Runs::Sync, Access::SignedIn, Effect::MayChange, restore_document_version},
    {"save_discord_settings", Runs::Sync, Access::SignedIn, Effect::MayChange, save_discord_settings},
    {"save_search", Runs::Sync, Access::SignedIn, Effect::MayChange, save_search},
    {"search_documents", Runs::Sync, Access::SignedIn, Effect::MayChange, search_documents},
    {"search_notes", Runs::Sync, Access::SignedIn, Effect::MayChange, search_notes},
    {"semantic_index_status", Runs::Sync, Access::SignedIn, Effect::Reads, semantic_index_status},
    {"semantic_search", Runs::Task, Access::SignedIn, Effect::MayChange, semantic_search},
    {"send_agent_message", Runs::Task, Access::SignedIn, Effect::MayChange, send_agent_message},
    {"set_agent_settings", Runs::Sync, Access::SignedIn, Effect::MayChange, set_agent_settings},
    {"set_semantic_settings", Runs::Sync, Access::SignedIn, Effect::MayChange, set_semantic_settings},
    {"set_table_data", Runs::Sync, Access::SignedIn, Effect::MayChange, set_table_data},
    {"snapshot_document", Runs::Sync, Access::SignedIn, Effect::MayChange, snapshot_document},
    {"split_document", Runs::Sync, Access::SignedIn, Effect::MayChange, split_document},
    {"suggest_document_tags", Runs::Task, Access::SignedIn, Effect::MayChange, suggest_document_tags},
    {"summarize_document", Runs::Task, Access::SignedIn, Effect::MayChange, summarize_document},
    {"trash_document", Runs::Sync, Access::SignedIn, Effect::MayChange, trash_document},
    {"update_agent", Runs::Sync, Access::SignedIn, Effect::MayChange, update_agent},
    {"update_block", Runs::Sync, Access::SignedIn, Effect::MayChange, update_block},
    {"update_collection_item", Runs::Sync, Access::SignedIn, Effect::MayChange, update_collection_item},
    {"update_document", Runs::Sync, Access::SignedIn, Effect::MayChange, update_document},
    {"update_task", Runs::Sync, Access::SignedIn, Effect::MayChange, update_task},
};

// Compares each row with the one before it. Strict less-than on neighbours is enough for the whole
// table, since the order is transitive: it rules out a misplaced row and, because no name is less
// than itself, a repeated one. The underscore counts like any other character:
// "list_agent_sessions" comes before "list_agents", as the two first differ after "list_agent",
// where '_' (95) is below 's' (115). A name that is the start of another comes first, so
// "create_agent" stands above "create_agent_session".
constexpr bool sorted_and_unique() {
  for (std::size_t i = 1; i < std::size(kCommands); ++i) {
    // Written as a negated less-than so that equal names fail too: with "get_task" entered twice,
    // "get_task" < "get_task" is false and the check fails.
    if (!(kCommands[i - 1].name < kCommands[i].name)) return false;
  }
  return true;
}
// Stops the build when a row is out of place, so a new command has to go in at its byte-order
// position rather than at the end or beside a related one. Without this, std::lower_bound would
// run on a range that breaks its precondition and could pass by a row that is there; the
// dispatcher would then answer that an existing command is not found. It checks names only: a row
// with the wrong access or effect still compiles.
static_assert(sorted_and_unique(), "the command table must be sorted by name, each name once");

}  // namespace

// The span views the table itself, with its length taken from the array, and copies nothing. The
// array lives as long as the program, so the span and pointers to its rows may be kept. The rows
// are the same objects find_command points to, which lets a caller compare addresses.
std::span<const Command> command_table() { return kCommands; }

// Binary search for the first row whose name is not less than the one asked for, then a test that
// it is the very same name. "get_tas" lands on "get_task", the first name not below it, and gives
// nullptr because the names differ; "get_document" lands on its own row and gives that. An empty
// name lands on the first row and is refused the same way. No case folding or trimming is done, so
// "Get_document" and "get_document " find nothing.
const Command* find_command(std::string_view name) {
  // The comparison takes a row on the left and a bare name on the right, the order in which
  // std::lower_bound calls it, so no Command has to be made up for the name. It must use the same
  // order as sorted_and_unique; a different one, say ignoring case, would no longer match how the
  // rows are laid out.
  auto it = std::lower_bound(std::begin(kCommands), std::end(kCommands), name,
                             [](const Command& c, std::string_view n) { return c.name < n; });
  // The end test has to come first: a name above the last row, such as "zoom", yields the end
  // position, which must not be dereferenced. The second test is needed because the search finds a
  // place, not a match: "get_documents" stops at "get_graph_data".
  if (it == std::end(kCommands) || it->name != name) return nullptr;
  // Points into the static table, so the caller owns nothing and the pointer stays valid; the
  // dispatcher relies on that when a task carries it to the task pool.
  return &*it;
}

}  // namespace app
