#include "search/text_index_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <memory>
#include <span>

#include "base/format.h"
#include "base/try.h"
#include "database/note_records.h"
#include "search/property_text.h"
#include "search/text_index_body_parts.h"
#include "search/text_index_word_places.h"
#include "text/lower_case.h"
#include "text/utf8.h"

namespace search {
namespace {

db::StorageResult<void> index_note(db::Connection& conn, const std::string& id) {
  OV_TRY(const auto old_rowid,
         conn.query_optional("SELECT rowid FROM search_text_notes WHERE document_id = ?1", {std::string_view(id)},
                             [](const db::Row& r) { return r.int64(0); }));
  if (old_rowid) {
    OV_CHECK(conn.run("DELETE FROM search_text WHERE rowid = ?1", {*old_rowid}));
    OV_CHECK(conn.run("DELETE FROM search_text_notes WHERE rowid = ?1", {*old_rowid}));
  }
  struct NoteRow {
    db::Document note;
    std::int64_t rowid = 0;
  };
  OV_TRY(const auto row,
         conn.query_optional(ov::format("SELECT {}, rowid FROM documents WHERE id = ?1", db::DOCUMENT_COLUMNS),
                             {std::string_view(id)}, [](const db::Row& r) -> db::StorageResult<NoteRow> {
                               NoteRow n;
                               OV_TRY(n.note, db::map_document_row(r));
                               OV_TRY(n.rowid, r.int64(13));
                               return n;
                             }));
  if (!row) return {};
  OV_TRY(const auto blocks, conn.query("SELECT content FROM blocks WHERE document_id = ?1 ORDER BY rowid",
                                       {std::string_view(id)}, [](const db::Row& r) { return r.text(0); }));
  const NoteIndexText text = note_index_text(row->note, blocks);
  const auto parts = [&]() -> db::Param {
    if (!text.body_parts) return nullptr;
    return db::Blob{
        std::span(reinterpret_cast<const unsigned char*>(text.body_parts->data()), text.body_parts->size())};
  };
  OV_CHECK(conn.run("INSERT INTO search_text_notes (document_id, note_rowid, body_parts) VALUES (?1, ?2, ?3)",
                    {std::string_view(id), row->rowid, parts()}));
  const std::int64_t rowid = conn.last_insert_rowid();
  return conn.run("INSERT INTO search_text (rowid, head, body) VALUES (?1, ?2, ?3)",
                  {rowid, std::string_view(text.head), std::string_view(text.body)});
}

// The words `search_text_counts` counts through one match, ready for walks.
struct CountsState {
  std::vector<WordWalker> words;
  bool overlapping = false;
};

CountsState* counts_state_of(const Fts5ExtensionApi* api, Fts5Context* fts, int arguments, sqlite3_value** values) {
  if (auto* kept = static_cast<CountsState*>(api->xGetAuxdata(fts, 0))) return kept;
  auto state = std::make_unique<CountsState>();
  if (arguments > 1) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[1]));
    const std::string_view encoded =
        text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(values[1]))) : "";
    for (const WordLayout& word : decode_layouts(encoded)) state->words.emplace_back(word);
  } else {
    // Without a layout, each phrase of the match is counted at every place.
    for (int phrase = 0; phrase < api->xPhraseCount(fts); ++phrase) {
      state->words.emplace_back(WordLayout{WordLayout::Kind::AnyOf, 0, {phrase}});
    }
    state->overlapping = true;
  }
  CountsState* kept = state.get();
  if (api->xSetAuxdata(fts, state.release(), [](void* p) { delete static_cast<CountsState*>(p); }) != SQLITE_OK) {
    return nullptr;  // xSetAuxdata freed it
  }
  return kept;
}

