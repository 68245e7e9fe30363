// The fingerprint of a note's versioned state: SipHash-1-3 with zero keys over
// its title, tags, properties and blocks, so that a snapshot of an unchanged
// note stores nothing.
#pragma once

#include <string>
#include <vector>

#include "database/note_records.h"

namespace db {

// 16 lower-case hexadecimal digits. Fed in this order, each text followed by
// the byte FF: the title, the compact JSON of the tags, the compact JSON of
// the properties; then for every block (in the given order) its id, type and
// content each followed by FF, its position as 4 little-endian bytes, and the
// compact JSON of its props followed by FF. Nothing else of the note counts.
std::string document_fingerprint(const Document& document, const std::vector<Block>& blocks);

}  // namespace db
