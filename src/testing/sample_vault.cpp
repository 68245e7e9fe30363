/*
 * Fills a database with generated notes and returns the names and ids a caller needs to query
 * them. write_sample_vault picks the vocabulary, sizes the per-note vectors and, inside one
 * transaction, hands over to the writer for the chosen shape. The writers share one Generator, so
 * each draw depends on the draws before it: adding, removing or reordering one changes the rest of
 * the vault for that seed. They also fill the SampleVault by note index as they insert, and entry
 * i of its per-note vectors must be set before insert_note reads it.
 */
#include "testing/sample_vault.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <unordered_map>

#include "base/format.h"
#include "base/try.h"
#include "json/writer.h"
#include "text/case.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace testing_support {
namespace {

constexpr std::string_view kSyllables[] = {"ka",  "lo",  "mi",   "ren",  "to",  "sa",  "vel", "an", "or",  "is", "pe",
                                           "tra", "com", "ple",  "ment", "ion", "der", "wel", "su", "mar", "ti", "nor",
                                           "ge",  "pro", "ject", "ba",   "li",  "que", "ser", "vi", "da",  "ex"};
// Common words of note text, a few with letters beyond ASCII.
constexpr std::string_view kCommonWords[] = {
    "the",  "and",        "of",      "to",    "a",      "in",     "for",     "is",      "on",     "that",
    "with", "plan",       "meeting", "notes", "idea",   "draft",  "review",  "budget",  "design", "release",
    "café", "naïve",      "Straße",  "École", "İzmir",  "ΣΟΦΙΑ",  "résumé",  "Zoë",     "über",   "façade",
    "100%", "snake_case", "TODO",    "done",  "client", "report", "roadmap", "archive", "sprint", "garden"};
constexpr std::string_view kTags[] = {"work",    "personal", "research", "idea",    "project",  "reading",
                                      "travel",  "health",   "finance",  "writing", "Big Plan", "urgent",
                                      "someday", "review",   "recipes",  "Café",    "music",    "family",
                                      "garden",  "meeting",  "draft",    "archive", "book",     "film"};
// Fewer names than the 40 folders that make_folders writes, so names repeat: folders 0, 12, 24 and
// 36 are all "Work".
constexpr std::string_view kFolderNames[] = {"Work", "Personal", "Projects", "Archive",  "Clients", "Reading",
                                             "2024", "2025",     "Ideas",    "Homework", "Travel",  "Journal"};
constexpr std::string_view kStatuses[] = {"In progress", "Done", "Blocked", "Todo", "Waiting"};

// The vocabulary of the vault of common words, and its rare word.
constexpr std::string_view kEnglishCommonWords[] = {
    "the",  "and", "of",   "to",  "in",    "is",    "it",    "that", "for",  "on",    "with", "as",   "was",
    "at",   "by",  "this", "be",  "from",  "or",    "have",  "an",   "they", "which", "one",  "you",  "were",
    "all",  "we",  "her",  "she", "there", "would", "their", "will", "when", "who",   "him",  "been", "has",
    "more", "if",  "no",   "out", "so",    "said",  "what",  "up",   "its",  "about", "into"};
constexpr std::string_view kRareCommonVaultWord = "quokka";

// The one source of randomness, passed by reference so that its state runs on through all the
// writers; a copy would repeat draws. The C++ standard fixes the engine's sequence but leaves the
// distributions' algorithms to the library, so the same seed is sure to give the same vault only
// with the same standard library.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  // An even draw from 0 to n - 1. n must be at least 1: with 0 the upper bound wraps to the
  // largest size_t and the result is no usable index.
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // A long-tailed pick: index i is drawn about in proportion to 1 / (i + 1).
  std::size_t zipf(std::size_t n) {
    // u is spread evenly over the logarithm of the range, so index i gets the share ln((i + 2) /
    // (i + 1)) / ln(n + 1). With n = 3000, index 0 comes up in about 0.693 / 8.01 = 8.7 % of draws
    // and index 1 in about 5.1 %.
    const double u = std::uniform_real_distribution<double>(0, 1)(rng_);
    const auto i = static_cast<std::size_t>(std::exp(u * std::log(static_cast<double>(n) + 1)) - 1);
    // The exponential stays below n + 1 in exact arithmetic, but rounding can reach it for u close
    // to 1, which would give index n.
    return std::min(i, n - 1);
  }