// Called for every row of a match: each word's places are walked in column
// order only until both counts reach `most` (a word in every note occurs
// dozens of times in each), and written as digits straight into the result.
// A word whose walk would read more places than a walk reads is answered
// `most` in both columns: at least what the note holds.
void append_phrase_counts(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int arguments,
                          sqlite3_value** values) {
  const int most = arguments > 0 ? sqlite3_value_int(values[0]) : std::numeric_limits<int>::max();
  CountsState* state = counts_state_of(api, fts, arguments, values);
  if (!state) {
    sqlite3_result_error_nomem(context);
    return;
  }
  std::string out;
  out.reserve(state->words.size() * 4);
  char digits[16];
  const auto append = [&](int count) {
    if (!out.empty()) out.push_back(',');
    const auto written = std::to_chars(digits, digits + sizeof digits, count);
    out.append(digits, written.ptr);
  };
  for (WordWalker& word : state->words) {
    int head = 0, body = 0;
    int rc = SQLITE_OK;
    const auto count = [&](int in, int) {
      if (in == 0 && head < most) ++head;
      if (in == 1 && ++body >= most) return true;  // the body comes after the head
      return in > 1;
    };
    // A word of one phrase, or any of several, is counted phrase by phrase:
    // every place of one is a place of the word, and the sum of their places
    // is at least its occurrences without overlaps. Each phrase's places in
    // the head are all counted (the head's count tells whether the head
    // holds the word), and the body's up to `most` in all.
    const auto walked = word.layout().kind == WordLayout::Kind::Sequence
                            ? word.walk(api, fts, state->overlapping, &rc, count)
                            : word.each_phrase_place(api, fts, &rc, count);
    if (walked == WordWalker::Walked::Failed) {
      sqlite3_result_error_code(context, rc);
      return;
    }
    if (walked == WordWalker::Walked::TooLong) head = body = most;
    body = std::min(body, most);
    append(head);
    append(body);
  }
  sqlite3_result_text(context, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

}  // namespace

db::StorageResult<PendingNotes> pending_notes(db::Connection& conn) {
  return conn.query_one(
      "SELECT count(*) FILTER (WHERE EXISTS (SELECT 1 FROM documents d WHERE d.id = p.document_id)), count(*) "
      "FROM search_text_pending p",
      {}, [](const db::Row& row) -> db::StorageResult<PendingNotes> {
        OV_TRY(const std::int64_t stored, row.int64(0));
        OV_TRY(const std::int64_t every, row.int64(1));
        return PendingNotes{static_cast<std::size_t>(stored), static_cast<std::size_t>(every - stored)};
      });
}

db::StorageResult<std::size_t> index_pending_notes(db::Connection& conn, std::size_t most, PendingScope scope,
                                                   const std::function<bool()>& enough) {
  OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
  OV_TRY(const auto ids,
         conn.query(scope == PendingScope::Every
                        ? "SELECT document_id FROM search_text_pending LIMIT ?1"
                        : "SELECT p.document_id FROM search_text_pending p "
                          "WHERE EXISTS (SELECT 1 FROM documents d WHERE d.id = p.document_id) LIMIT ?1",
                    {static_cast<std::int64_t>(most)}, [](const db::Row& r) { return r.text(0); }));
  std::size_t indexed = 0;
  for (const std::string& id : ids) {
    OV_CHECK(index_note(conn, id));
    OV_CHECK(conn.run("DELETE FROM search_text_pending WHERE document_id = ?1", {std::string_view(id)}));
    ++indexed;
    if (enough && enough()) break;
  }
  OV_CHECK(transaction.commit());
  return indexed;
}

NoteIndexText note_index_text(const db::Document& note, const std::vector<std::string>& blocks) {
  NoteIndexText text;
  const auto add = [](std::string& to, std::string_view piece) {
    if (!to.empty()) to.push_back('\n');
    to += piece;
  };
  add(text.head, text::lower_case(note.title));
  for (const std::string& tag : note.tags) add(text.head, text::lower_case(tag));
  add(text.head, lowered_property_text(note.properties));
  // The body's texts, each with its part recorded at the character it
  // begins with.
  BodyPartsWriter parts;
  std::size_t characters = 0;
  const auto add_to_body = [&](std::string_view raw) {
    const std::string lowered = text::lower_case(raw);
    if (!text.body.empty()) {
      text.body.push_back('\n');
      ++characters;
    }
    characters += parts.add(raw, lowered, characters);
    text.body += lowered;
  };
  add_to_body(note.content);
  for (const std::string& block : blocks) add_to_body(block);
  text.body_parts = parts.encoded();
  // The tokenizer ends a text at its first NUL; no word it looks up holds
  // one (nor a line feed), so a line feed in its place changes no match.
  std::ranges::replace(text.head, '\0', '\n');
  std::ranges::replace(text.body, '\0', '\n');
  // A line feed after each column's last text: every place of a word of two
  // characters then begins a trigram, one of those that begin with it.
  text.head.push_back('\n');
  text.body.push_back('\n');
  return text;
}

bool index_can_look_up(std::string_view word) {
  if (word.find('\n') != std::string_view::npos || word.find('\0') != std::string_view::npos) return false;
  return text::count_scalars(word) >= 2;
}

std::vector<std::size_t> indexable_words(const SearchQuery& query) {
  std::vector<std::size_t> words;
  for (std::size_t i = 0; i < query.words.size(); ++i) {
    if (index_can_look_up(query.words[i])) words.push_back(i);
  }
  return words;
}

namespace {

// Every trigram of the index that begins with the two characters of `word`;
// none past `kMostPhrasesOfAWord`.
db::StorageResult<std::optional<std::vector<std::string>>> trigrams_beginning(db::Connection& conn,
                                                                              std::string_view word) {
  using Phrases = std::optional<std::vector<std::string>>;
  // The trigrams from the word up to the first text after all that begin
  // with it: the word with its last byte one higher (a last byte of UTF-8
  // is below 0xC0, so it stays a byte).
  std::string after(word);
  after.back() = static_cast<char>(static_cast<unsigned char>(after.back()) + 1);
  std::vector<std::string> phrases;
  bool too_many = false;
  OV_CHECK(conn.each_row("SELECT term FROM temp.search_text_terms WHERE term >= ?1 AND term < ?2 LIMIT ?3",
                         {word, std::string_view(after), static_cast<std::int64_t>(kMostPhrasesOfAWord + 1)},
                         [&](const db::Row& row) -> db::StorageResult<void> {
                           OV_TRY(std::string term, row.text(0));
                           if (phrases.size() == kMostPhrasesOfAWord) {
                             too_many = true;
                           } else {
                             phrases.push_back(std::move(term));
                           }
                           return {};
                         }));
  return too_many ? Phrases() : Phrases(std::move(phrases));
}

}  // namespace

db::StorageResult<std::optional<WordLookup>> index_lookup(db::Connection& conn, std::string_view word) {
  using Lookup = std::optional<WordLookup>;
  if (text::count_scalars(word) > 2) return Lookup(sequence_lookup(word));
  OV_TRY(auto trigrams, trigrams_beginning(conn, word));
  if (!trigrams) return Lookup();
  WordLookup lookup;
  lookup.kind = WordLookup::Kind::AnyOf;
  lookup.phrases = std::move(*trigrams);
  lookup.chars = 2;
  return Lookup(std::move(lookup));
}

db::StorageResult<std::optional<std::vector<std::string>>> excluded_phrases(db::Connection& conn,
                                                                            std::string_view word) {
  using Phrases = std::optional<std::vector<std::string>>;
  if (!index_can_look_up(word)) return Phrases();
  if (text::count_scalars(word) == 2) return trigrams_beginning(conn, word);
  WordLookup lookup = sequence_lookup(word);
  if (lookup.kind != WordLookup::Kind::Phrase || lookup.pattern.size() > kMostTrigramsOfAnExcludedPhrase) {
    return Phrases();
  }
  return Phrases(std::move(lookup.phrases));
}

namespace {

void append_phrase(std::string& expression, std::string_view phrase) {
  expression.push_back('"');
  for (const char c : phrase) {
    if (c == '"') expression.push_back('"');
    expression.push_back(c);
  }
  expression.push_back('"');
}

void append_joined(std::string& expression, std::span<const std::string> phrases, std::string_view joint) {
  expression.push_back('(');
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    if (i > 0) expression += joint;
    append_phrase(expression, phrases[i]);
  }
  expression.push_back(')');
}

}  // namespace

