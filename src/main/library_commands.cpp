/*
 * Answers the library commands: each takes what arguments it needs, calls the library on the
 * command's database and turns the outcome into a reply.
 */
#include "base/try.h"
#include "library/library_books.h"
#include "library/library_record_readers.h"
#include "library/library_records.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> list_library_books(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to load the library: ", library::list_library_books(c.db())));
}

ov::Outcome<std::string> add_library_book(const CommandContext& c) {
  // A book that can't be read ends the command here, before anything is saved.
  OV_TRY(auto book, c.args.record("book", library::read_library_book));
  return reply(library::save_library_book(c.db(), book));
}

ov::Outcome<std::string> delete_library_book(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(library::delete_library_book(c.db(), id));
}

}  // namespace app::commands
