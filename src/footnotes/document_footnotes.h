// The footnote report of one stored note.
//
// Command bodies:
//   get_document_footnotes  -> document_footnotes
#pragma once

#include <string_view>

#include "database/database.h"
#include "footnotes/footnote_report.h"

namespace footnotes {

// The report of the note's blocks as stored now (a note in the trash too); an
// id of no note has no blocks and so gives a report of four empty lists.
db::StorageResult<FootnoteReport> document_footnotes(db::Database& database, std::string_view document_id);

}  // namespace footnotes
