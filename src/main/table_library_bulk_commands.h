// Bodies of the table, library and bulk commands.
#pragma once

#include "main/command_table.h"

namespace app::commands {

Reply set_table_data(const CommandContext& c);
Reply get_table_data(const CommandContext& c);

Reply list_library_books(const CommandContext& c);
Reply add_library_book(const CommandContext& c);
Reply delete_library_book(const CommandContext& c);

Reply bulk_move_documents(const CommandContext& c);
Reply bulk_tag_documents(const CommandContext& c);
Reply bulk_trash_documents(const CommandContext& c);

}  // namespace app::commands
