/*
 * Gives SQL a substring test that ignores the case of ASCII letters, and adds it to a connection.
 * SQLite hands the callback two values, whose bytes go to the search as views; the search folds a
 * copy of the needle alone and compares the text in place. Candidate starts come from memchr
 * scans, so bytes are compared one by one just where the first one already matches.
 */
#include "database/core/sql_functions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace db {
namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `b` must already be folded, since only `a` is folded here.
bool folded_equal(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (fold(a[i]) != b[i]) return false;
  }
  return true;
}

// The next byte at or after `from` that is `first` in either letter case,
// found with memchr for each case; each case's place is kept until passed, so
// the text is read once however often it is asked.
class NextStart {
 public:
  NextStart(std::string_view text, char first)
      : text_(text),
        lower_(first),
        upper_(first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first) {}
  // `from` must not go down between calls: a kept place at or past it is reused, so earlier
  // matches would be missed.
  std::size_t at_or_after(std::size_t from) {
    refresh(lower_, lower_at_, from);
    if (upper_ == lower_) return *lower_at_;
    refresh(upper_, upper_at_, from);
    return std::min(*lower_at_, *upper_at_);
  }

 private:
  void refresh(char c, std::optional<std::size_t>& at, std::size_t from) const {
    // A kept npos means the byte does not occur again, so the rest is not rescanned. For 'a' in
    // "xAya", asking from 2 rescans for 'A' alone and answers 3.
    if (at && (*at == std::string_view::npos || *at >= from)) return;
    at = std::string_view::npos;
    if (from >= text_.size()) return;
    if (const void* found = std::memchr(text_.data() + from, c, text_.size() - from)) {
      at = static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    }
  }

  std::string_view text_;
  char lower_, upper_;
  std::optional<std::size_t> lower_at_, upper_at_;
};

bool contains_folded(std::string_view text, std::string_view needle) {
  if (needle.empty()) return true;
  if (needle.size() > text.size()) return false;
  std::string folded(needle);
  for (char& c : folded) c = fold(c);
  NextStart next(text, folded[0]);
  // The size check above keeps this from wrapping. For "END" in "tail en" it is 7 - 3 = 4, so the
  // 'e' at 5 ends the loop.
  const std::size_t last = text.size() - folded.size();
  for (std::size_t at = next.at_or_after(0); at != std::string_view::npos && at <= last;
       at = next.at_or_after(at + 1)) {
    if (folded_equal(text.data() + at + 1, folded.data() + 1, folded.size() - 1)) return true;
  }
  return false;
}

void contains_folded_function(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  // Read after the text, whose conversion can change the byte count; a NUL inside the text does
  // not end it.
  const int text_bytes = sqlite3_value_bytes(args[0]);
  const auto* needle = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
  const int needle_bytes = sqlite3_value_bytes(args[1]);
  if (!text || !needle) {
    sqlite3_result_error_nomem(context);
    return;
  }
  sqlite3_result_int(context, contains_folded({text, static_cast<std::size_t>(text_bytes)},
                                              {needle, static_cast<std::size_t>(needle_bytes)}));
}

}  // namespace

StorageResult<void> register_sql_functions(Connection& conn) {
  const int rc = sqlite3_create_function_v2(conn.handle(), "contains_folded", 2,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                            contains_folded_function, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(conn.last_error());
  return {};
}

}  // namespace db
