// The vault-health report: counters over the live notes and the lists of
// broken wiki links, orphans, empty notes and shared titles. The text of each
// note is scanned for "[[target]]" and resolved against titles and aliases by
// rules of the report's own (full Unicode lower-casing, a title before any
// alias, the first note read keeping a shared key), then the `links` rows are
// added. Trashed notes take no part.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/database.h"
#include "insights/position_index.h"

namespace insights {

struct HealthNote {
  std::string id;
  std::string title;
  std::vector<std::string> aliases;
  std::string updated_at;
};

struct DuplicateTitleGroup {
  std::string title;  // the stored title of the group's first note by id
  std::vector<HealthNote> notes;
};

struct BrokenLink {
  std::string source_id;
  std::string source_title;
  std::string target;  // as written, cut at "|" and "#", trimmed
  std::uint64_t occurrences = 0;
};

struct HealthStats {
  std::uint64_t notes = 0;
  std::uint64_t words = 0;
  std::uint64_t links = 0;  // distinct ordered pairs of different live notes
  std::uint64_t broken_links = 0;
  std::uint64_t orphans = 0;
  std::uint64_t empty = 0;
  std::uint64_t duplicates = 0;
  std::uint64_t tags = 0;
};

struct VaultHealthReport {
  HealthStats stats;
  std::vector<BrokenLink> broken;
  std::vector<HealthNote> orphans;
  std::vector<HealthNote> empty;
  std::vector<DuplicateTitleGroup> duplicates;
};

void write_json(std::string& out, const HealthNote& note);
void write_json(std::string& out, const DuplicateTitleGroup& group);
void write_json(std::string& out, const BrokenLink& link);
void write_json(std::string& out, const HealthStats& stats);
void write_json(std::string& out, const VaultHealthReport& report);

// One live note as the report reads it.
struct VaultNote {
  std::string id;
  std::string title;
  std::vector<std::string> aliases;
  std::vector<std::string> tags;
  std::string text;  // the blocks' contents in order, joined by line feeds
  std::string updated_at;
};

// Builds the report from every note first (in input order; its `text` is not
// read), then the blocks' contents, then the link rows. The blocks may come in
// any order, so they can be read as the table holds them and none kept: a
// note's text is its blocks' contents in position order joined by line feeds,
// and only a note where a "[[" is left open in some block has targets that
// depend on that order. Such notes are named by `notes_to_reread`, and their
// blocks are given again, in order, to `add_ordered_block`. Each target is
// resolved soon after it is found (every title and alias is known by then),
// the lookups in the order the targets came, and what the blocks of a note to
// read again gave is dropped when it is named.
class VaultHealthBuilder {
 public:
  void add_note(VaultNote note);
  // A block's content of the note added `index`-th (0 first); a whole text
  // counts as one block. The content comes as bytes not yet checked: when
  // they are not UTF-8 nothing is added and the answer is false.
  bool add_block(std::size_t index, std::string_view bytes);
  // Before any link row: the notes to read again, whose targets found so far
  // are dropped.
  std::vector<std::string> notes_to_reread();
  // The blocks of each such note again, one note after the other, each in
  // position order; their targets are the note's.
  void add_ordered_block(std::size_t index, std::string_view content);
  void add_link(std::string_view source, std::string_view target);
  // The same for a source found already: the note added `from`-th.
  void add_link_from(std::size_t from, std::string_view target);
  VaultHealthReport finish();

  // The input position of the live note with this id; `likely`, when it is
  // that note's, is answered without a lookup.
  std::optional<std::size_t> find(std::string_view id) const;
  std::optional<std::size_t> find(std::string_view id, std::size_t likely) const;
  // Makes what `find` reads now, so that until the next `add_note` it only
  // reads: one thread may then find notes while another adds blocks or link
  // rows from found sources (and nothing else happens at once).
  void prepare_finds() const;

 private:
  // Titles and aliases resolve only once every note is known.
  void prepare_keys();
  // Begins resolving a target of the note `index`; the lookups of targets
  // and of link rows end a few behind, in the order they began, so that
  // several wait on memory at once.
  void resolve(std::size_t index, std::string_view target);
  struct Lookup {
    bool by_id = false;  // a link row's target id, or else a wiki-link target's key
    std::uint32_t from = 0;
    std::string key;
    std::string target;  // as written, for a wiki-link target
    std::uint64_t hash = 0;
  };
  static constexpr std::size_t kLookupsAhead = 16;
  // The place for the next lookup, once the one that held it has ended.
  Lookup& next_lookup();
  void end_lookup(const Lookup& lookup);
  // Ends every lookup begun.
  void end_lookups();
  // Resolves the targets of `text` from `from` for the note; the text after an
  // opener that no closer follows, if any.
  std::optional<std::string_view> scan(std::size_t index, std::string_view text, std::size_t from);

  std::vector<HealthNote> notes_;
  // The tags as written (trimmed, without leading "#"), their keys, and how
  // many keys.
  PositionIndex tag_names_;
  PositionIndex tag_keys_;
  std::uint64_t tags_ = 0;
  std::vector<bool> has_text_;
  std::vector<bool> needs_order_;
  // Positions by id, made when first asked after a note was added; by title
  // key (its note's, the first note of a key kept); by alias key.
  mutable PositionIndex ids_;
  mutable bool ids_ready_ = false;
  PositionIndex titles_;
  PositionIndex aliases_;
  bool keys_ready_ = false;
  // The source of the link row before, and its position.
  std::optional<std::pair<std::string, std::optional<std::size_t>>> last_source_;
  // Source index << 32 | target index, repeats included (`finish` counts each once).
  std::vector<std::uint64_t> pairs_;
  // The first note of each title key held by others too, and those others.
  std::unordered_map<std::size_t, std::vector<std::size_t>> title_groups_;
  std::unordered_map<std::size_t, std::unordered_map<std::string, std::uint64_t>> broken_;
  std::uint64_t words_ = 0;
  std::vector<Lookup> lookups_;    // a ring of `kLookupsAhead`
  std::size_t lookups_begun_ = 0;  // since they last all ended
  // The note whose ordered blocks are being read, whether its text has begun,
  // and the text after its "[[" that no "]]" has closed yet.
  std::optional<std::size_t> reading_;
  bool started_ = false;
  std::optional<std::string> open_;
};

// For tests: the report of notes in input order and link rows, all in memory.
VaultHealthReport compute_vault_health(std::vector<VaultNote> notes,
                                       const std::vector<std::pair<std::string, std::string>>& links);

// Reads the live notes (table order), their block texts and the link rows
// under one hold of the lock and answers the report.
db::StorageResult<VaultHealthReport> load_vault_health(db::Database& database);

}  // namespace insights
