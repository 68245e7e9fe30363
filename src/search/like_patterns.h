// Search words as LIKE patterns (bound as parameters with ESCAPE '\', never
// placed into SQL text).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/core/connection.h"

namespace search {

// Backslash first (doubled), then "%" and "_" each behind a backslash, so the
// escapes added for "%" and "_" are not doubled again.
std::string escape_like(std::string_view text);

// "%" + escape_like(word) + "%" per word, in the same order.
std::vector<std::string> like_patterns_for_terms(const std::vector<std::string>& words);

// "SELECT document_id, content FROM blocks WHERE <notes> AND (content LIKE
// (?k || '') ESCAPE '\' OR ...)": the blocks of the notes `notes` names that
// hold a word, one clause per word with parameters numbered from
// `first_pattern`.
std::string blocks_holding_words_statement(std::string_view notes, std::size_t word_count, std::size_t first_pattern);

// Whether that statement takes `words` as plain substring tests, as the text
// index finds them: no NUL in a word, each pattern within the store's LIKE
// length limit, few enough words for one statement, and each word
// lower-cased all through (the index finds a word in lower-cased text). A
// search whose words it does not take goes the plain way.
bool like_statement_takes_words(db::Connection& conn, const std::vector<std::string>& words);

}  // namespace search
