/*
 * Fills a database with made-up notes for benchmarks and comparison tests. One seeded generator
 * supplies every random choice: first the vocabulary, then all titles and ids, then, under one
 * lock and in one transaction, folders, notes with their blocks, and links. Titles and ids come
 * first because a note's text may link to a note written later. The links are gathered along the
 * way and written last, when both of their ends exist. The caller gets the words, tags, names, ids
 * and titles to build queries from.
 */
#include "search/sample_vault.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/format.h"
#include "base/try.h"
#include "json/writer.h"
#include "text/utf8.h"

namespace search {
namespace {

constexpr std::string_view kSyllables[] = {
    "ka", "lo", "mi", "ren", "to", "sa", "vel", "an", "or", "is", "pe", "tra", "com", "ple", "ment", "ion",
    "der", "wel", "su", "mar", "ti", "nor", "ge", "pro", "ject", "ba", "li", "que", "ser", "vi", "da", "ex"};
// Common words of note text, a few with letters beyond ASCII.
constexpr std::string_view kCommonWords[] = {
    "the",  "and",     "of",      "to",    "a",      "in",     "for",     "is",      "on",     "that",
    "with", "plan",    "meeting", "notes", "idea",   "draft",  "review",  "budget",  "design", "release",
    "café", "naïve",   "Straße",  "École", "İzmir",  "ΣΟΦΙΑ",  "résumé",  "Zoë",     "über",   "façade",
    "100%", "snake_case", "TODO",  "done",  "client", "report", "roadmap", "archive", "sprint", "garden"};
// Some tags are also common words ("idea", "review", "garden"), so a word search and a tag filter
// can meet in one note. "Big Plan" holds a blank.
constexpr std::string_view kTags[] = {
    "work",    "personal", "research", "idea",    "project", "reading", "travel",  "health",
    "finance", "writing",  "Big Plan", "urgent",  "someday", "review",  "recipes", "Café",
    "music",   "family",   "garden",   "meeting", "draft",   "archive", "book",    "film"};
// "Homework" ends in "work", so a folder filter that compared parts of names would confuse it with
// "Work".
constexpr std::string_view kFolderNames[] = {"Work", "Personal", "Projects", "Archive", "Clients", "Reading",
                                             "2024", "2025",     "Ideas",    "Homework", "Travel", "Journal"};
constexpr std::string_view kStatuses[] = {"In progress", "Done", "Blocked", "Todo", "Waiting"};

// All draws share one random stream. Adding, removing or moving a single draw changes everything
// generated after it, and so the vault that a seed stands for.
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : rng_(seed) {}

