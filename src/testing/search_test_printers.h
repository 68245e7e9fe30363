// Readable test failures for search records (the test framework would print
// their bytes otherwise).
#pragma once

#include <ostream>

#include "json/list_writer.h"
#include "search/search_records.h"

namespace search {

inline void PrintTo(const SearchHit& hit, std::ostream* os) { *os << json::record_text(hit); }

}  // namespace search
