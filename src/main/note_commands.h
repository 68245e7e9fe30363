// Bodies of the note, block, version and trash commands.
#pragma once

#include "main/command_table.h"

namespace app::commands {

Reply list_documents(const CommandContext& c);
// An id that names no note answers null, not an error.
Reply get_document(const CommandContext& c);
Reply delete_document(const CommandContext& c);
Reply get_document_blocks(const CommandContext& c);
Reply trash_document(const CommandContext& c);
Reply list_trashed_documents(const CommandContext& c);
// Answers how many notes were removed, 0 when the trash was empty.
Reply empty_trash(const CommandContext& c);
Reply restore_document(const CommandContext& c);
Reply create_document(const CommandContext& c);
Reply update_document(const CommandContext& c);
Reply create_note_from_link(const CommandContext& c);
Reply create_block(const CommandContext& c);
// Refuses props nested more than 126 levels deep, so that a version can hold them.
Reply update_block(const CommandContext& c);
Reply delete_block(const CommandContext& c);
// `blockIds` lists the blocks in their new order; the second one ends at position 1.
Reply reorder_blocks(const CommandContext& c);
Reply refresh_document_links(const CommandContext& c);
Reply move_document(const CommandContext& c);
Reply duplicate_document(const CommandContext& c);
Reply split_document(const CommandContext& c);
Reply merge_documents(const CommandContext& c);
Reply snapshot_document(const CommandContext& c);
Reply list_document_versions(const CommandContext& c);
// Keeps the present state first, as a version with the reason "before restore".
Reply restore_document_version(const CommandContext& c);
Reply delete_document_version(const CommandContext& c);

}  // namespace app::commands