  // `n` must be at least 1, since `n - 1` would wrap around at 0. The standard fixes the engine's
  // numbers but not how the distributions use them, so another standard library may give another
  // vault for the same seed.
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  // A long-tailed pick: index i is drawn about in proportion to 1 / (i + 1).
  std::size_t zipf(std::size_t n) {
    // `u` lies in [0, 1), so the power lies between 1 and n + 1, and less 1 between 0 and n. For n
    // = 100 and u = 0.5 it is the root of 101, about 10.05, which gives index 9: about half of the
    // draws fall on the first ten. The `min` catches rounding up to n.
    const double u = std::uniform_real_distribution<double>(0, 1)(rng_);
    const auto i = static_cast<std::size_t>(std::exp(u * std::log(static_cast<double>(n) + 1)) - 1);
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

// The common words go in first, and `zipf` favours low indexes, so they are the most frequent in
// the notes. One to three of 32 syllables allow over 30,000 combinations, enough for the loop to
// reach 3000 distinct words.
std::vector<std::string> make_vocabulary(Generator& g) {
  std::vector<std::string> words(std::begin(kCommonWords), std::end(kCommonWords));
  while (words.size() < 3000) {
    std::string w = g.pseudo_word();
    // Syllables alone can form a word already listed, such as "to" or "is". A second copy would
    // blur the word's frequency.
    if (std::ranges::find(words, w) == words.end()) words.push_back(std::move(w));
  }
  return words;
}

// Changes only a first byte from a to z. A word such as "über" starts with a letter of several
// bytes and stays as it is, still valid UTF-8.
std::string capitalised(std::string w) {
  if (!w.empty() && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
  return w;
}

// Counts in months of 28 days and years of 336, so each date exists in the real calendar. 50000
// minutes are day 34 and 17:20, which gives 2024-02-07T17:20:00Z. The padding with zeros makes the
// order of the texts the order of the times.
std::string time_text(std::size_t minutes) {
  const std::size_t day = minutes / 1440;
  const std::size_t month = 1 + (day / 28) % 12;
  const std::size_t year = 2024 + day / 336;
  return ov::format("{}-{}{}-{}{}T{}{}:{}{}:00Z", year, month < 10 ? "0" : "", month, day % 28 < 9 ? "0" : "",
                    day % 28 + 1, (minutes / 60) % 24 < 10 ? "0" : "", (minutes / 60) % 24,
                    minutes % 60 < 10 ? "0" : "", minutes % 60);
}

}  // namespace

db::StorageResult<SampleVault> write_sample_vault(db::Database& database, const SampleVaultOptions& options) {
  Generator g(options.seed);
  SampleVault vault;
  vault.words = make_vocabulary(g);
  vault.tags.assign(std::begin(kTags), std::end(kTags));
  vault.folder_names.assign(std::begin(kFolderNames), std::end(kFolderNames));

  const std::size_t n = options.notes;
  for (std::size_t i = 0; i < n; ++i) {
    std::string title;
    const std::size_t title_words = 1 + g.below(4);
    for (std::size_t k = 0; k < title_words; ++k) {
      if (k > 0) title += ' ';
      title += capitalised(vault.words[g.zipf(vault.words.size())]);
    }
    if (g.chance(0.02)) title = "  " + title + " ";  // titles are stored untrimmed
    vault.titles.push_back(std::move(title));
    vault.note_ids.push_back(ov::format("note-{}-{}", options.seed, i));
  }

  auto written = database.locked([&](db::Connection& conn) -> db::StorageResult<void> {
    OV_TRY(auto transaction, db::Transaction::begin(conn));
    // Folders: a small tree, each folder under an earlier one or at the root.
    std::vector<std::string> folder_ids;
    for (std::size_t f = 0; f < 40; ++f) {
      const std::string id = ov::format("folder-{}-{}", options.seed, f);
      // The first folder has none to stand under, and `below` must not be called with 0. The view
      // points into `folder_ids`, so it has to be used before the `push_back` below, which may
      // move the strings.
      const db::Param parent =
          f > 0 && g.chance(0.6) ? db::Param(std::string_view(folder_ids[g.below(folder_ids.size())])) : nullptr;
      // The 12 names are used in turn for 40 folders, so each occurs three or four times at
      // different places in the tree.
      OV_CHECK(conn.run("INSERT INTO folders (id, name, parent_id, created_at) VALUES (?1, ?2, ?3, ?4)",
                        {id, vault.folder_names[f % vault.folder_names.size()], parent, time_text(f)}));
      folder_ids.push_back(id);
    }

    std::size_t block_number = 0;
    // The source note's index and the target's id.
    std::vector<std::pair<std::size_t, std::string>> links;
    for (std::size_t i = 0; i < n; ++i) {
      // Block texts: sentences of drawn words, with tags, wiki links and mentions.
      std::vector<std::string> blocks;
      std::size_t bytes = 0;
      std::vector<std::string> linked;
      // Whole blocks are added until the size is reached, so a note ends somewhat above it. A
      // block stops growing once it passes its target of 200 to 799 bytes.
      while (bytes < options.block_text_bytes) {
        std::string text;
        const std::size_t target = 200 + g.below(600);
        while (text.size() < target) {
          // Of 100 rolls, 2 give a wiki link, 1 a mention, 2 a tag and 95 a word. In a vault of
          // one note there is nothing else to link to, and the rolls 0 to 4 all give a tag.
          const std::size_t roll = g.below(100);
          if (!text.empty()) text += g.chance(0.03) ? "\n" : (g.chance(0.01) ? "  " : " ");
          if (roll < 2 && n > 1) {
            const std::size_t other = g.below(n);
            text += "[[" + std::string(vault.titles[other]) + "]]";
            linked.push_back(vault.note_ids[other]);
          } else if (roll < 3 && n > 1) {
            const std::size_t other = g.below(n);
            // The mention shows one of the first 100 words, not the title of the note it points
            // to.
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

      // `unique` removes only equal neighbours, so the ids are sorted first. A note linked several
      // times gets one row.
      std::ranges::sort(linked);
      const auto repeated = std::ranges::unique(linked);
      linked.erase(repeated.begin(), repeated.end());
      for (std::string& target : linked) {
        // A note can draw itself as a target. The link stays in its text but gets no row.
        if (target != vault.note_ids[i]) links.emplace_back(i, std::move(target));
      }

      std::vector<std::string> tags;
      const std::size_t tag_count = g.below(5);
      for (std::size_t k = 0; k < tag_count; ++k) {
        std::string tag(vault.tags[g.below(vault.tags.size())]);
        // A tag drawn twice is kept once, so a note can have fewer than `tag_count`.
        if (std::ranges::find(tags, tag) == tags.end()) tags.push_back(std::move(tag));
      }
      // Each property is drawn by itself, so a note has between none and four, with text, integer,
      // boolean and float values among them.
      json::Object properties;
      if (g.chance(0.3)) properties["Status"] = json::Value(std::string(kStatuses[g.below(std::size(kStatuses))]));
      if (g.chance(0.2)) properties["priority"] = json::Value(static_cast<std::int64_t>(1 + g.below(5)));
      if (g.chance(0.1)) properties["done"] = json::Value(g.chance(0.5));
      if (g.chance(0.05)) properties["score"] = json::Value(2.5);

      const std::string updated = time_text(g.below(600000));
      const std::string created = time_text(g.below(1000));
      const db::Param folder = g.chance(0.7) ? db::Param(std::string_view(folder_ids[g.below(folder_ids.size())]))
                                              : db::Param(nullptr);
      // Reads the first block, so `block_text_bytes` must be at least 1: with 0 there would be no
      // block.
      const std::string content = g.chance(0.5) ? std::string(text::take_scalars(blocks.front(), 200)) : std::string();
      // The draws inside the braces run from left to right, as the language guarantees for a
      // braced list, so the seed decides them too. About one note in fifty is in the trash.
      OV_CHECK(conn.run(
          "INSERT INTO documents (id, title, content, folder_id, tags, created_at, updated_at, is_favorite, "
          "is_daily, deleted_at, properties, aliases) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, '[]')",
          {vault.note_ids[i], vault.titles[i], content, folder, json::string_list_text(tags), created, updated,
           db::param(g.chance(0.05)), db::param(g.chance(0.05)),
           g.chance(0.02) ? db::Param(std::string_view(updated)) : db::Param(nullptr),
           json::to_text(json::Value(std::move(properties)))}));

      // Inserted in a shuffled order now and then, so that row order and
      // position order differ.
      std::vector<std::size_t> order(blocks.size());
      for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
      // Three blocks are then inserted as 2, 1, 0, each keeping its own position, so reading by
      // row gives the last one first.
      if (g.chance(0.2)) std::ranges::reverse(order);
      for (const std::size_t k : order) {
        const std::string id = ov::format("block-{}-{}", options.seed, block_number++);
        // The heading is the block at position 0, whichever row it lands in, while the number in
        // the id follows the order of insertion.
        OV_CHECK(conn.run(
            "INSERT INTO blocks (id, document_id, block_type, content, position, props) VALUES (?1, ?2, ?3, ?4, ?5, '{}')",
            {id, vault.note_ids[i], k == 0 ? "heading1" : "text", blocks[k], std::int64_t(k)}));
      }
    }
    for (std::size_t k = 0; k < links.size(); ++k) {
      OV_CHECK(conn.run("INSERT INTO links (id, source_document_id, target_document_id, created_at) "
                        "VALUES (?1, ?2, ?3, ?4)",
                        {ov::format("link-{}-{}", options.seed, k), vault.note_ids[links[k].first], links[k].second,
                         time_text(k)}));
    }
    return transaction.commit();
  });
  // The vault is handed out only after the commit has succeeded, so its ids always name stored
  // notes.
  if (!written) return std::unexpected(written.error());
  return vault;
}

}  // namespace search
