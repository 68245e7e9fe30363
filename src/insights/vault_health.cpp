/*
 * Builds a health report over a set of notes: counts, broken wiki links, orphans, empty notes and
 * shared titles. Notes are added first, then their blocks; notes whose targets depend on block
 * order are read again in order, then the link rows come, and `finish` puts the report together.
 * Text targets and link rows share one ring of pending lookups, whose results land in `pairs_` as
 * note positions or in `broken_`.
 */
#include "insights/vault_health.h"

#include <algorithm>

#include "insights/text_facts.h"
#include "json/list_writer.h"
#include "json/writer.h"
#include "text/lower_case.h"
#include "text/whitespace.h"

namespace insights {
namespace {

std::string key_of(std::string_view name) { return text::lower_case(text::trim(name)); }

// The target of a wiki link's inner text: cut at "|", then at "#", trimmed.
std::string_view target_of(std::string_view inner) {
  // Without a "|" or "#" the search gives npos and `substr` keeps the whole text. "Plan#Goals|see"
  // becomes "Plan"; "#Goals" becomes empty, which the callers pass over.
  inner = inner.substr(0, inner.find('|'));
  inner = inner.substr(0, inner.find('#'));
  return text::trim(inner);
}

}  // namespace

void write_json(std::string& out, const HealthNote& note) {
  json::ObjectWriter(out)
      .field("id", note.id)
      .field("title", note.title)
      .field("aliases", note.aliases)
      .field("updated_at", note.updated_at)
      .end();
}

void write_json(std::string& out, const DuplicateTitleGroup& group) {
  json::ObjectWriter w(out);
  w.field("title", group.title);
  json::write_json_list(w.key("notes"), group.notes);
  w.end();
}

void write_json(std::string& out, const BrokenLink& link) {
  json::ObjectWriter(out)
      .field("source_id", link.source_id)
      .field("source_title", link.source_title)
      .field("target", link.target)
      .field("occurrences", link.occurrences)
      .end();
}

void write_json(std::string& out, const HealthStats& stats) {
  json::ObjectWriter(out)
      .field("notes", stats.notes)
      .field("words", stats.words)
      .field("links", stats.links)
      .field("broken_links", stats.broken_links)
      .field("orphans", stats.orphans)
      .field("empty", stats.empty)
      .field("duplicates", stats.duplicates)
      .field("tags", stats.tags)
      .end();
}

void write_json(std::string& out, const VaultHealthReport& report) {
  json::ObjectWriter w(out);
  write_json(w.key("stats"), report.stats);
  json::write_json_list(w.key("broken"), report.broken);
  json::write_json_list(w.key("orphans"), report.orphans);
  json::write_json_list(w.key("empty"), report.empty);
  json::write_json_list(w.key("duplicates"), report.duplicates);
  w.end();
}

// Every note must be added before the first `add_block`: `prepare_keys` fills its tables once, so
// a title or alias that came later would not be found. The note's position in `notes_` is the
// index that the other calls take.
void VaultHealthBuilder::add_note(VaultNote note) {
  // Lookups still under way end against the notes they were begun among.
  end_lookups();
  ids_.clear();  // made again when next asked
  ids_ready_ = false;
  // Most tags are written alike in many notes: each way of writing one is
  // lower-cased once.
  for (const std::string& tag : note.tags) {
    std::string_view name = text::trim(tag);
    while (name.starts_with('#')) name.remove_prefix(1);
    // "#Work" is new to both sets and counts; "work" is a new way of writing but a known key, so
    // it does not; a second "#Work" stops at the first set.
    if (name.empty() || tag_names_.insert(name, 0)) continue;
    if (!tag_keys_.insert(text::lower_case(name), 0)) ++tags_;
  }
  has_text_.push_back(false);
  needs_order_.push_back(false);
  notes_.push_back({std::move(note.id), std::move(note.title), std::move(note.aliases), std::move(note.updated_at)});
}

// Fills the id index at the first search after a note was added. Positions are held in 32 bits, so
// that two of them fit one pair.
void VaultHealthBuilder::prepare_finds() const {
  if (ids_ready_) return;
  ids_ready_ = true;
  std::size_t bytes = 0;
  for (const HealthNote& note : notes_) bytes += note.id.size();
  ids_.reserve(notes_.size(), bytes);
  for (std::size_t i = 0; i < notes_.size(); ++i) ids_.insert(notes_[i].id, static_cast<std::uint32_t>(i));
}

std::optional<std::size_t> VaultHealthBuilder::find(std::string_view id) const {
  prepare_finds();
  return ids_.find(id);
}

std::optional<std::size_t> VaultHealthBuilder::find(std::string_view id, std::size_t likely) const {
  if (likely < notes_.size() && notes_[likely].id == id) return likely;
  return find(id);
}

void VaultHealthBuilder::prepare_keys() {
  if (keys_ready_) return;
  keys_ready_ = true;
  std::size_t bytes = 0;
  for (const HealthNote& note : notes_) bytes += note.title.size();
  titles_.reserve(notes_.size(), bytes);
  for (std::size_t i = 0; i < notes_.size(); ++i) {
    // A title shared with an earlier note joins that note's group.
    const std::string key = key_of(notes_[i].title);
    const auto owner = titles_.insert(key, static_cast<std::uint32_t>(i));
    if (owner && !key.empty()) title_groups_[*owner].push_back(i);
  }
  // A title always wins over an alias.
  for (std::size_t i = 0; i < notes_.size(); ++i) {
    // Runs after every title is in, so a later note's title also beats an earlier note's alias:
    // with the alias "Plan" on note 0 and the title "plan" on note 1, [[PLAN]] leads to note 1.
    for (const std::string& alias : notes_[i].aliases) {
      const std::string key = key_of(alias);
      if (!key.empty() && !titles_.contains(key)) aliases_.insert(key, static_cast<std::uint32_t>(i));
    }
  }
}

// Begins a lookup and prefetches its place in the title table; `end_lookup` gets the answer later,
// when the ring comes round or is emptied. `target` must be trimmed already; its spelling is kept
// beside the key for the broken links.
void VaultHealthBuilder::resolve(std::size_t index, std::string_view target) {
  Lookup& lookup = next_lookup();
  lookup.by_id = false;
  lookup.from = static_cast<std::uint32_t>(index);
  lookup.key = text::lower_case(target);
  lookup.target.assign(target);
  lookup.hash = PositionIndex::hash_of(lookup.key);
  titles_.prefetch(lookup.hash);
}

// Hands out the ring's slots in turn, ending the lookup that held a slot before it is overwritten.
// The caller must fill the slot before anything else touches the ring, since it already counts as
// begun.
VaultHealthBuilder::Lookup& VaultHealthBuilder::next_lookup() {
  if (lookups_.size() < kLookupsAhead) lookups_.resize(kLookupsAhead);
  Lookup& lookup = lookups_[lookups_begun_ % kLookupsAhead];
  if (lookups_begun_ >= kLookupsAhead) end_lookup(lookup);  // the one begun that many before
  ++lookups_begun_;
  return lookup;
}

void VaultHealthBuilder::end_lookup(const Lookup& lookup) {
  std::optional<std::uint32_t> found;
  if (lookup.by_id) {
    // A link row to an id that no note has is dropped, not reported as broken.
    found = ids_.find(lookup.key, lookup.hash);
  } else {
    found = titles_.find(lookup.key, lookup.hash);
    if (!found) found = aliases_.find(lookup.key);
    if (!found) {
      ++broken_[lookup.from][lookup.target];
      return;
    }
  }
  // The source goes in the high half and the target in the low: note 2 linking to note 5 gives 2 *
  // 2^32 + 5 = 8589934597. A note's link to itself is left out, so it adds no link and the note
  // can still be an orphan.
  if (found && *found != lookup.from) pairs_.push_back(static_cast<std::uint64_t>(lookup.from) << 32 | *found);
}

void VaultHealthBuilder::end_lookups() {
  // With N slots and N + 2 lookups begun, `next_lookup` has already ended numbers 0 and 1, so this
  // starts at 2. Setting the count back to zero keeps them from being ended twice.
  const std::size_t first = lookups_begun_ > kLookupsAhead ? lookups_begun_ - kLookupsAhead : 0;
  for (std::size_t k = first; k < lookups_begun_; ++k) end_lookup(lookups_[k % kLookupsAhead]);
  lookups_begun_ = 0;
}

// A target is the text between "[[" and the first "]]" after it; the scan
// goes on after that "]]" and ends at an opener that nothing closes, whose
// text it answers. The markers never straddle two blocks (a line feed joins
// them), so a block whose every opener is closed gives the same targets
// wherever it stands in its note.
std::optional<std::string_view> VaultHealthBuilder::scan(std::size_t index, std::string_view text, std::size_t from) {
  for (;;) {
    const std::size_t opener = text.find("[[", from);
    if (opener == std::string_view::npos) return std::nullopt;
    const std::size_t closer = text.find("]]", opener + 2);
    if (closer == std::string_view::npos) return text.substr(opener + 2);
    if (const std::string_view target = target_of(text.substr(opener + 2, closer - opener - 2)); !target.empty()) {
      resolve(index, target);
    }
    from = closer + 2;
  }
}

bool VaultHealthBuilder::add_block(std::size_t index, std::string_view bytes) {
  prepare_keys();
  const TextFacts facts = read_text_facts(bytes);
  if (!facts.utf8) return false;
  words_ += facts.words;
  if (facts.words != 0) has_text_[index] = true;
  // An opener left open makes the note's targets depend on its block order.
  if (facts.has_bracket && scan(index, bytes, 0)) needs_order_[index] = true;
  return true;
}

// Call this after the last `add_block` and before the first `add_link`. All targets found so far
// in the returned notes are thrown away, so their blocks must then go through `add_ordered_block`;
// their words stay counted, as that pass counts none. Pending lookups end first, or one could add
// its pair after the clearing.
std::vector<std::string> VaultHealthBuilder::notes_to_reread() {
  end_lookups();
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < notes_.size(); ++i) {
    if (!needs_order_[i]) continue;
    ids.push_back(notes_[i].id);
    broken_.erase(i);
  }
  // Until the link rows come, every pair is one that a note's text gave.
  if (!ids.empty()) std::erase_if(pairs_, [&](std::uint64_t pair) { return needs_order_[pair >> 32]; });
  return ids;
}

