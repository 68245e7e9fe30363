/*
 * Turns a failed opening into an exception carrying the database's own message, so callers need no
 * error check.
 */
#include "testing/fresh_database.h"

#include <stdexcept>

namespace testing_support {

std::shared_ptr<db::Database> open_database(const std::filesystem::path& dir) {
  auto opened = db::Database::open(dir);
  if (!opened) throw std::runtime_error("opening the test database failed: " + opened.error().message);
  return std::move(*opened);
}

}  // namespace testing_support
