// Functions of our own that the statements call, registered on each
// connection as it opens.
//
//   contains_folded(text, needle)  1 when `needle` occurs in `text` with the
//                                  ASCII letters A to Z folded on both sides,
//                                  else 0; NULL when either is NULL. The same
//                                  answer as instr(lower(text), lower(needle))
//                                  > 0, without copying the text.
#pragma once

#include "database/core/connection.h"

namespace db {

StorageResult<void> register_sql_functions(Connection& conn);

}  // namespace db