std::string match_expression(std::span<const WordLookup> required,
                             std::span<const std::vector<std::string>> excluded_from_head, bool places_of_excluded) {
  std::string expression;
  for (const WordLookup& word : required) {
    if (!expression.empty()) expression += " AND ";
    append_joined(expression, word.phrases, word.kind == WordLookup::Kind::Sequence ? " AND " : " OR ");
  }
  // Any excluded phrase or a trigram every row the required words match
  // holds (one of a word's sequence, or a phrase's first, else those of the
  // word of two characters with the fewest): true of every such row, and it gives the
  // excluded phrases' places in each.
  if (places_of_excluded && !required.empty()) {
    std::vector<std::string> any;
    const auto sequence = std::ranges::find(required, WordLookup::Kind::Sequence, &WordLookup::kind);
    const auto phrase = std::ranges::find(required, WordLookup::Kind::Phrase, &WordLookup::kind);
    if (sequence != required.end() && !sequence->phrases.empty()) {
      any.push_back(sequence->phrases.front());
    } else if (phrase != required.end()) {
      // A word's first three characters are one trigram wherever it is.
      any.emplace_back(text::take_scalars(phrase->phrases.front(), 3));
    } else {
      any = std::ranges::min_element(required, {}, [](const WordLookup& w) { return w.phrases.size(); })->phrases;
    }
    expression += " AND (";
    for (const std::vector<std::string>& phrases : excluded_from_head) {
      for (const std::string& phrase : phrases) {
        append_phrase(expression, phrase);
        expression += " OR ";
      }
    }
    append_joined(expression, any, " OR ");
    expression.push_back(')');
  }
  for (const std::vector<std::string>& phrases : excluded_from_head) {
    if (phrases.empty()) continue;
    expression += " NOT head : ";
    append_joined(expression, phrases, " OR ");
  }
  return expression;
}

db::StorageResult<void> register_text_index_lookups(db::Connection& conn) {
  fts5_api* api = nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(conn.handle(), "SELECT fts5(?1)", -1, &stmt, nullptr) != SQLITE_OK) {
    return std::unexpected(conn.last_error());
  }
  sqlite3_bind_pointer(stmt, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
  sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  if (!api) return db::storage_failure("The full-text engine is not available");
  if (api->xCreateFunction(api, "search_text_counts", nullptr, &append_phrase_counts, nullptr) != SQLITE_OK ||
      api->xCreateFunction(api, "search_text_body_holds", nullptr, &answer_body_holds, nullptr) != SQLITE_OK) {
    return std::unexpected(conn.last_error());
  }
  return conn.execute_batch(
      "CREATE VIRTUAL TABLE IF NOT EXISTS temp.search_text_terms USING fts5vocab(main, search_text, row)");
}

}  // namespace search
