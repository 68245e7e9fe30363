// The search's text index on disk, in the notes' own file: every note's
// searched texts, each lower-cased exactly as the scoring lower-cases it and
// joined by line feeds in two columns (title, tags and property text; content
// and blocks), each ending in a line feed, in an FTS5 table with the trigram tokenizer (case-sensitive, since
// the text is lower-cased already). A word the scoring can find in a note is
// then a run of the note's indexed text, so the table names every note that
// may hold it; the search checks each such note exactly (text_index_search.h).
//
// The lower-casing is the system's own, which SQL cannot do, so triggers on
// `documents` and `blocks` do not write the index: they put the id of every
// note written (by any connection) on a list of notes to index again, and
// `bring_up_to_date` indexes the listed notes before a search uses the table.
// A file that had notes before it had the index lists all of them once, and
// so does one whose index holds its texts in an older form.
//
// Tables: `search_text` (the FTS5 table; its rowid is the note's rowid in
// `search_text_notes`), `search_text_notes` (note id and rowid in
// `documents` per indexed note, and where the texts of its body lie in the
// body column; a note whose rowid changes is listed),
// `search_text_pending` (ids of notes to index again) and `search_text_form`
// (the form of the indexed texts). The tables and triggers are the schema's
// (`db::ensure_text_index_tables`, database/core/schema.h), made when the
// index is first used.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/core/connection.h"
#include "database/note_records.h"
#include "search/search_query.h"
#include "search/text_index_word_places.h"

namespace search {

// How many listed notes wait to be indexed again: those still stored, which
// the index must take in before it answers a search, and those deleted since
// (emptying the trash lists thousands). A deleted note's rows left in the
// index only make it a candidate whose record is not found, and the search
// drops it: they are taken out when there is time, and the index answers
// meanwhile.
struct PendingNotes {
  std::size_t stored = 0;
  std::size_t deleted = 0;
};
db::StorageResult<PendingNotes> pending_notes(db::Connection& conn);

// Which listed notes `index_pending_notes` takes.
enum class PendingScope { Every, StoredOnly };

// Indexes again up to `most` listed notes in one write transaction (begun
// at once, so a writer elsewhere is waited for, not failed); answers how many
// it took. `enough`, asked after each note, ends the transaction there when
// it answers true. The caller is outside any transaction.
db::StorageResult<std::size_t> index_pending_notes(db::Connection& conn, std::size_t most,
                                                   PendingScope scope = PendingScope::Every,
                                                   const std::function<bool()>& enough = {});

// The texts a note is indexed by: its lower-cased texts joined by line feeds,
// the title, tags and property text in `head`, the content and blocks in
// `body`, each ending in a line feed.
struct NoteIndexText {
  std::string head;
  std::string body;
  // Where the body's texts lie in it (text_index_body_parts.h); none when
  // they cannot be told.
  std::optional<std::string> body_parts;
};
NoteIndexText note_index_text(const db::Document& note, const std::vector<std::string>& blocks);

// Whether the table can look `word` up: two characters or more (three are
// a trigram; two begin trigrams, since every column ends in a line feed),
// no line feed (a word with one may span two blocks of a body that are not
// neighbours in the index) and no NUL (which the index holds as a line feed).
bool index_can_look_up(std::string_view word);
// The query's words the table can look up, by place in `query.words`.
std::vector<std::size_t> indexable_words(const SearchQuery& query);

// A word of two characters begins more trigrams the more kinds of text
// follow it; past this many it is not looked up.
inline constexpr std::size_t kMostPhrasesOfAWord = 512;
// How the table looks up a word it can look up (text_index_word_places.h):
// for three characters or more, as one phrase when its trigrams are few and
// none repeats, else by its distinct trigrams; for two, by every trigram of
// the index that begins with them (none: no note holds the word), or not at
// all past `kMostPhrasesOfAWord`.
db::StorageResult<std::optional<WordLookup>> index_lookup(db::Connection& conn, std::string_view word);

// A word to exclude is looked up as one phrase of at most this many
// trigrams, none repeated: the table then matches it exactly and at a cost
// the search fixes. Any other is tested on the notes themselves.
inline constexpr std::size_t kMostTrigramsOfAnExcludedPhrase = 16;
// The phrases that find every place of a word to exclude, any one of them:
// the word itself, or for two characters every trigram that begins with them.
// None when the table does not look it up.
db::StorageResult<std::optional<std::vector<std::string>>> excluded_phrases(db::Connection& conn,
                                                                            std::string_view word);

// The FTS5 query of the notes that hold each `required` word's phrase, or
// every one of its distinct trigrams (any one of them for a word of two
// characters), and whose
// head holds none of the phrases of `excluded_from_head`. Each phrase quoted,
// the required words' in the order given (their numbers in the match, as
// `layout_of` names them). With `places_of_excluded`, the excluded phrases
// come again right after the required ones, in a part every matching row
// meets, so that their places in a row can be read
// (`search_text_body_holds`); further phrases follow them.
std::string match_expression(std::span<const WordLookup> required,
                             std::span<const std::vector<std::string>> excluded_from_head,
                             bool places_of_excluded = false);

// Registers `search_text_counts(search_text, most, layout)` on the
// connection: for a row of a match, the number of places each word of the
// layout (`encode_layouts`) occurs in the note's `head` and in its `body`,
// from the left without overlaps, each counted up to `most`, word by word, as
// a text of numbers separated by commas (without a layout, each phrase's
// places, every one); and `search_text_body_holds`
// (text_index_body_parts.h). And makes the connection's table
// of the index's trigrams, `temp.search_text_terms`, that the lookups of
// words of two characters read.
db::StorageResult<void> register_text_index_lookups(db::Connection& conn);

}  // namespace search
