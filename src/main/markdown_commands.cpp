#include "base/large_text.h"
#include "base/try.h"
#include "main/command_bodies.h"
#include "markdown/document_export.h"
#include "markdown/markdown_import.h"
#include "markdown/vault_export.h"

namespace app::commands {

ov::Outcome<std::string> import_markdown(const CommandContext& c) {
  OV_TRY(auto title, c.args.text("title"));
  OV_TRY(auto markdown, c.args.text("markdown"));
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  return reply(markdown::import_markdown_and_link(c.db(), title, std::move(markdown), folder_id));
}

ov::Outcome<std::string> export_document_to_markdown(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(markdown::export_document_markdown(c.db(), id));
}

ov::Outcome<std::string> export_all_markdown(const CommandContext& c) {
  // The answer of a large vault runs to hundreds of megabytes: each note is
  // written into it as the export makes it, so the vault is held once. Room
  // is asked for by the size of the file (the notes and their blocks, with
  // some for escapes): memory that is reserved and never written costs
  // nothing, and the answer then grows without being copied. Its pages are
  // taken in ahead of the writing, on a thread of their own: writing it into
  // fresh memory a page at a time would cost about as much as reading the
  // vault.
  std::string out;
  ov::reserve_large_text(out, markdown::vault_export_room(c.db()));
  ov::RoomAhead room_ahead(out);
  out.push_back('[');
  bool first = true;
  OV_CHECK(ov::with_prefix("Failed to export the vault: ",
                           markdown::visit_notes_markdown(c.db(), [&](const markdown::MarkdownExportView& entry) {
                             // An escape takes at most six bytes for one.
                             const std::size_t most =
                                 6 * (entry.id.size() + entry.path.size() + entry.markdown.size()) + 64;
                             if (out.capacity() - out.size() < most) room_ahead.stop();
                             if (!first) out.push_back(',');
                             first = false;
                             write_json(out, entry);
                             room_ahead.reached(out.size());
                           })));
  out.push_back(']');
  return out;
}

}  // namespace app::commands
