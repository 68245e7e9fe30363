/*
 * Loads a note's blocks and hands them to build_footnote_report; a storage error is returned
 * through OV_TRY.
 */
#include "footnotes/document_footnotes.h"

#include "base/try.h"

namespace footnotes {

db::StorageResult<FootnoteReport> document_footnotes(db::Database& database, std::string_view document_id) {
  OV_TRY(const auto blocks, database.load_blocks(document_id));
  return build_footnote_report(blocks);
}

}  // namespace footnotes