  std::string pseudo_word() {
    std::string w;
    const std::size_t parts = 1 + below(3);
    for (std::size_t i = 0; i < parts; ++i) w += kSyllables[below(std::size(kSyllables))];
    return w;
  }

 private:
  std::mt19937_64 rng_;
};

// The position in the list is the frequency rank that zipf draws by, so the 40 common words stay
// in front and the made-up ones follow.
std::vector<std::string> make_vocabulary(Generator& g) {
  std::vector<std::string> words(std::begin(kCommonWords), std::end(kCommonWords));
  // The loop ends because one to three of the 32 syllables can form tens of thousands of words.
  // write_linked_notes indexes this list up to 604, so the size must stay above that.
  while (words.size() < 3000) {
    std::string w = g.pseudo_word();
    if (std::ranges::find(words, w) == words.end()) words.push_back(std::move(w));
  }
  return words;
}

// Changes a leading ASCII letter only: "the" becomes "The", while "über" and "100%" stay as they
// are, since the first byte of a multi-byte letter lies outside a to z.
std::string capitalised(std::string w) {
  if (!w.empty() && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
  return w;
}

// Turns a count of minutes into a timestamp in a calendar of 28-day months and 336-day years
// starting in 2024, so that every day exists in the real calendar too. For 599999 the day is 416,
// which gives 2025-03-25T15:59:00Z. The zero padding keeps the order of the texts the order of the
// times.
std::string time_text(std::size_t minutes) {
  const std::size_t day = minutes / 1440;
  const std::size_t month = 1 + (day / 28) % 12;
  const std::size_t year = 2024 + day / 336;
  return ov::format("{}-{}{}-{}{}T{}{}:{}{}:00Z", year, month < 10 ? "0" : "", month, day % 28 < 9 ? "0" : "",
                    day % 28 + 1, (minutes / 60) % 24 < 10 ? "0" : "", (minutes / 60) % 24,
                    minutes % 60 < 10 ? "0" : "", minutes % 60);
}

// The fields of a note row beside its title and text, drawn in one order.
struct NoteFields {
  std::vector<std::string> tags;
  json::Object properties;
  std::string updated;
  std::string created;
  db::Param folder = nullptr;
  std::string content;
  bool favorite = false;
  bool daily = false;
  bool trashed = false;
};

// Draws everything about a note that does not depend on its title or its block texts beyond the
// first. Some draws happen only when an earlier chance succeeds, so changing a probability also
// shifts what later notes get.
NoteFields draw_note_fields(Generator& g, const SampleVault& vault, const std::vector<std::string>& folder_ids,
                            std::string_view first_block) {
  NoteFields f;
  const std::size_t tag_count = g.below(5);
  // A tag drawn twice is kept once, so a note has at most four tags and sometimes fewer than
  // tag_count.
  for (std::size_t k = 0; k < tag_count; ++k) {
    std::string tag(vault.tags[g.below(vault.tags.size())]);
    if (std::ranges::find(f.tags, tag) == f.tags.end()) f.tags.push_back(std::move(tag));
  }
  // The properties cover four kinds of JSON value: a string, an integer, a boolean and a fraction.
  // Each is drawn on its own, so a note may have none or all of them.
  if (g.chance(0.3)) f.properties["Status"] = json::Value(std::string(kStatuses[g.below(std::size(kStatuses))]));
  if (g.chance(0.2)) f.properties["priority"] = json::Value(static_cast<std::int64_t>(1 + g.below(5)));
  if (g.chance(0.1)) f.properties["done"] = json::Value(g.chance(0.5));
  if (g.chance(0.05)) f.properties["score"] = json::Value(2.5);
  f.updated = time_text(g.below(600000));
  f.created = time_text(g.below(1000));
  // The parameter is built from a view into folder_ids; the callers keep that vector alive and
  // unchanged until the note is inserted.
  if (g.chance(0.7)) f.folder = std::string_view(folder_ids[g.below(folder_ids.size())]);
  if (g.chance(0.5)) f.content = std::string(text::take_scalars(first_block, 200));
  f.favorite = g.chance(0.05);
  f.daily = g.chance(0.05);
  f.trashed = g.chance(0.02);
  return f;
}

// Reads the id, title and aliases from the vault at index i and the rest from f. The values stand
// in the order of ?1 to ?12. A trashed note takes its update time as deleted_at, a live one gets
// NULL.
db::StorageResult<void> insert_note(db::Connection& conn, const SampleVault& vault, std::size_t i,
                                    const NoteFields& f) {
  return conn.run(
      "INSERT INTO documents (id, title, content, folder_id, tags, created_at, updated_at, is_favorite, "
      "is_daily, deleted_at, properties, aliases) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
      {vault.note_ids[i], vault.titles[i], f.content, f.folder, json::string_list_text(f.tags), f.created, f.updated,
       db::param(f.favorite), db::param(f.daily),
       f.trashed ? db::Param(std::string_view(f.updated)) : db::Param(nullptr),
       json::to_text(json::Value(f.properties)), json::string_list_text(vault.aliases[i])});
}

// Inserted in a shuffled order now and then, so that row order and position
// order differ.
db::StorageResult<void> insert_blocks(db::Connection& conn, Generator& g, const SampleVault& vault, std::size_t i,
                                      const std::vector<std::string>& blocks, std::size_t& block_number,
                                      std::uint64_t seed) {
  std::vector<std::size_t> order(blocks.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // With three blocks reversed, positions 2, 1, 0 are inserted in that order, so the heading gets
  // the highest block number of the three. The position column still holds the place in the text.
  if (g.chance(0.2)) std::ranges::reverse(order);
  for (const std::size_t k : order) {
    // block_number is the caller's counter and runs on across notes, which keeps the ids unique
    // within the vault.
    const std::string id = ov::format("block-{}-{}", seed, block_number++);
    OV_CHECK(conn.run(
        "INSERT INTO blocks (id, document_id, block_type, content, position, props) VALUES (?1, ?2, ?3, ?4, ?5, '{}')",
        {id, vault.note_ids[i], k == 0 ? "heading1" : "text", blocks[k], std::int64_t(k)}));
  }
  return {};
}

// Each pair is the index of the source note and the id of the target. The writers remove
// duplicates and links of a note to itself before this.
db::StorageResult<void> insert_links(db::Connection& conn, const SampleVault& vault,
                                     const std::vector<std::pair<std::size_t, std::string>>& links,
                                     std::uint64_t seed) {
  for (std::size_t k = 0; k < links.size(); ++k) {
    OV_CHECK(
        conn.run("INSERT INTO links (id, source_document_id, target_document_id, created_at) "
                 "VALUES (?1, ?2, ?3, ?4)",
                 {ov::format("link-{}-{}", seed, k), vault.note_ids[links[k].first], links[k].second, time_text(k)}));
  }
  return {};
}

// A small tree, each folder under an earlier one or at the root.
db::StorageResult<std::vector<std::string>> make_folders(db::Connection& conn, Generator& g, const SampleVault& vault,
                                                         std::uint64_t seed) {
  std::vector<std::string> folder_ids;
  for (std::size_t f = 0; f < 40; ++f) {
    const std::string id = ov::format("folder-{}-{}", seed, f);
    // The first folder has no earlier one to draw, and below needs a non-empty range, so f > 0 is
    // tested before the draws. Taking parents from earlier folders alone rules out cycles and
    // means the parent's row is already there.
    const db::Param parent =
        f > 0 && g.chance(0.6) ? db::Param(std::string_view(folder_ids[g.below(folder_ids.size())])) : nullptr;
    OV_CHECK(conn.run("INSERT INTO folders (id, name, parent_id, created_at) VALUES (?1, ?2, ?3, ?4)",
                      {id, vault.folder_names[f % vault.folder_names.size()], parent, time_text(f)}));
    // Appended only after the insert: parent is built from a view into folder_ids, and growing the
    // vector may move the strings it points at.
    folder_ids.push_back(id);
  }
  return folder_ids;
}

std::string draw_title(Generator& g, const SampleVault& vault, std::size_t min_words, std::size_t max_words) {
  std::string title;
  // Both bounds are included: 2 and 4 give 2 + (0, 1 or 2) words. max_words must not be below
  // min_words, or the subtraction wraps.
  const std::size_t title_words = min_words + g.below(max_words - min_words + 1);
  for (std::size_t k = 0; k < title_words; ++k) {
    if (k > 0) title += ' ';
    title += capitalised(vault.words[g.zipf(vault.words.size())]);
  }
  if (g.chance(0.02)) title = "  " + title + " ";  // titles are stored untrimmed
  return title;
}

// Expects the titles of all notes to be drawn already, because the text of a note may quote the
// title of a later one.
db::StorageResult<void> write_search_mix(db::Connection& conn, Generator& g, SampleVault& vault,
                                         const SampleVaultOptions& options) {
  const std::size_t n = options.notes;
  OV_TRY(const std::vector<std::string> folder_ids, make_folders(conn, g, vault, options.seed));

  std::size_t block_number = 0;
  std::vector<std::pair<std::size_t, std::string>> links;
  for (std::size_t i = 0; i < n; ++i) {
    // Block texts: sentences of drawn words, with tags, wiki links and mentions.
    std::vector<std::string> blocks;
    std::size_t bytes = 0;
    std::vector<std::string> linked;
    // Blocks are added until their sum reaches the option, so a note overshoots it by up to about
    // one block. The option must be above zero: blocks.front() below needs at least one block.
    while (bytes < options.block_text_bytes) {
      std::string text;
      const std::size_t target = 200 + g.below(600);
      while (text.size() < target) {
        // One roll picks the kind of the next piece: 0 and 1 a wiki link, 2 a mention, 3 and 4 a
        // tag, the rest a word. With a single note there is nothing to link to, and rolls 0 to 2
        // fall through to the tag.
        const std::size_t roll = g.below(100);
        if (!text.empty()) text += g.chance(0.03) ? "\n" : (g.chance(0.01) ? "  " : " ");
        if (roll < 2 && n > 1) {
          const std::size_t other = g.below(n);
          text += "[[" + std::string(vault.titles[other]) + "]]";
          // The drawn note is recorded by id, without asking whether its title would resolve to
          // it; several notes may share a title.
          linked.push_back(vault.note_ids[other]);
        } else if (roll < 3 && n > 1) {
          const std::size_t other = g.below(n);
          text += "@[" + vault.words[g.zipf(100)] + "](doc:" + vault.note_ids[other] + ")";
          linked.push_back(vault.note_ids[other]);
        } else if (roll < 5) {
          text += "#" + vault.tags[g.below(vault.tags.size())];
        } else {
          std::string w = vault.words[g.zipf(vault.words.size())];
          text += g.chance(0.1) ? capitalised(w) : (g.chance(0.01) ? std::string(w) + "." : w);
        }
      }
      bytes += text.size();
      blocks.push_back(std::move(text));
    }

    // unique drops only neighbours that are equal, hence the sort. It leaves one link row per
    // target however often the text names it; the order is that of the id texts, so "note-1-10"
    // comes before "note-1-2".
    std::ranges::sort(linked);
    const auto repeated = std::ranges::unique(linked);
    linked.erase(repeated.begin(), repeated.end());
    for (std::string& target : linked) {
      if (target != vault.note_ids[i]) links.emplace_back(i, std::move(target));
    }

    const NoteFields fields = draw_note_fields(g, vault, folder_ids, blocks.front());
    vault.trashed[i] = fields.trashed;
    OV_CHECK(insert_note(conn, vault, i, fields));
    OV_CHECK(insert_blocks(conn, g, vault, i, blocks, block_number, options.seed));
  }
  // The link rows wait until the loop is done, since a link may point at a note that is inserted
  // after its source.
  return insert_links(conn, vault, links, options.seed);
}

// Wiki-link names resolved as the link rebuild resolves them: the first live
// note (in insertion order) whose stored title equals the name under ASCII
// case folding, else the first whose alias does.
class NameResolver {
 public:
  // Takes the titles, aliases and trash as they are now; later changes to the vault are not seen,
  // so it must be built after the last of them.
  NameResolver(const SampleVault& vault) {
    for (std::size_t i = 0; i < vault.titles.size(); ++i) {
      if (vault.trashed[i]) continue;
      titles_.emplace(text::ascii_lower(vault.titles[i]), i);
      for (const std::string& alias : vault.aliases[i]) aliases_.emplace(text::ascii_lower(alias), i);
    }
  }
  std::optional<std::size_t> resolve(std::string_view name) const {
    // The name is trimmed but the stored titles are not. A title kept as "  Big Idea " has a key
    // with its spaces, so the name "Big Idea" does not find that note and may resolve to another
    // one or to nothing.
    const std::string key = text::ascii_lower(text::trim(name));
    if (auto t = titles_.find(key); t != titles_.end()) return t->second;
    if (auto a = aliases_.find(key); a != aliases_.end()) return a->second;
    return std::nullopt;
  }

 private:
  std::unordered_map<std::string, std::size_t> titles_;  // emplace keeps the first
  std::unordered_map<std::string, std::size_t> aliases_;
};

// Words of one block; pieces (links, plain mentions) join as whole words.
std::vector<std::string> draw_block_words(Generator& g, const SampleVault& vault, std::size_t target_bytes) {
  std::vector<std::string> words;
  std::size_t bytes = 0;
  while (bytes < target_bytes) {
    words.push_back(g.chance(0.01) ? "#" + vault.tags[g.below(vault.tags.size())]
                                   : (g.chance(0.1) ? capitalised(vault.words[g.zipf(vault.words.size())])
                                                    : vault.words[g.zipf(vault.words.size())]));
    // The extra byte stands for the separator that join_words puts between words.
    bytes += words.back().size() + 1;
  }
  return words;
}

std::string join_words(Generator& g, const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) {
    if (!text.empty()) text += g.chance(0.03) ? "\n" : " ";
    text += w;
  }
  return text;
}

// Works in two passes: first the names and trash state of all notes, then their texts and rows.
// Only with every name known can a link be resolved to the note it reaches, which need not be the
// one it was drawn for.
db::StorageResult<void> write_linked_notes(db::Connection& conn, Generator& g, SampleVault& vault,
                                           const SampleVaultOptions& options) {
  const std::size_t n = options.notes;
  constexpr std::size_t kPopularNotes = 5;
  // Titles, aliases and the trash first: the link rows need every name.
  for (std::size_t i = 0; i < n; ++i) {
    vault.titles[i] = draw_title(g, vault, 2, 4);
    if (g.chance(0.02)) {
      const std::size_t count = 1 + g.below(2);
      for (std::size_t k = 0; k < count; ++k) {
        vault.aliases[i].push_back(capitalised(g.pseudo_word()) + " " + g.pseudo_word());
      }
    }
    vault.trashed[i] = g.chance(0.02);
  }
  for (std::size_t p = 0; p < std::min(kPopularNotes, n); ++p) {
    // Spreads the popular notes evenly: 300 notes give indexes 0, 60, 120, 180 and 240, and 3
    // notes give 0, 1 and 2. With no notes the loop does not run, so the division by zero is not
    // reached.
    const std::size_t i = p * (n / std::min(kPopularNotes, n));
    vault.popular.push_back(i);
    // Replaces the drawn title, and any padding with it, by two made-up words from far down the
    // vocabulary, so that the pair seldom turns up in ordinary text. The ranks differ for each p,
    // which keeps these titles apart from one another.
    vault.titles[i] = capitalised(vault.words[300 + p]) + " " + capitalised(vault.words[600 + p]);
    vault.trashed[i] = false;
  }
  const NameResolver names(vault);

  OV_TRY(const std::vector<std::string> folder_ids, make_folders(conn, g, vault, options.seed));

  std::size_t block_number = 0;
  std::vector<std::pair<std::size_t, std::string>> links;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t block_count = 6 + g.below(2);
    const std::size_t block_bytes = std::max<std::size_t>(options.block_text_bytes / block_count, 8);
    std::vector<std::vector<std::string>> block_words;
    for (std::size_t b = 0; b < block_count; ++b) {
      // Gives 3/4 to 5/4 of block_bytes, so the blocks vary while their average stays on target:
      // 4000 bytes in 6 blocks make block_bytes 666 and a block target of 499 to 832. The minimum
      // of 8 above keeps the target over zero, so no block is empty.
      block_words.push_back(draw_block_words(g, vault, block_bytes * 3 / 4 + g.below(block_bytes / 2 + 1)));
    }

    // The links and plain mentions of the note, each placed in a drawn block.
    std::vector<std::string> pieces;
    std::vector<std::size_t> targets;
    // The wiki-link names with the notes they resolve to, as the link rebuild
    // keeps them (link_keys.h).
    std::map<std::string, std::optional<std::size_t>> names_kept;
    // Keeps each name once under its trimmed, lower-case form, also when it resolves to nothing or
    // to the note itself. It hands the resolved note back so that the call can be nested in
    // link_to.
    auto name_to = [&](std::string_view name, std::optional<std::size_t> resolved) {
      names_kept.emplace(text::ascii_lower(text::trim(name)), resolved);
      return resolved;
    };
    // Places the piece in the text in any case, but counts a target only once and leaves out
    // unresolved names and the note itself.
    auto link_to = [&](std::string piece, std::optional<std::size_t> resolved) {
      pieces.push_back(std::move(piece));
      if (resolved && *resolved != i && std::ranges::find(targets, *resolved) == targets.end()) {
        targets.push_back(*resolved);
      }
    };
    // With a single note the step to the next one below would land on the same note again, so such
    // a vault gets no links.
    const std::size_t link_count = n > 1 ? 2 + g.below(3) : 0;
    for (std::size_t k = 0; k < link_count; ++k) {
      std::size_t other = g.below(n);
      if (other == i) other = (other + 1) % n;
      const std::size_t roll = g.below(100);
      // Few notes have aliases, and a low roll for one without them falls to the next branch. A
      // note with aliases is thus named by alias, mention and title in 20, 15 and 65 % of cases,
      // one without by mention in 35 % and by title in 65 %.
      if (roll < 20 && !vault.aliases[other].empty()) {
        const std::string& alias = vault.aliases[other][g.below(vault.aliases[other].size())];
        link_to("[[" + alias + "]]", name_to(alias, names.resolve(alias)));
      } else if (roll < 35) {
        // A mention carries the id, so its target is the drawn note itself, trashed or not, and it
        // leaves no wiki-link name.
        link_to("@[" + vault.words[g.zipf(100)] + "](doc:" + vault.note_ids[other] + ")", other);
      } else {
        const std::string name(text::trim(vault.titles[other]));
        link_to("[[" + name + "]]", name_to(name, names.resolve(name)));
      }
    }
    for (const std::size_t p : vault.popular) {
      if (p == i) continue;
      if (g.chance(0.01))
        link_to("[[" + vault.titles[p] + "]]", name_to(vault.titles[p], names.resolve(vault.titles[p])));
      // A plain mention goes into the text only. It adds neither a target nor a name, which is
      // what makes it an unlinked one unless the note also links there.
      if (g.chance(0.01)) pieces.push_back(g.chance(0.5) ? text::ascii_lower(vault.titles[p]) : vault.titles[p]);
    }
    for (std::string& piece : pieces) {
      std::vector<std::string>& words = block_words[g.below(block_words.size())];
      // A piece goes in as one element, so a later piece cannot split it and join_words puts no
      // line break inside it.
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(g.below(words.size() + 1)), std::move(piece));
    }
    std::vector<std::string> blocks;
    for (const auto& words : block_words) blocks.push_back(join_words(g, words));
    for (const std::size_t t : targets) links.emplace_back(i, vault.note_ids[t]);

    NoteFields fields = draw_note_fields(g, vault, folder_ids, blocks.front());
    // The resolver was built from vault.trashed, so that state replaces the one just drawn;
    // otherwise a name could resolve to a note stored as trashed.
    fields.trashed = vault.trashed[i];
    OV_CHECK(insert_note(conn, vault, i, fields));
    OV_CHECK(insert_blocks(conn, g, vault, i, blocks, block_number, options.seed));
    for (const auto& [key, resolved] : names_kept) {
      OV_CHECK(
          conn.run("INSERT INTO wiki_link_keys (source_document_id, link_key, target_document_id) VALUES (?1, ?2, ?3)",
                   {vault.note_ids[i], key,
                    resolved ? db::Param(std::string_view(vault.note_ids[*resolved])) : db::Param(nullptr)}));
    }
  }
  return insert_links(conn, vault, links, options.seed);
}

