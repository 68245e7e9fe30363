// Generated vaults of realistic notes (words drawn with a long-tailed
// frequency, titles, folders, tags, properties, wiki links, mentions, a few
// non-ASCII words, trashed notes), for the benchmarks and for the tests that
// hold an index or a lookup to its plain computation. Deterministic for a
// given seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"

namespace testing_support {

enum class VaultShape {
  // Dense text for the search: blocks of 200-800 bytes up to the note's size,
  // a wiki link or mention in about every 30 words, no aliases. The link rows
  // are written for every link, whether or not its name resolves.
  search_mix,
  // A vault as a writer keeps it: about `block_text_bytes` a note in 6 or 7
  // blocks, 2 to 4 links a note (a title, an alias or a mention), tags,
  // aliases on 2 % of the notes, and a few popular notes that 1 % of the vault
  // links to and another 1 % names in plain text. Titles have 2 to 4 words.
  // The link rows, and the rows of wiki-link names, are those the link
  // rebuild derives from the text.
  linked_notes,
  // A vault of common words: notes of 8 text blocks of words drawn evenly
  // from a vocabulary of 50 common words (so nearly every word is in nearly
  // every note, many times), a title of 2 or 3 of them and one tag, one of
  // them too (about 2 % of the notes share one), and a rare word in 1 % of
  // the notes (the vocabulary's last word). No folders, properties or links.
  common_words,
};

struct SampleVaultOptions {
  std::size_t notes = 1000;
  std::size_t block_text_bytes = 4000;  // about this much block text per note
  std::uint64_t seed = 1;
  VaultShape shape = VaultShape::search_mix;
};

// What a caller needs to form queries over the vault.
struct SampleVault {
  std::vector<std::string> words;  // the vocabulary, most frequent first
  std::vector<std::string> tags;
  std::vector<std::string> folder_names;
  std::vector<std::string> note_ids;
  std::vector<std::string> titles;
  std::vector<std::vector<std::string>> aliases;  // per note, as stored
  std::vector<bool> trashed;                      // per note
  std::vector<std::size_t> popular;               // indexes of the popular notes (linked_notes)
};

// Writes the folders, notes, their blocks and link rows in one transaction.
db::StorageResult<SampleVault> write_sample_vault(db::Database& database, const SampleVaultOptions& options);

}  // namespace testing_support
