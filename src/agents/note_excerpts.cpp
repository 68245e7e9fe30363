/*
 * Finds passages of the user's notes that bear on a message. message_keywords splits the message
 * into lower-cased words and pick_keywords filters them; find_agent_note_excerpts then searches
 * for the words in the order they appeared and takes text from the first notes found, until it has
 * two. Failures along the way are passed over, so an empty result can mean no match or a failed
 * read.
 */
#include "agents/note_excerpts.h"

#include <algorithm>
#include <array>

#include "search/document_search.h"
#include "text/char_class.h"
#include "text/ellipsis.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace agents {
namespace {

constexpr std::size_t kMinKeywordBytes = 4;
constexpr std::size_t kMaxKeywords = 4;
constexpr std::size_t kNotesPerKeyword = 2;
constexpr std::size_t kMaxExcerpts = 2;
constexpr std::size_t kExcerptChars = 1200;

// The size is written out: a longer list does not compile until it is raised, and a shorter one
// leaves empty entries. Entries have to be in lower case, as they are compared exactly.
constexpr std::array<std::string_view, 61> kStopWords = {
    "about", "after",   "again", "also",  "because", "been",  "before", "being", "could",  "does",  "doing",
    "down",  "each",    "from",  "have",  "having",  "here",  "into",   "just",  "like",   "make",  "many",
    "more",  "most",    "much",  "must",  "only",    "other", "over",   "same",  "should", "some",  "such",
    "than",  "that",    "their", "them",  "then",    "there", "these",  "they",  "thing",  "think", "this",
    "those", "through", "under", "until", "very",    "want",  "were",   "what",  "when",   "where", "which",
    "while", "with",    "would", "your",  "yours",   "you"};

bool is_word_char(char32_t c) { return c == U'_' || c == U'-' || text::is_alphanumeric(c); }

// The blocks' texts but dividers, one line feed between, trimmed.
std::string excerpt_text(const std::vector<db::Block>& blocks) {
  std::string joined;
  bool first = true;
  for (const db::Block& block : blocks) {
    if (block.block_type == "divider") continue;
    if (!first) joined += '\n';
    // An empty block between two others leaves a blank line in the middle, while those at the ends
    // go with the trim.
    joined += block.content;
    first = false;
  }
  return std::string(text::trim(joined));
}

}  // namespace

// Expects a word already in lower case, as message_keywords passes it. Length is in bytes, so
// "été" with 5 passes and "cat" does not.
void pick_keywords(std::vector<std::string>& keywords, std::string_view word) {
  if (word.size() < kMinKeywordBytes) return;
  if (std::ranges::find(kStopWords, word) != kStopWords.end()) return;
  if (std::ranges::find(keywords, word) != keywords.end()) return;
  keywords.emplace_back(word);
}

std::vector<std::string> message_keywords(std::string_view message) {
  std::vector<std::string> keywords;
  std::string word;
  // Goes one step past the last byte so that a word ending the message is still picked.
  // next_scalar moves i forward; at the end it is not called, and the break below ends the loop.
  for (std::size_t i = 0; i <= message.size();) {
    const std::size_t start = i;
    const bool in_word = i < message.size() && is_word_char(text::next_scalar(message, i));
    if (in_word) {
      for (std::size_t b = start; b < i; ++b) {
        const char c = message[b];
        // Bytes of longer UTF-8 characters lie outside A to Z and pass unchanged: "ÉTÉ" becomes
        // "ÉtÉ".
        word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      }
      continue;
    }
    if (!word.empty()) pick_keywords(keywords, word);
    word.clear();
    if (i == message.size()) break;
  }
  return keywords;
}

std::vector<AgentNoteExcerpt> find_agent_note_excerpts(db::Database& database, std::string_view message) {
  std::vector<AgentNoteExcerpt> excerpts;
  std::vector<std::string> keywords = message_keywords(text::trim(message));
  // The first four are final: if they find nothing, a fifth is not tried.
  if (keywords.size() > kMaxKeywords) keywords.resize(kMaxKeywords);
  for (const std::string& keyword : keywords) {
    if (excerpts.size() >= kMaxExcerpts) break;
    auto found = search::search_documents(database, keyword);
    if (!found) continue;
    const std::size_t looked_at = std::min(found->size(), kNotesPerKeyword);
    for (std::size_t n = 0; n < looked_at; ++n) {
      const db::Document& note = (*found)[n];
      if (excerpts.size() >= kMaxExcerpts) return excerpts;
      // With a limit of two, one earlier title is enough to compare; a higher kMaxExcerpts would
      // need a check against the others as well.
      if (excerpts.size() == 1 && note.title == excerpts.front().title) continue;
      auto blocks = database.load_blocks(note.id);
      if (!blocks) continue;
      std::string body = excerpt_text(*blocks);
      if (body.empty()) continue;
      excerpts.push_back({text::is_blank(note.title) ? std::string("Untitled") : note.title,
                          text::truncate_chars(body, kExcerptChars)});
    }
  }
  return excerpts;
}

}  // namespace agents