// Draws evenly with below instead of zipf. The range stops at the 50 common words, which leaves
// out the rare word at the end of vault.words, so that it appears only where it is added on
// purpose.
db::StorageResult<void> write_common_words(db::Connection& conn, Generator& g, SampleVault& vault,
                                           const SampleVaultOptions& options) {
  const std::size_t common = std::size(kEnglishCommonWords);
  const std::size_t block_bytes = std::max<std::size_t>(options.block_text_bytes / 8, 16);
  std::size_t block_number = 0;
  for (std::size_t i = 0; i < options.notes; ++i) {
    std::vector<std::string> blocks(8);
    for (std::string& block : blocks) {
      while (block.size() < block_bytes) {
        if (!block.empty()) block.push_back(' ');
        block += vault.words[g.below(common)];
      }
    }
    if (g.chance(0.01)) blocks[g.below(blocks.size())] += " " + std::string(kRareCommonVaultWord);
    NoteFields f;
    f.tags = {vault.words[g.below(common)]};
    f.updated = time_text(g.below(600000));
    f.created = time_text(g.below(1000));
    vault.titles[i] = capitalised(vault.words[g.below(common)]);
    // The start value is drawn once and adds one or two words to the first, for a title of two or
    // three.
    for (std::size_t k = 1 + g.below(2); k > 0; --k) vault.titles[i] += " " + vault.words[g.below(common)];
    OV_CHECK(insert_note(conn, vault, i, f));
    OV_CHECK(insert_blocks(conn, g, vault, i, blocks, block_number, options.seed));
  }
  return {};
}

}  // namespace

