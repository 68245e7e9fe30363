#include "main/command_table.h"

#include <algorithm>
#include <array>

#include "main/collection_commands.h"
#include "main/note_commands.h"
#include "main/open_external_command.h"
#include "main/profile_commands.h"
#include "main/search_commands.h"
#include "main/table_library_bulk_commands.h"
#include "main/task_folder_commands.h"

namespace app {
namespace {

using namespace commands;

// In byte order of the names: the lookup is a binary search.
constexpr Command kCommands[] = {
    {"add_library_book", Runs::Sync, add_library_book},
    {"bulk_move_documents", Runs::Sync, bulk_move_documents},
    {"bulk_tag_documents", Runs::Sync, bulk_tag_documents},
    {"bulk_trash_documents", Runs::Sync, bulk_trash_documents},
    {"create_block", Runs::Sync, create_block},
    {"create_collection", Runs::Sync, create_collection},
    {"create_collection_item", Runs::Sync, create_collection_item},
    {"create_document", Runs::Sync, create_document},
    {"create_folder", Runs::Sync, create_folder},
    {"create_note_from_link", Runs::Sync, create_note_from_link},
    {"create_task", Runs::Sync, create_task},
    {"delete_block", Runs::Sync, delete_block},
    {"delete_collection", Runs::Sync, delete_collection},
    {"delete_collection_item", Runs::Sync, delete_collection_item},
    {"delete_document", Runs::Sync, delete_document},
    {"delete_document_version", Runs::Sync, delete_document_version},
    {"delete_folder", Runs::Sync, delete_folder},
    {"delete_library_book", Runs::Sync, delete_library_book},
    {"delete_task", Runs::Sync, delete_task},
    {"duplicate_document", Runs::Sync, duplicate_document},
    {"empty_trash", Runs::Sync, empty_trash},
    {"get_backlinks", Runs::Sync, get_backlinks},
    {"get_collection_items", Runs::Sync, get_collection_items},
    {"get_document", Runs::Sync, get_document},
    {"get_document_blocks", Runs::Sync, get_document_blocks},
    {"get_table_data", Runs::Sync, get_table_data},
    {"get_task", Runs::Sync, get_task},
    {"get_unlinked_mentions", Runs::Sync, get_unlinked_mentions},
    {"link_unlinked_mention", Runs::Sync, link_unlinked_mention},
    {"list_collections", Runs::Sync, list_collections},
    {"list_document_versions", Runs::Sync, list_document_versions},
    {"list_documents", Runs::Sync, list_documents},
    {"list_folders", Runs::Sync, list_folders},
    {"list_library_books", Runs::Sync, list_library_books},
    {"list_tasks", Runs::Sync, list_tasks},
    {"list_trashed_documents", Runs::Sync, list_trashed_documents},
    {"merge_documents", Runs::Sync, merge_documents},
    {"move_document", Runs::Sync, move_document},
    {"open_external", Runs::Sync, open_external},
    {"profile_change_password", Runs::Task, profile_change_password},
    {"profile_create", Runs::Task, profile_create},
    {"profile_delete", Runs::Sync, profile_delete},
    {"profile_list", Runs::Sync, profile_list},
    {"profile_login", Runs::Task, profile_login},
    {"profile_logout", Runs::Sync, profile_logout},
    {"profile_reset_password", Runs::Task, profile_reset_password},
    {"profile_session", Runs::Sync, profile_session},
    {"profile_set_features", Runs::Sync, profile_set_features},
    {"profile_update", Runs::Sync, profile_update},
    {"profiles_bootstrap", Runs::Sync, profiles_bootstrap},
    {"refresh_document_links", Runs::Sync, refresh_document_links},
    {"reorder_blocks", Runs::Sync, reorder_blocks},
    {"restore_document", Runs::Sync, restore_document},
    {"restore_document_version", Runs::Sync, restore_document_version},
    {"search_documents", Runs::Sync, search_documents},
    {"search_notes", Runs::Sync, search_notes},
    {"set_table_data", Runs::Sync, set_table_data},
    {"snapshot_document", Runs::Sync, snapshot_document},
    {"split_document", Runs::Sync, split_document},
    {"trash_document", Runs::Sync, trash_document},
    {"update_block", Runs::Sync, update_block},
    {"update_collection_item", Runs::Sync, update_collection_item},
    {"update_document", Runs::Sync, update_document},
    {"update_task", Runs::Sync, update_task},
};

constexpr bool sorted_and_unique() {
  for (std::size_t i = 1; i < std::size(kCommands); ++i) {
    if (!(kCommands[i - 1].name < kCommands[i].name)) return false;
  }
  return true;
}
static_assert(sorted_and_unique(), "the command table must be sorted by name, each name once");

}  // namespace

std::span<const Command> command_table() { return kCommands; }

const Command* find_command(std::string_view name) {
  auto it = std::lower_bound(std::begin(kCommands), std::end(kCommands), name,
                             [](const Command& c, std::string_view n) { return c.name < n; });
  if (it == std::end(kCommands) || it->name != name) return nullptr;
  return &*it;
}

}  // namespace app
