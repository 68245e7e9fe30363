// Bodies of the table, library and bulk commands.
#pragma once

#include "base/outcome.h"
#include "main/command_table.h"

namespace app::commands {

// Answers the whole saved block, with the table under its `props`, not the table alone.
ov::Outcome<std::string> set_table_data(const CommandContext& c);
// Answers just the table; an id that names no block is an error here, not a null answer.
ov::Outcome<std::string> get_table_data(const CommandContext& c);

ov::Outcome<std::string> list_library_books(const CommandContext& c);
ov::Outcome<std::string> add_library_book(const CommandContext& c);
ov::Outcome<std::string> delete_library_book(const CommandContext& c);

ov::Outcome<std::string> bulk_move_documents(const CommandContext& c);
ov::Outcome<std::string> bulk_tag_documents(const CommandContext& c);
ov::Outcome<std::string> bulk_trash_documents(const CommandContext& c);

}  // namespace app::commands