db::StorageResult<SampleVault> write_sample_vault(db::Database& database, const SampleVaultOptions& options) {
  Generator g(options.seed);
  SampleVault vault;
  if (options.shape == VaultShape::common_words) {
    vault.words.assign(std::begin(kEnglishCommonWords), std::end(kEnglishCommonWords));
    // Copied before the rare word is appended, so the tags are the common words alone.
    vault.tags.assign(vault.words.begin(), vault.words.end());
    vault.words.emplace_back(kRareCommonVaultWord);
  } else {
    vault.words = make_vocabulary(g);
    vault.tags.assign(std::begin(kTags), std::end(kTags));
  }
  vault.folder_names.assign(std::begin(kFolderNames), std::end(kFolderNames));

  const std::size_t n = options.notes;
  vault.aliases.resize(n);
  vault.trashed.resize(n);
  // The seed is part of every generated id, so vaults of different seeds do not clash on ids in
  // one database.
  for (std::size_t i = 0; i < n; ++i) vault.note_ids.push_back(ov::format("note-{}-{}", options.seed, i));
  if (options.shape == VaultShape::search_mix) {
    // Drawn here, before any text, because write_search_mix quotes titles of notes it has not
    // reached yet. The other shapes set their titles by index and need only the room for them.
    for (std::size_t i = 0; i < n; ++i) vault.titles.push_back(draw_title(g, vault, 1, 4));
  } else {
    vault.titles.resize(n);
  }

  auto written = database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
    OV_TRY(auto transaction, db::Transaction::begin_immediate(conn));
    if (options.shape == VaultShape::search_mix) {
      OV_CHECK(write_search_mix(conn, g, vault, options));
    } else if (options.shape == VaultShape::common_words) {
      OV_CHECK(write_common_words(conn, g, vault, options));
    } else {
      OV_CHECK(write_linked_notes(conn, g, vault, options));
    }
    // The commit comes after the last row, so a vault is returned to the caller only once all of
    // it is stored.
    return transaction.commit();
  });
  if (!written) return std::unexpected(written.error());
  return vault;
}

}  // namespace testing_support
