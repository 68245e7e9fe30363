#include "main/command_table.h"

#include <algorithm>
#include <array>

#include "main/note_commands.h"
#include "main/open_external_command.h"
#include "main/search_commands.h"
#include "main/table_library_bulk_commands.h"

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
    {"create_document", Runs::Sync, create_document},
    {"create_note_from_link", Runs::Sync, create_note_from_link},
    {"delete_block", Runs::Sync, delete_block},
    {"delete_document", Runs::Sync, delete_document},
    {"delete_library_book", Runs::Sync, delete_library_book},
    {"empty_trash", Runs::Sync, empty_trash},
    {"get_backlinks", Runs::Sync, get_backlinks},
    {"get_document", Runs::Sync, get_document},
    {"get_document_blocks", Runs::Sync, get_document_blocks},
    {"get_table_data", Runs::Sync, get_table_data},
    {"get_unlinked_mentions", Runs::Sync, get_unlinked_mentions},
    {"link_unlinked_mention", Runs::Sync, link_unlinked_mention},
    {"list_documents", Runs::Sync, list_documents},
    {"list_library_books", Runs::Sync, list_library_books},
    {"list_trashed_documents", Runs::Sync, list_trashed_documents},
    {"open_external", Runs::Sync, open_external},
    {"refresh_document_links", Runs::Sync, refresh_document_links},
    {"restore_document", Runs::Sync, restore_document},
    {"search_documents", Runs::Sync, search_documents},
    {"search_notes", Runs::Sync, search_notes},
    {"set_table_data", Runs::Sync, set_table_data},
    {"trash_document", Runs::Sync, trash_document},
    {"update_block", Runs::Sync, update_block},
    {"update_document", Runs::Sync, update_document},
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
