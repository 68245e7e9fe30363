/*
 * Answers a query from the in-memory index and takes the texts it returns from the database.
 * `search_vault` has `score_candidates` narrow the vault by trigrams, filter and score the notes
 * and keep the best; `hits_as_stored` then reads those few rows again and builds the hits in the
 * same order. One `BodyBlocks` serves both steps, so a hit's body is made of the blocks that were
 * scored. The vault must match the database on `conn`; a missing note or a differing block count
 * is returned as a failure.
 */
#include "search/vault_search.h"

#include <algorithm>
#include <ranges>
#include <unordered_map>

#include "base/format.h"
#include "base/try.h"
#include "database/core/json_columns.h"
#include "search/search_ranking.h"
#include "search/search_scoring.h"
#include "text/case.h"

namespace search {
namespace {

// The trigrams every hit must hold: those of all the words.
std::vector<Trigram> query_trigrams(const SearchQuery& query) {
  std::vector<Trigram> trigrams;
  for (const std::string& word : query.words) {
    const std::vector<Trigram> of_word = word_trigrams(word);
    trigrams.insert(trigrams.end(), of_word.begin(), of_word.end());
  }
  // Words can share trigrams, as "note" and "notes" share "not" and "ote"; `unique` drops only
  // neighbours, hence the sort.
  std::ranges::sort(trigrams);
  trigrams.erase(std::ranges::unique(trigrams).begin(), trigrams.end());
  return trigrams;
}

// A count of 3 gives "?1, ?2, ?3", numbered from 1 as SQLite binds them.
std::string placeholders(std::size_t count) {
  std::string list;
  for (std::size_t i = 1; i <= count; ++i) list += ov::format("{}?{}", i > 1 ? ", " : "", i);
  return list;
}

// Which blocks make a note's body: those whose LIKE form holds a word.
class BodyBlocks {
 public:
  // Only ASCII letters are lowered, since SQLite's LIKE by default ignores case for those alone.
  // It is done once per query, not once per block.
  explicit BodyBlocks(const SearchQuery& query) {
    for (const std::string& word : query.words) like_words_.push_back(text::ascii_lower(word));
  }
  // One word is enough for a block to count; whether the note holds them all is left to the
  // scoring.
  bool operator()(const IndexedNote& note, std::size_t block) const {
    return std::ranges::any_of(like_words_,
                               [&](const std::string& word) { return note.block_like_holds(block, word); });
  }
  bool any(const IndexedNote& note) const {
    return std::ranges::any_of(std::views::iota(std::size_t{0}, note.block_count()),
                               [&](std::size_t b) { return (*this)(note, b); });
  }

