#include "insights/vault_health.h"

#include <algorithm>

#include "json/list_writer.h"
#include "json/writer.h"
#include "text/lower_case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace insights {
namespace {

std::string key_of(std::string_view name) { return text::lower_case(text::trim(name)); }

// Maximal runs of characters that are not white space.
std::uint64_t count_words(std::string_view s) {
  std::uint64_t words = 0;
  bool in_word = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char byte = static_cast<unsigned char>(s[i]);
    bool white;
    if (byte < 0x80) {
      white = byte == ' ' || (byte >= '\t' && byte <= '\r');
      ++i;
    } else {
      white = text::is_white_space(text::next_scalar(s, i));
    }
    if (!white && !in_word) ++words;
    in_word = !white;
  }
  return words;
}

// Calls `found(target)` for each wiki-link target of `s`: the text between
// "[[" and the first "]]" after it, cut at "|" and then at "#", trimmed, when
// not empty. An opener without a closer after it ends the scan.
template <class Found>
void scan_targets(std::string_view s, Found&& found) {
  std::size_t from = 0;
  for (;;) {
    const std::size_t open = s.find("[[", from);
    if (open == std::string_view::npos) return;
    const std::size_t close = s.find("]]", open + 2);
    if (close == std::string_view::npos) return;
    std::string_view inner = s.substr(open + 2, close - open - 2);
    inner = inner.substr(0, inner.find('|'));
    inner = inner.substr(0, inner.find('#'));
    inner = text::trim(inner);
    if (!inner.empty()) found(inner);
    from = close + 2;
  }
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

void VaultHealthBuilder::add_note(VaultNote note) {
  const std::size_t index = notes_.size();
  index_of_.emplace(note.id, index);
  tags_.push_back(std::move(note.tags));
  has_text_.push_back(false);
  notes_.push_back({std::move(note.id), std::move(note.title), std::move(note.aliases), std::move(note.updated_at)});
}

std::optional<std::size_t> VaultHealthBuilder::find(const std::string& id) const {
  const auto found = index_of_.find(id);
  if (found == index_of_.end()) return std::nullopt;
  return found->second;
}

void VaultHealthBuilder::prepare_keys() {
  if (keys_ready_) return;
  keys_ready_ = true;
  for (std::size_t i = 0; i < notes_.size(); ++i) titles_.try_emplace(key_of(notes_[i].title), i);
  // A title always wins over an alias.
  for (std::size_t i = 0; i < notes_.size(); ++i) {
    for (const std::string& alias : notes_[i].aliases) {
      std::string key = key_of(alias);
      if (key.empty() || titles_.contains(key)) continue;
      aliases_.try_emplace(std::move(key), i);
    }
  }
}

void VaultHealthBuilder::resolve(std::size_t index, std::string_view target) {
  const std::string key = text::lower_case(target);
  auto found = titles_.find(key);
  if (found == titles_.end()) found = aliases_.find(key);
  if (found == aliases_.end()) {
    ++broken_[index][std::string(target)];
  } else if (found->second != index) {
    pairs_.insert(static_cast<std::uint64_t>(index) << 32 | found->second);
  }
}

void VaultHealthBuilder::add_text(std::size_t index, std::string_view text) {
  prepare_keys();
  scan_targets(text, [&](std::string_view target) { resolve(index, target); });
  words_ += count_words(text);
  has_text_[index] = !text::is_blank(text);
}

void VaultHealthBuilder::add_link(std::string_view source, std::string_view target) {
  const auto from = index_of_.find(std::string(source));
  const auto to = index_of_.find(std::string(target));
  if (from == index_of_.end() || to == index_of_.end() || from->second == to->second) return;
  pairs_.insert(static_cast<std::uint64_t>(from->second) << 32 | to->second);
}

VaultHealthReport VaultHealthBuilder::finish() {
  prepare_keys();
  VaultHealthReport report;

  std::vector<bool> linked(notes_.size(), false);
  for (const std::uint64_t pair : pairs_) {
    linked[pair >> 32] = true;
    linked[pair & 0xffffffffu] = true;
  }

  for (auto& [index, targets] : broken_) {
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

  std::unordered_map<std::string, std::vector<HealthNote>> groups;
  std::unordered_set<std::string> tag_keys;
  for (std::size_t i = 0; i < notes_.size(); ++i) {
    if (!linked[i]) report.orphans.push_back(notes_[i]);
    if (!has_text_[i]) report.empty.push_back(notes_[i]);
    if (std::string key = key_of(notes_[i].title); !key.empty()) groups[std::move(key)].push_back(notes_[i]);
    for (const std::string& tag : tags_[i]) {
      std::string_view name = text::trim(tag);
      while (name.starts_with('#')) name.remove_prefix(1);
      if (!name.empty()) tag_keys.insert(text::lower_case(name));
    }
  }

  std::vector<std::pair<std::string, DuplicateTitleGroup>> shared;
  for (auto& [key, members] : groups) {
    if (members.size() < 2) continue;
    std::ranges::sort(members, {}, &HealthNote::id);
    DuplicateTitleGroup group{members.front().title, std::move(members)};
    shared.emplace_back(text::lower_case(group.title), std::move(group));
  }
  std::ranges::sort(shared, {}, &std::pair<std::string, DuplicateTitleGroup>::first);
  for (auto& [key, group] : shared) report.duplicates.push_back(std::move(group));

  report.stats = {.notes = notes_.size(),
                  .words = words_,
                  .links = pairs_.size(),
                  .broken_links = report.broken.size(),
                  .orphans = report.orphans.size(),
                  .empty = report.empty.size(),
                  .duplicates = report.duplicates.size(),
                  .tags = tag_keys.size()};
  return report;
}

VaultHealthReport compute_vault_health(std::vector<VaultNote> notes,
                                       const std::vector<std::pair<std::string, std::string>>& links) {
  VaultHealthBuilder builder;
  std::vector<std::string> texts;
  texts.reserve(notes.size());
  for (VaultNote& note : notes) {
    texts.push_back(std::move(note.text));
    builder.add_note(std::move(note));
  }
  for (std::size_t i = 0; i < texts.size(); ++i) builder.add_text(i, texts[i]);
  for (const auto& [source, target] : links) builder.add_link(source, target);
  return builder.finish();
}

}  // namespace insights
