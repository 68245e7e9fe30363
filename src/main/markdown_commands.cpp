#include "base/try.h"
#include "json/list_writer.h"
#include "main/command_bodies.h"
#include "markdown/document_export.h"
#include "markdown/markdown_import.h"
#include "markdown/vault_export.h"

namespace app::commands {

ov::Outcome<std::string> import_markdown(const CommandContext& c) {
  OV_TRY(auto title, c.args.text("title"));
  OV_TRY(auto markdown, c.args.text("markdown"));
  OV_TRY(auto folder_id, c.args.optional_text("folderId"));
  return reply(markdown::import_markdown_and_link(c.db(), title, markdown, folder_id));
}

ov::Outcome<std::string> export_document_to_markdown(const CommandContext& c) {
  OV_TRY(auto id, c.args.text("id"));
  return reply(markdown::export_document_markdown(c.db(), id));
}

ov::Outcome<std::string> export_all_markdown(const CommandContext& c) {
  OV_TRY(const auto entries, ov::with_prefix("Failed to export the vault: ", markdown::export_notes_markdown(c.db())));
  // The answer of a large vault runs to hundreds of megabytes: room for it
  // is made once (the texts and a little for their escapes and keys).
  std::size_t size = 2;
  for (const auto& entry : entries) size += entry.markdown.size() + entry.markdown.size() / 16 + entry.path.size() + 96;
  std::string out;
  out.reserve(size);
  json::write_json_list(out, entries);
  return out;
}

}  // namespace app::commands
