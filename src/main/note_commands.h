// Bodies of the note, block, version and trash commands.
#pragma once

#include "base/outcome.h"
#include "main/command_table.h"

namespace app::commands {

ov::Outcome<std::string> list_documents(const CommandContext& c);
ov::Outcome<std::string> get_document(const CommandContext& c);
ov::Outcome<std::string> delete_document(const CommandContext& c);
ov::Outcome<std::string> get_document_blocks(const CommandContext& c);
ov::Outcome<std::string> trash_document(const CommandContext& c);
ov::Outcome<std::string> list_trashed_documents(const CommandContext& c);
ov::Outcome<std::string> empty_trash(const CommandContext& c);
ov::Outcome<std::string> restore_document(const CommandContext& c);
ov::Outcome<std::string> create_document(const CommandContext& c);
ov::Outcome<std::string> update_document(const CommandContext& c);
ov::Outcome<std::string> create_note_from_link(const CommandContext& c);
ov::Outcome<std::string> create_block(const CommandContext& c);
ov::Outcome<std::string> update_block(const CommandContext& c);
ov::Outcome<std::string> delete_block(const CommandContext& c);
ov::Outcome<std::string> refresh_document_links(const CommandContext& c);
ov::Outcome<std::string> move_document(const CommandContext& c);
ov::Outcome<std::string> duplicate_document(const CommandContext& c);
ov::Outcome<std::string> split_document(const CommandContext& c);
ov::Outcome<std::string> merge_documents(const CommandContext& c);
ov::Outcome<std::string> snapshot_document(const CommandContext& c);
ov::Outcome<std::string> list_document_versions(const CommandContext& c);
ov::Outcome<std::string> restore_document_version(const CommandContext& c);
ov::Outcome<std::string> delete_document_version(const CommandContext& c);

}  // namespace app::commands
