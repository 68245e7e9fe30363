// The prepared statements each connection keeps between calls, by their SQL
// text: preparing is most of what a small call costs, and the same few texts
// come again and again. A statement is taken out while it runs (so a text
// run again inside its own rows gets a fresh one) and put back reset, its
// parameters cleared, so an idle one holds no lock and no bound value. The
// statements of a connection are kept by its handle and finalised before it
// closes.
#pragma once

#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The idle statement of `sql` on `handle`, taken out; null when none is kept.
// From the first call on, the connection keeps the statements it runs.
sqlite3_stmt* take_kept_statement(sqlite3* handle, std::string_view sql);
// Keeps a statement that has run, reset, under its text (finalises it when
// one of that text is already idle, or when its connection keeps none).
void keep_statement(sqlite3_stmt* stmt);
// Finalises the kept statements of `handle`, which is about to close, and
// keeps none for it any more.
void forget_kept_statements(sqlite3* handle);

}  // namespace db
