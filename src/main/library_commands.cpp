#include "base/try.h"
#include "database/library/library_record_readers.h"
#include "database/library/library_records.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> list_library_books(const CommandContext& c) {
  return reply(ov::with_prefix("Failed to load the library: ", c.db().list_library_books()));
}

ov::Outcome<std::string> add_library_book(const CommandContext& c) {
  OV_TRY(auto book, c.args.record("book", db::read_library_book));
  return reply(c.db().save_library_book(book));
}

ov::Outcome<std::string> delete_library_book(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(c.db().delete_library_book(id));
}

}  // namespace app::commands
