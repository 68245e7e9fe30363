/*
 * Finds live notes by the month and day of their creation, comparing two-character pieces of the
 * stored timestamp with zero-padded numbers.
 */
#include "insights/on_this_day.h"

#include <string>

#include "base/format.h"

namespace insights {
namespace {

// Needs n below 100. The leading zero matters because the query compares text: 7 becomes "07".
std::string two_digits(std::uint32_t n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

}  // namespace

db::StorageResult<std::vector<db::Document>> list_notes_created_on(db::Database& database, std::uint32_t month,
                                                                   std::uint32_t day) {
  // Also keeps both numbers within two digits. A date such as 31 February passes this check and
  // simply matches no valid timestamp.
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::vector<db::Document>{};
  // `created_at` is RFC 3339 in UTC: characters 6-7 are the month, 9-10 the day.
  static const std::string select = ov::format(
      "SELECT {} FROM documents WHERE deleted_at IS NULL AND substr(created_at, 6, 2) = ?1 "
      "AND substr(created_at, 9, 2) = ?2 ORDER BY created_at",
      db::DOCUMENT_COLUMNS);
  const std::string mm = two_digits(month);
  const std::string dd = two_digits(day);
  return database.locked([&](db::Connection& conn) { return conn.query(select, {mm, dd}, db::map_document_row); });
}

}  // namespace insights
