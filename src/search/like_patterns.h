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

// The statement that picks the blocks holding a word, and its patterns:
// "SELECT document_id, content FROM blocks WHERE <notes> AND (content LIKE
// (?k || '') ESCAPE '\' OR ...)", one clause per word with parameters
// numbered from `first_pattern`. A word of more than
// `kMostLikePatternChars` characters is looked for by its first ones there,
// so that no pattern costs the store more than that many comparisons a
// character of a block (nor passes its limit on patterns), and each block the
// statement answers is then tested for the words whole, as the store's LIKE
// would test them (`picks`).
inline constexpr std::size_t kMostLikePatternChars = 100;
class BlocksHoldingWords {
 public:
  BlocksHoldingWords(std::string_view notes, const std::vector<std::string>& words, std::size_t first_pattern);

  const std::string& statement() const { return statement_; }
  // The patterns, in the order of their parameters.
  const std::vector<std::string>& patterns() const { return patterns_; }
  // Whether a block the statement answered holds a word whole.
  bool picks(std::string_view content) const;

 private:
  std::string statement_;
  std::vector<std::string> patterns_;
  std::vector<std::string> cut_;  // the words whole, when one was cut
};

// Whether `text` holds `word` as "text LIKE '%' || escape_like(word) || '%'
// ESCAPE '\'" tells it: both read up to a NUL, their characters decoded as
// the store decodes them, ASCII letters equal in either case. In time linear
// in the two lengths.
bool like_holds(std::string_view text, std::string_view word);

// Whether the blocks statement takes `words` as plain substring tests, as the
// text index finds them: no NUL in a word, few enough words for one
// statement, and each word lower-cased all through (the index finds a word
// in lower-cased text). A search whose words it does not take goes the plain
// way.
bool like_statement_takes_words(const std::vector<std::string>& words);

}  // namespace search