// Takes a note's blocks together and in order, because `open_` carries the text after an unclosed
// "[[" from block to block. For "see [[My" and then "Plan]] ok" it holds "My", grows to "My", a
// line feed and "Plan", and is resolved. Going on to another note drops an opener that was never
// closed.
void VaultHealthBuilder::add_ordered_block(std::size_t index, std::string_view content) {
  if (reading_ != index) {
    reading_ = index;
    started_ = false;
    open_.reset();
  }
  if (!started_) {
    // Empty contents before the first text add nothing, not even a line feed.
    if (content.empty()) return;
    started_ = true;
  } else if (open_) {
    const std::size_t closer = content.find("]]");
    open_->push_back('\n');
    if (closer == std::string_view::npos) {
      open_->append(content);
      return;
    }
    open_->append(content.substr(0, closer));
    if (const std::string_view target = target_of(*open_); !target.empty()) resolve(index, target);
    open_.reset();
    if (const auto left = scan(index, content, closer + 2)) open_.emplace(*left);
    return;
  }
  if (const auto left = scan(index, content, 0)) open_.emplace(*left);
}

void VaultHealthBuilder::add_link(std::string_view source, std::string_view target) {
  // A note's rows come together (its links are written at once), so the
  // source found for the row before usually serves again.
  if (!last_source_ || last_source_->first != source) last_source_.emplace(source, find(source));
  if (const std::optional<std::size_t> from = last_source_->second) add_link_from(*from, target);
}

