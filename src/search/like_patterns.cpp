#include "search/like_patterns.h"

#include <sqlite3.h>

#include "base/format.h"
#include "text/case.h"

namespace search {
namespace {

// More words than this and the statement grows towards the store's limits on
// expressions.
constexpr std::size_t kMaxStatementWords = 100;

}  // namespace

std::string escape_like(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == '%' || c == '_') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::vector<std::string> like_patterns_for_terms(const std::vector<std::string>& words) {
  std::vector<std::string> patterns;
  patterns.reserve(words.size());
  for (const std::string& word : words) patterns.push_back("%" + escape_like(word) + "%");
  return patterns;
}

std::string blocks_holding_words_statement(std::string_view notes, std::size_t word_count, std::size_t first_pattern) {
  std::string sql = ov::format("SELECT document_id, content FROM blocks WHERE {} AND (", notes);
  for (std::size_t i = 0; i < word_count; ++i) {
    if (i > 0) sql += " OR ";
    // The pattern as an expression rather than a bare parameter: the same
    // text, but the engine then does not plan the statement by its value, and
    // so does not compile it again each time its parameters are bound (the
    // index's search binds it once a note).
    sql += ov::format("content LIKE (?{} || '') ESCAPE '\\'", first_pattern + i);
  }
  sql += ")";
  return sql;
}

bool like_statement_takes_words(db::Connection& conn, const std::vector<std::string>& words) {
  if (words.size() > kMaxStatementWords) return false;
  const auto limit = static_cast<std::size_t>(sqlite3_limit(conn.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1));
  for (const std::string& word : words) {
    if (word.find('\0') != std::string::npos) return false;
    std::size_t pattern_bytes = 2 + word.size();
    for (const char c : word) pattern_bytes += c == '\\' || c == '%' || c == '_';
    if (pattern_bytes > limit) return false;
    if (text::to_lower(word) != word) return false;
  }
  return true;
}

}  // namespace search
