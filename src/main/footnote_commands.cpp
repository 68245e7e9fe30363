/*
 * Reads a document id and returns the footnote report of that document, prefixing storage failures
 * but not argument errors.
 */
#include "base/try.h"
#include "footnotes/document_footnotes.h"
#include "main/command_bodies.h"

namespace app::commands {

ov::Outcome<std::string> get_document_footnotes(const CommandContext& c) {
  OV_TRY(auto document_id, c.args.text("documentId"));
  return reply(ov::with_prefix("Failed to get blocks: ", footnotes::document_footnotes(c.db(), document_id)));
}

}  // namespace app::commands