void VaultHealthBuilder::add_link_from(std::size_t from, std::string_view target) {
  Lookup& lookup = next_lookup();
  lookup.by_id = true;
  lookup.from = static_cast<std::uint32_t>(from);
  lookup.key.assign(target);
  lookup.hash = PositionIndex::hash_of(lookup.key);
  // The index must exist before the prefetch, and before this lookup is ended.
  prepare_finds();
  ids_.prefetch(lookup.hash);
}

VaultHealthReport VaultHealthBuilder::finish() {
  // The title groups come from here, even when no block was added; pending lookups must end before
  // `pairs_` and `broken_` are read.
  prepare_keys();
  end_lookups();
  VaultHealthReport report;

  // The distinct pairs: grouped by source in one counting pass, then each
  // source's few targets sorted and their repeats passed over.
  std::vector<std::uint32_t> first(notes_.size() + 1, 0);
  // With three notes and the pairs (0,2), (2,1), (0,2), `first` counts 0, 2, 0, 1 and its running
  // sums are 0, 2, 2, 3: note 0 owns slots 0 and 1, note 1 none, note 2 slot 2.
  for (const std::uint64_t pair : pairs_) ++first[(pair >> 32) + 1];
  for (std::size_t i = 0; i < notes_.size(); ++i) first[i + 1] += first[i];
  std::vector<std::uint32_t> targets(pairs_.size());
  {
    std::vector<std::uint32_t> next(first.begin(), first.end() - 1);
    for (const std::uint64_t pair : pairs_) targets[next[pair >> 32]++] = static_cast<std::uint32_t>(pair);
  }
  std::uint64_t links = 0;
  std::vector<bool> linked(notes_.size(), false);
  for (std::size_t source = 0; source < notes_.size(); ++source) {
    const auto begin = targets.begin() + first[source];
    const auto end = targets.begin() + first[source + 1];
    std::sort(begin, end);
    const auto distinct_end = std::unique(begin, end);
    // A link keeps both its ends from being orphans. Broken links made no pair, so a note with
    // nothing else is still one.
    if (distinct_end != begin) linked[source] = true;
    for (auto target = begin; target != distinct_end; ++target) linked[*target] = true;
    links += static_cast<std::uint64_t>(distinct_end - begin);
  }

  for (auto& [index, targets] : broken_) {
    // Each source and target make one entry with its count, so `broken_links` below counts
    // entries, not occurrences.
    for (auto& [target, occurrences] : targets) {
      report.broken.push_back({notes_[index].id, notes_[index].title, target, occurrences});
    }
  }
  struct BrokenKey {
    std::string target;
    std::string title;
  };
  std::vector<std::pair<BrokenKey, std::size_t>> order;
  for (std::size_t i = 0; i < report.broken.size(); ++i) {
    order.push_back({{text::lower_case(report.broken[i].target), text::lower_case(report.broken[i].source_title)}, i});
  }
  std::ranges::sort(order, [](const auto& a, const auto& b) {
    return std::tie(a.first.target, a.first.title) < std::tie(b.first.target, b.first.title);
  });
  std::vector<BrokenLink> sorted;
  sorted.reserve(order.size());
  for (const auto& [key, i] : order) sorted.push_back(std::move(report.broken[i]));
  report.broken = std::move(sorted);

  for (std::size_t i = 0; i < notes_.size(); ++i) {
    if (!linked[i]) report.orphans.push_back(notes_[i]);
    if (!has_text_[i]) report.empty.push_back(notes_[i]);
  }

  std::vector<std::pair<std::string, DuplicateTitleGroup>> shared;
  for (const auto& [owner, others] : title_groups_) {
    std::vector<HealthNote> members{notes_[owner]};
    for (const std::size_t i : others) members.push_back(notes_[i]);
    std::ranges::sort(members, {}, &HealthNote::id);
    // Braces evaluate left to right, so the title is read before `members` is moved from. The
    // group bears the title as the note with the least id writes it.
    DuplicateTitleGroup group{members.front().title, std::move(members)};
    shared.emplace_back(text::lower_case(group.title), std::move(group));
  }
  std::ranges::sort(shared, {}, &std::pair<std::string, DuplicateTitleGroup>::first);
  for (auto& [key, group] : shared) report.duplicates.push_back(std::move(group));

  report.stats = {.notes = notes_.size(),
                  .words = words_,
                  .links = links,
                  .broken_links = report.broken.size(),
                  .orphans = report.orphans.size(),
                  .empty = report.empty.size(),
                  .duplicates = report.duplicates.size(),
                  .tags = tags_};
  return report;
}

VaultHealthReport compute_vault_health(std::vector<VaultNote> notes,
                                       const std::vector<std::pair<std::string, std::string>>& links) {
  VaultHealthBuilder builder;
  std::vector<std::string> texts;
  texts.reserve(notes.size());
  for (VaultNote& note : notes) {
    // The text is moved out first, because the builder keeps none and the second reading needs it
    // again.
    texts.push_back(std::move(note.text));
    builder.add_note(std::move(note));
  }
  for (std::size_t i = 0; i < texts.size(); ++i) builder.add_block(i, texts[i]);
  for (const std::string& id : builder.notes_to_reread()) {
    const std::size_t i = *builder.find(id);
    builder.add_ordered_block(i, texts[i]);
  }
  for (const auto& [source, target] : links) builder.add_link(source, target);
  return builder.finish();
}

}  // namespace insights
