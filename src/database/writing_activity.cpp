/*
 * Stores which note was written on which UTC day: the caller's date becomes day text, and one
 * insert runs under the database lock.
 */
#include "database/writing_activity.h"

namespace db {

StorageResult<void> Database::insert_writing_activity(std::string_view day, std::string_view document_id) {
  return locked([&](Connection& conn) {
    // A repeated day and note is skipped without an error, so callers need not look first.
    return conn.run("INSERT OR IGNORE INTO writing_activity (day, document_id) VALUES (?1, ?2)", {day, document_id});
  });
}

StorageResult<void> record_writing_activity(Database& database, std::string_view document_id, text::CivilDate day) {
  return database.insert_writing_activity(text::day_text(day), document_id);
}

void log_writing_activity_today(Database& database, std::string_view document_id) {
  (void)record_writing_activity(database, document_id, text::utc_date(text::now()));
}

}  // namespace db