 private:
  std::vector<std::string> like_words_;
};

// `ScoredNote::note` is a position in `places`, which in turn gives the note's place in the vault.
// `notes` can therefore be reordered and cut while `places` stays as it was filled.
struct Scored {
  std::vector<ScoredNote> notes;       // the best, in hit order
  std::vector<std::uint32_t> places;   // by `ScoredNote::note`
};

// The candidate notes tested and scored as the plain search does it.
Scored score_candidates(const IndexedVault& vault, const SearchQuery& query, const FolderPaths& folder_paths,
                        const BodyBlocks& body_blocks) {
  const json::Value no_properties = json::Object{};
  Scored scored;
  std::vector<std::string_view> tags;
  std::vector<std::string_view> body;
  // Trigrams only narrow the choice: a candidate may hold every trigram and still lack a word, so
  // each one is tested in full below.
  for (const std::uint32_t place : vault.candidates(query_trigrams(query))) {
    const IndexedNote& note = vault.note(place);
    if (!note.live()) continue;
    // The filters need only flags and a folder id, so a note they refuse costs no gathering of
    // blocks and tags.
    if (!matches_search_filters(NoteFlags{note.is_favorite(), note.is_daily(), vault.folder_id(note.folder())},
                                query, folder_paths)) {
      continue;
    }
    body.clear();
    for (std::size_t b = 0; b < note.block_count(); ++b) {
      if (body_blocks(note, b)) body.push_back(note.block(b));
    }
    // When no block holds a word, the note's own content stands in as the body; `hits_as_stored`
    // makes the same choice.
    if (body.empty()) body.push_back(note.content());
    tags.clear();
    for (std::size_t t = 0; t < note.tag_count(); ++t) tags.push_back(note.tag(t));
    // The properties matter only to property filters: read from their text
    // as the note's record reads them.
    json::Value properties;
    if (!query.properties.empty() && !note.properties().empty()) {
      properties = db::json_value_or(note.properties(), json::Object{});
    }
    const auto score = score_lowered_candidate(
        query, LoweredNote{note.title(), tags, note.property_text(), NoteBody(body),
                           note.properties().empty() ? no_properties : properties});
    if (!score) continue;
    // The size is read before the push below, so the first match gets 0 and finds its place at
    // `places[0]`. The two lines must stay in this order.
    scored.notes.push_back(ScoredNote{*score, note.updated_at(), scored.places.size()});
    scored.places.push_back(place);
  }
  keep_best_hits(scored.notes);
  return scored;
}

// The hits with the notes and bodies as stored, read again in two
// statements (the index is current, so they hold the texts it was made from).
db::StorageResult<std::vector<SearchHit>> hits_as_stored(db::Connection& conn, const IndexedVault& vault,
                                                         const SearchQuery& query, const Scored& scored,
                                                         const BodyBlocks& body_blocks) {
  const auto indexed = [&](const ScoredNote& s) -> const IndexedNote& { return vault.note(scored.places[s.note]); };
  db::Params rowids;
  for (const ScoredNote& s : scored.notes) rowids.emplace_back(indexed(s).rowid());
  OV_TRY(auto rows, conn.query(ov::format("SELECT {}, rowid FROM documents WHERE rowid IN ({})", db::DOCUMENT_COLUMNS,
                                          placeholders(rowids.size())),
                               rowids, [](const db::Row& row) -> db::StorageResult<std::pair<std::int64_t, db::Document>> {
                                 OV_TRY(auto note, db::map_document_row(row));
                                 // The note's columns fill 0 to 12. Here the rowid follows
                                 // directly, without the second properties column that the index
                                 // reading asks for.
                                 OV_TRY(const std::int64_t rowid, row.int64(13));
                                 return std::pair{rowid, std::move(note)};
                               }));
  // An IN list sets no order for its rows, so they are looked up by rowid and the hits are built
  // by walking `scored.notes`.
  std::unordered_map<std::int64_t, db::Document> notes;
  for (auto& [rowid, note] : rows) notes.emplace(rowid, std::move(note));

  std::vector<std::string> with_blocks;  // ids of the notes whose body is made of blocks
  for (const ScoredNote& s : scored.notes) {
    const auto found = notes.find(indexed(s).rowid());
    if (found == notes.end()) return db::storage_failure("The search index does not match the notes");
    // The index is asked, not the stored text, so that the choice between blocks and content is
    // the one the score was based on.
    if (body_blocks.any(indexed(s))) with_blocks.push_back(found->second.id);
  }
  std::unordered_map<std::string, std::vector<std::string>> blocks;  // in rowid order
  if (!with_blocks.empty()) {
    const db::Params ids(with_blocks.begin(), with_blocks.end());
    // Fetches all blocks of these notes, not just the matching ones, because a block is found by
    // its position within the note.
    OV_TRY(auto block_rows,
           conn.query(ov::format("SELECT document_id, content FROM blocks WHERE document_id IN ({}) ORDER BY rowid",
                                 placeholders(ids.size())),
                      ids, [](const db::Row& row) -> db::StorageResult<std::pair<std::string, std::string>> {
                        OV_TRY(std::string id, row.text(0));
                        OV_TRY(std::string content, row.text(1));
                        return std::pair{std::move(id), std::move(content)};
                      }));
    for (auto& [id, content] : block_rows) blocks[id].push_back(std::move(content));
  }

  std::vector<SearchHit> hits;
  hits.reserve(scored.notes.size());
  for (const ScoredNote& s : scored.notes) {
    const IndexedNote& note = indexed(s);
    const db::Document& stored_note = notes.at(note.rowid());
    const auto stored_blocks = blocks.find(stored_note.id);
    // Notes left out of `with_blocks` have no entry here and show their stored content.
    if (stored_blocks == blocks.end()) {
      hits.push_back(make_search_hit(stored_note, s.score, stored_note.content, query.words));
      continue;
    }
    // Position `b` must mean the same block in the index and in the store; with differing counts
    // the loop below could pair wrong texts or run past the end.
    if (stored_blocks->second.size() != note.block_count()) {
      return db::storage_failure("The search index does not match the notes");
    }
    std::string body;
    bool first = true;
    for (std::size_t b = 0; b < note.block_count(); ++b) {
      // If blocks 1 and 3 of four hold a word, the body is those two with one line break between
      // them.
      if (!body_blocks(note, b)) continue;
      if (!first) body.push_back('\n');
      body += stored_blocks->second[b];
      first = false;
    }
    hits.push_back(make_search_hit(stored_note, s.score, body, query.words));
  }
  return hits;
}

}  // namespace

db::StorageResult<std::vector<SearchHit>> search_vault(db::Connection& conn, const IndexedVault& vault,
                                                       const SearchQuery& query) {
  // The folder paths are loaded only for a query that names a folder.
  OV_TRY(const FolderPaths folder_paths, query.folder ? load_folder_paths(conn) : FolderPaths{});
  const BodyBlocks body_blocks(query);
  const Scored scored = score_candidates(vault, query, folder_paths, body_blocks);
  // Returned before `hits_as_stored`, which would otherwise query an empty list of rowids.
  if (scored.notes.empty()) return std::vector<SearchHit>{};
  return hits_as_stored(conn, vault, query, scored, body_blocks);
}

}  // namespace search
